#pragma once

#include <unordered_map>

#include "core/TypeInfo.h"
#include "engine/scene/Component.h"

namespace vm {

class Catalogue;

/// An object itself or, for a scene object, itself and then its components: whichever first fits.
Object* FirstThatFits(Object& object, bool (*fits)(Object&));

/// Reads the fields of one asset, resolving its addresses in the catalogue.
class ContentReader : public Reader {
public:
    ContentReader(Catalogue& catalogue, std::string address)
        : catalogue(catalogue), address(std::move(address)) {}

    Object* Resolve(const Value& reference, const std::type_info& type, bool (*fits)(Object&)) override;
    std::string ResolveLater(const Value& reference, const std::type_info& type,
                             bool (*fits)(Object&)) override;
    std::vector<Object*> ResolveTargets(const Value& reference) override;
    Color NamedColor(const std::string& name) override;
    void CheckTerm(const Value& term) override;
    void Report(const Value& where, const std::string& problem) override;

protected:
    /// The object of the template being built that a name stands for, if there is one.
    virtual Object* FindNearby(const std::string& path, bool (*fits)(Object&)) { return nullptr; }

    Catalogue& catalogue;
    std::string address;
};

/// Makes a template from an expanded file: first all objects and components, then their fields.
class TemplateBuilder final : public ContentReader {
public:
    using ContentReader::ContentReader;

    void Build(const Value& expanded);

private:
    struct Unread {
        Ptr<Component> component;
        Value fields;
    };

    Ptr<GameObject> BuildObject(const Value& authored);
    void ReadKey(GameObject& object, const std::string& key, const Value& value);
    void AddComponent(GameObject& object, const std::string& key, const Value& fields);
    Object* FindNearby(const std::string& path, bool (*fits)(Object&)) override;
    /// Whether the names before the last of a path are those of the object's ancestors, in order.
    static bool IsOnPath(const GameObject& object, const std::vector<std::string>& path);
    /// The steps up from `from` to the nearest common ancestor, and the steps from there down to `to`.
    static std::pair<int, int> Distance(const GameObject& from, const GameObject& to);

    std::vector<Unread> unread;
    std::unordered_multimap<std::string, GameObject*> objectsByName;
    /// The object whose component is being read.
    GameObject* current = nullptr;
};

}  // namespace vm
