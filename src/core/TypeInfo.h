// What the program knows of its own classes at run time. Descriptions are written with core/Describe.h.
#pragma once

#include <map>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/Ref.h"
#include "core/Value.h"

namespace vm {

struct Color;

/// What reading an authored value needs from the content around it. Failures are thrown as Error.
class Reader {
public:
    virtual ~Reader() = default;

    /// The object that a name, an address or an inline definition stands for, as a `type` (which `fits`
    /// tests).
    virtual Object* Resolve(const Value& reference, const std::type_info& type, bool (*fits)(Object&)) = 0;
    /// The address of an asset that is loaded later. The content check sees to it that it exists and fits.
    virtual std::string ResolveLater(const Value& reference, const std::type_info& type,
                                     bool (*fits)(Object&)) = 0;
    /// What a callback entry's target stands for: an object and its components, or a definition.
    virtual std::vector<Object*> ResolveTargets(const Value& reference) = 0;
    virtual Color NamedColor(const std::string& name) = 0;
    virtual void CheckTerm(const Value& term) = 0;
    /// Notes a fault at the place where `where` was written. Reading goes on.
    virtual void Report(const Value& where, const std::string& problem) = 0;
};

/// Maps the objects of a subtree to their copies.
class Remapper {
public:
    virtual ~Remapper() = default;
    /// Null for an object outside the subtree.
    virtual Object* CopyOf(const Lifeline& original) const = 0;
};

/// One authored field of a class.
struct FieldInfo {
    const char* Name;
    bool IsRequired;
    void* (*Locate)(void* instance);
    void (*Read)(void* field, const Value& authored, Reader& reader);
    void (*Copy)(void* field, const void* original, const Remapper& remapper);
};

/// A method with its authored arguments.
class BoundAction {
public:
    virtual ~BoundAction() = default;
    virtual void Invoke(Object& target) const = 0;
    /// A copy whose arguments are remapped, or none if it has none that could be.
    virtual Ptr<BoundAction> Remapped(const Remapper& remapper) const = 0;
};

/// One method that callback lists may call.
class ActionInfo {
public:
    virtual ~ActionInfo() = default;
    virtual Ptr<BoundAction> Bind(const List& arguments, Reader& reader) const = 0;

    const char* Name = nullptr;
    int ArgumentCount = 0;
};

/// The description of a class or a record.
class TypeInfo {
public:
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(const std::type_info& type);
    /// Throws for a type without a description.
    static const TypeInfo& Of(const std::type_info& type);
    /// Sorted by name.
    static std::vector<const TypeInfo*> All();
    /// The unqualified name of any type, for messages.
    static std::string NameOf(const std::type_info& type);

    /// Reads `{ClassName: {fields}}`, a bare `ClassName`, or just the fields of an `expected`.
    static Ptr<Object> ReadObject(const Value& authored, const std::type_info& expected, Reader& reader);

    const TypeInfo* Base() const;
    bool IsA(const std::type_info& type) const;
    /// Its own or a base's.
    const ActionInfo* FindAction(std::string_view name, int argumentCount) const;

    // `instance` points at the described class itself. Faults go to the reader, field by field.
    void ReadFields(void* instance, const Value& authored, Reader& reader) const;
    void CopyFields(void* instance, const void* original, const Remapper& remapper) const;
    /// Reads the fields of an object of exactly this class, then runs its OnRead.
    void Read(Object& object, const Value& authored, Reader& reader) const;

    std::string Name;
    const std::type_info* Type = nullptr;
    const std::type_info* BaseType = nullptr;
    void* (*ToBase)(void* instance) = nullptr;
    /// Null for records and abstract classes.
    Ptr<Object> (*Create)() = nullptr;
    std::vector<FieldInfo> Fields;
    std::vector<std::unique_ptr<ActionInfo>> Actions;

private:
    bool ReadField(void* instance, const DictEntry& entry, Reader& reader) const;
};

/// The names of an enumeration's values.
struct EnumInfo {
    struct Entry {
        std::string_view Name;
        std::int64_t Number;
    };

    static const EnumInfo& Of(const std::type_info& type);
    /// The number itself when it has no name.
    std::string NameOf(std::int64_t number) const;
    std::optional<std::int64_t> Parse(std::string_view name, bool ignoreCase = false) const;
    /// A name, or a list of names for a set of flags.
    std::int64_t Read(const Value& authored) const;

    std::vector<Entry> Entries;
};

template <class E>
std::string EnumName(E value) {
    return EnumInfo::Of(typeid(E)).NameOf(static_cast<std::int64_t>(value));
}

template <class E>
std::optional<E> ParseEnum(std::string_view name, bool ignoreCase = false) {
    const auto number = EnumInfo::Of(typeid(E)).Parse(name, ignoreCase);
    return number ? std::optional(static_cast<E>(*number)) : std::nullopt;
}

namespace detail {
TypeInfo& RegisterType(const char* name, const std::type_info& type);
bool RegisterEnum(const std::type_info& type, std::initializer_list<EnumInfo::Entry> entries);
}  // namespace detail

}  // namespace vm
