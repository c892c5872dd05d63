/*
 * Builds a template of scene objects from an expanded tree and resolves the references in its
 * fields. Build first makes the whole tree, with components attached but unread, and then reads
 * their fields, so a field can refer to an object that stands later in the file. ContentReader
 * looks references up in the catalogue, and TemplateBuilder adds a search by name among its own
 * objects.
 */
#include "engine/assets/TemplateBuilder.h"

#include <map>

#include "core/Describe.h"
#include "engine/assets/Catalogue.h"
#include "engine/assets/Localization.h"

namespace vm {
namespace {

constexpr std::string_view kPaletteAddress = "ui/Palette";

/// The colours that content can call by name.
struct Palette : Definition {
    std::map<std::string, Color> Colors;
};

}  // namespace

VM_DESCRIBE(Palette, Definition) {
    VM_FIELDS(Colors);
}

Object* FirstThatFits(Object& object, bool (*fits)(Object&)) {
    if (fits(object)) return &object;
    if (const auto* sceneObject = dynamic_cast<GameObject*>(&object)) {
        for (const Ptr<Component>& component : sceneObject->Components()) {
            if (fits(*component)) return component.Get();
        }
    }
    return nullptr;
}

Object* ContentReader::Resolve(const Value& reference, const std::type_info& type, bool (*fits)(Object&)) {
    // A definition written in place is read by this same reader and then adopted by the catalogue
    // under the asset's address.
    if (reference.IsDict()) {
        const Ptr<Definition> definition = TypeInfo::ReadObject(reference, type, *this).As<Definition>();
        if (!definition || !fits(*definition))
            throw Error("expected a reference to a {}", TypeInfo::NameOf(type));
        return &catalogue.Adopt(definition, address);
    }
    // The catalogue goes first: an address it contains is not looked for among nearby objects,
    // even if what it holds does not fit.
    const std::string& text = reference.AsString();
    if (Object* found = catalogue.Contains(text) ? catalogue.Find(text, fits) : FindNearby(text, fits))
        return found;
    throw Error("there is no {} at \"{}\"", TypeInfo::NameOf(type), text);
}

std::string ContentReader::ResolveLater(const Value& reference, const std::type_info& type,
                                        bool (*fits)(Object&)) {
    if (reference.IsDict()) return dynamic_cast<Definition&>(*Resolve(reference, type, fits)).Address();
    if (!catalogue.Contains(reference.AsString())) throw Error("there is no asset at \"{}\"", reference);
    // Only existence is checked at once; the class is checked later. The lambda does not rely on
    // this reader still being there: it copies the reference and goes through Instance(). The
    // type_info pointer stays good because such objects last as long as the program.
    catalogue.DeferredChecks.emplace_back(Unowned([reference, fits, type = &type] {
        if (Catalogue::Instance().Find(reference.AsString(), fits)) return;
        Catalogue::Instance().Report(reference.Origin,
                                     fmt::format("{} is no {}", reference, TypeInfo::NameOf(*type)));
    }));
    return reference.AsString();
}

std::vector<Object*> ContentReader::ResolveTargets(const Value& reference) {
    std::vector<Object*> targets{Resolve(reference, typeid(Object), &Authored::Fits<Object>)};
    if (const auto* object = dynamic_cast<GameObject*>(targets.front())) {
        for (const Ptr<Component>& component : object->Components()) targets.push_back(component.Get());
    }
    return targets;
}

Color ContentReader::NamedColor(const std::string& name) {
    const auto& colors = Assets::Get<Palette>(kPaletteAddress)->Colors;
    const auto found = colors.find(name);
    if (found == colors.end()) throw Error("there is no colour \"{}\" in {}", name, kPaletteAddress);
    return found->second;
}

void ContentReader::CheckTerm(const Value& term) {
    // Localization::Find reads the translation files through the catalogue, so the lookup is put
    // off instead of running in the midst of reading an asset.
    catalogue.DeferredChecks.emplace_back(Unowned([term] {
        if (Localization::Find(term.ToString())) return;
        Catalogue::Instance().Report(term.Origin, fmt::format("the term \"{}\" has no translation", term));
    }));
}

void ContentReader::Report(const Value& where, const std::string& problem) {
    catalogue.Report(where.Origin, problem);
}

void TemplateBuilder::Build(const Value& expanded) {
    catalogue.Keep(address, BuildObject(expanded));
    for (const auto& [component, fields] : unread) {
        // FindNearby measures distances from this object, so it must be set before the fields are
        // read.
        current = component->GetObject().Get();
        component->GetType().Read(*component, fields, *this);
    }
}

Ptr<GameObject> TemplateBuilder::BuildObject(const Value& authored) {
    Ptr<GameObject> object = New<GameObject>();
    for (const auto& [key, value] : authored.AsDict()) {
        // Caught key by key, so that one bad key is reported and the others are still read.
        try {
            ReadKey(*object, key, value);
        } catch (const std::exception& failure) {
            Report(value, fmt::format("{}: {}", key, failure.what()));
        }
    }
    for (const Value& child : authored.AsDict().GetList("children")) object->Link(BuildObject(child));
    // Comes after the keys, since the name is one of them.
    objectsByName.emplace(object->name, object.Get());
    return object;
}

void TemplateBuilder::ReadKey(GameObject& object, const std::string& key, const Value& value) {
    // BuildObject makes the children, and the expander has already sorted them by order.
    if (key == "children" || key == "order") return;
    if (key == "name") return Authored::Read(object.name, value, *this);
    if (key == "active") return Authored::Read(object.isActiveSelf, value, *this);
    if (key == "layer") return Authored::Read(object.Layer, value, *this);
    if (key == "tag") return Authored::Read(object.Tag, value, *this);
    if (key == "position") return Authored::Read(object.localPosition, value, *this);
    if (key == "rotation") return Authored::Read(object.localRotation, value, *this);
    if (key == "scale") return Authored::Read(object.localScale, value, *this);
    AddComponent(object, key, value);
}

void TemplateBuilder::AddComponent(GameObject& object, const std::string& key, const Value& fields) {
    // The part from '#' on only keeps keys distinct: `A` and `A#2` are two components of class A
    // on one object.
    const TypeInfo* type = TypeInfo::Find(std::string_view(key).substr(0, key.find('#')));
    const Ptr<Component> component = type && type->Create ? type->Create().As<Component>() : nullptr;
    if (!component) throw Error("there is no such component, definition or key");
    object.Attach(component);
    unread.push_back({component, fields});
}

Object* TemplateBuilder::FindNearby(const std::string& path, bool (*fits)(Object&)) {
    if (!current) return nullptr;
    // These two words come before names, so an object called "self" or "parent" cannot be reached
    // by that name alone.
    if (path == "self") return FirstThatFits(*current, fits);
    if (path == "parent") return current->parent ? FirstThatFits(*current->parent, fits) : nullptr;

    const std::vector<std::string> names = Text::Split(path, '/');
    Object* nearest = nullptr;
    std::pair<int, int> nearestDistance;
    bool isTied = false;
    for (auto [entry, end] = objectsByName.equal_range(names.back()); entry != end; ++entry) {
        Object* fitting = IsOnPath(*entry->second, names) ? FirstThatFits(*entry->second, fits) : nullptr;
        if (!fitting) continue;
        // Steps up count before steps down, so a grandchild at (0, 2) beats a sibling at (1, 1).
        // Two fitting siblings tie at (1, 1), which is an error unless something nearer turns up.
        // The multimap promises no useful order among equal names, so taking the first would be
        // arbitrary.
        const std::pair<int, int> distance = Distance(*current, *entry->second);
        if (nearest && distance == nearestDistance) isTied = true;
        if (nearest && distance >= nearestDistance) continue;
        nearest = fitting;
        nearestDistance = distance;
        isTied = false;
    }
    if (isTied) throw Error("two objects \"{}\" are equally near", path);
    return nearest;
}

bool TemplateBuilder::IsOnPath(const GameObject& object, const std::vector<std::string>& path) {
    // Starts at the last name but one and climbs, passing over ancestors that do not match:
    // "A/B/C" fits a C with B somewhere above it and A somewhere above that. A single name starts
    // at -1 and fits at once.
    int wanted = static_cast<int>(path.size()) - 2;
    for (const GameObject* above = object.parent; above && wanted >= 0; above = above->parent) {
        if (above->name == path[wanted]) --wanted;
    }
    return wanted < 0;
}

std::pair<int, int> TemplateBuilder::Distance(const GameObject& from, const GameObject& to) {
    const auto depthOf = [](const GameObject* object) {
        int depth = 0;
        for (; object->parent; object = object->parent) ++depth;
        return depth;
    };
    // From root/P/Q to root/R the depths are 2 and 1: one step up levels the two at P and R, and
    // one more on both sides meets at the root, giving (2, 1).
    const GameObject* up = &from;
    const GameObject* down = &to;
    int upDepth = depthOf(up);
    int downDepth = depthOf(down);
    std::pair<int, int> steps{0, 0};
    // Level the two, then climb both to where they meet.
    for (; upDepth > downDepth; --upDepth, ++steps.first) up = up->parent;
    for (; downDepth > upDepth; --downDepth, ++steps.second) down = down->parent;
    for (; up != down; ++steps.first, ++steps.second) {
        up = up->parent;
        down = down->parent;
    }
    return steps;
}

}  // namespace vm
