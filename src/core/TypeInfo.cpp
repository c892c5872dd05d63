/*
 * Keeps one registry of class and enum descriptions for the whole process and builds objects from
 * authored values with it. ReadObject settles the class and creates the object, then Read passes
 * the fields to ReadFields and runs OnRead. Lookups of fields and actions start at the class
 * itself and climb through its bases. A fault in a field is reported and reading goes on, but a
 * value that yields no class to create throws.
 */
#include "core/TypeInfo.h"

#include <typeindex>
#include <unordered_map>

#include <cxxabi.h>

#include "core/Describe.h"
#include "core/Text.h"

namespace vm {
namespace {

// byType points into byName. That holds because a std::map never moves its nodes when others are
// added.
struct Registry {
    std::map<std::string, TypeInfo, std::less<>> byName;
    std::unordered_map<std::type_index, const TypeInfo*> byType;
    std::unordered_map<std::type_index, EnumInfo> enums;
};

/// Filled while the program starts, in no particular order.
Registry& TheRegistry() {
    // Built at its first use, so descriptions registered during static initialisation find it
    // ready whichever source file comes first.
    static Registry registry;
    return registry;
}

/// The class that a nested object names, if it names one.
const TypeInfo* NamedClass(const Value& authored) {
    if (authored.IsString()) return TypeInfo::Find(authored.AsString());
    const Dict entries = authored.AsDict();
    // Only a dictionary with a single key can name a class. If that key is no class that can be
    // created, null lets ReadObject take the dictionary as the fields of the expected type.
    const TypeInfo* type = entries.Count() == 1 ? TypeInfo::Find(entries.begin()->Key) : nullptr;
    return type && type->Create ? type : nullptr;
}

// Only for a value that NamedClass has accepted: anything but a string then has exactly one entry,
// and its value holds the fields.
Value FieldsOf(const Value& authored) {
    return authored.IsString() ? Value() : authored.AsDict().begin()->Value;
}

/// A field that is named for a keyword has its trailing underscore in C++ only.
std::string_view KeyOf(const FieldInfo& field) {
    const std::string_view name = field.Name;
    // Just one underscore goes: a field `default_` is authored as "default".
    return name.ends_with('_') ? name.substr(0, name.size() - 1) : name;
}

}  // namespace

VM_DESCRIBE(Object, void) {}

TypeInfo& detail::RegisterType(const char* name, const std::type_info& type) {
    // try_emplace leaves an existing entry untouched, so a repeated name throws before anything is
    // overwritten.
    const auto [entry, isNew] = TheRegistry().byName.try_emplace(name);
    if (!isNew) throw Error("Two types are described as {}", name);
    TypeInfo& info = entry->second;
    info.Name = name;
    info.Type = &type;
    TheRegistry().byType[type] = &info;
    return info;
}

bool detail::RegisterEnum(const std::type_info& type, std::initializer_list<EnumInfo::Entry> entries) {
    // False if the enumeration was registered before; its first entries then stay.
    return TheRegistry().enums.emplace(type, EnumInfo{entries}).second;
}

const TypeInfo* TypeInfo::Find(std::string_view name) {
    const auto found = TheRegistry().byName.find(name);
    return found == TheRegistry().byName.end() ? nullptr : &found->second;
}

const TypeInfo* TypeInfo::Find(const std::type_info& type) {
    const auto found = TheRegistry().byType.find(type);
    return found == TheRegistry().byType.end() ? nullptr : found->second;
}

const TypeInfo& TypeInfo::Of(const std::type_info& type) {
    if (const TypeInfo* info = Find(type)) return *info;
    throw Error("{} has no description", NameOf(type));
}

std::vector<const TypeInfo*> TypeInfo::All() {
    std::vector<const TypeInfo*> types;
    for (const auto& entry : TheRegistry().byName) types.push_back(&entry.second);
    return types;
}

std::string TypeInfo::NameOf(const std::type_info& type) {
    // The demangler allocates with malloc, so free has to release the result. It returns null on
    // failure, and the raw name serves instead.
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, nullptr), &std::free);
    std::string name = demangled ? demangled.get() : type.name();
    // "vm::(anonymous namespace)::Door const*" comes out as "Door".
    for (const char* noise : {"vm::", "(anonymous namespace)::", " const", "*"})
        name = Text::Replace(name, noise, "");
    return name;
}

Ptr<Object> TypeInfo::ReadObject(const Value& authored, const std::type_info& expected, Reader& reader) {
    const TypeInfo* named = NamedClass(authored);
    const TypeInfo* type = named ? named : Find(expected);
    // A bare string has to name a class, as it cannot hold the fields of the expected type.
    // Records and abstract classes, which have no Create, are turned away here too.
    if (!type || !type->Create || (!named && authored.IsString())) {
        const bool hasKey = authored.IsDict() && !authored.AsDict().IsEmpty();
        throw Error("expected the class name of a kind of {}, found \"{}\"", NameOf(expected),
                    hasKey ? authored.AsDict().begin()->Key : authored.ToString());
    }
    Ptr<Object> object = type->Create();
    Value fields = named ? FieldsOf(authored) : authored;
    // Fields without an origin of their own take that of the whole value, so that a report about
    // them still has a place to point to.
    if (!fields.Origin) fields.Origin = authored.Origin;
    type->Read(*object, fields, reader);
    return object;
}

const TypeInfo* TypeInfo::Base() const {
    return BaseType ? &Of(*BaseType) : nullptr;
}

bool TypeInfo::IsA(const std::type_info& type) const {
    return *Type == type || (BaseType && Base()->IsA(type));
}

const ActionInfo* TypeInfo::FindAction(std::string_view name, int argumentCount) const {
    // The class's own actions are searched first, so they hide a base's action of the same name
    // and argument count. Actions that differ only in the count stand side by side.
    for (const auto& action : Actions) {
        if (action->Name == name && action->ArgumentCount == argumentCount) return action.get();
    }
    return BaseType ? Base()->FindAction(name, argumentCount) : nullptr;
}

bool TypeInfo::ReadField(void* instance, const DictEntry& entry, Reader& reader) const {
    for (const FieldInfo& field : Fields) {
        if (entry.Key != KeyOf(field)) continue;
        field.Read(field.Locate(instance), entry.Value, reader);
        return true;
    }
    // A base may lie at another address within the object, so the pointer is converted at each
    // step up. False means that no class in the chain has the field.
    return BaseType && Base()->ReadField(ToBase(instance), entry, reader);
}

void TypeInfo::ReadFields(void* instance, const Value& authored, Reader& reader) const {
    // A value of the wrong kind gets this one report, without a further one for each required
    // field. A missing value passes, and its required fields are reported below.
    if (authored.HasValue() && !authored.IsDict())
        return reader.Report(authored, "expected the fields of " + Name);
    for (const DictEntry& entry : authored.HasValue() ? authored.AsDict() : Dict()) {
        // Caught entry by entry, so one bad field does not keep the others from being read. An
        // unknown key is reported the same way.
        try {
            if (!ReadField(instance, entry, reader)) throw Error("no such field");
        } catch (const std::exception& failure) {
            reader.Report(entry.Value, fmt::format("{}.{}: {}", Name, entry.Key, failure.what()));
        }
    }
    // ReadField sees only keys that were written, so missing ones need this walk through the class
    // and all its bases. The message names the class being read, even for a base's field.
    for (const TypeInfo* type = this; type; type = type->Base()) {
        for (const FieldInfo& field : type->Fields) {
            if (!field.IsRequired || authored[KeyOf(field)].HasValue()) continue;
            reader.Report(authored, fmt::format("{}.{}: this field is required", Name, KeyOf(field)));
        }
    }
}

void TypeInfo::CopyFields(void* instance, const void* original, const Remapper& remapper) const {
    void* source = const_cast<void*>(original);  // Locate only takes addresses.
    for (const FieldInfo& field : Fields) field.Copy(field.Locate(instance), field.Locate(source), remapper);
    if (BaseType) Base()->CopyFields(ToBase(instance), ToBase(source), remapper);
}

void TypeInfo::Read(Object& object, const Value& authored, Reader& reader) const {
    // The cast gives the address of the most derived object. Locate expects the described class
    // there, so an object of a subclass must be read with the subclass's own description.
    ReadFields(dynamic_cast<void*>(&object), authored, reader);
    try {
        // Runs even if fields had faults, so OnRead can meet an object that is only partly filled.
        object.OnRead();
    } catch (const std::exception& failure) {
        reader.Report(authored, fmt::format("{}: {}", Name, failure.what()));
    }
}

const EnumInfo& EnumInfo::Of(const std::type_info& type) {
    const auto found = TheRegistry().enums.find(type);
    if (found == TheRegistry().enums.end()) throw Error("{} has no VM_ENUM", TypeInfo::NameOf(type));
    return found->second;
}

std::string EnumInfo::NameOf(std::int64_t number) const {
    // If several names share a number, the first one listed is used.
    const auto entry = std::ranges::find(Entries, number, &Entry::Number);
    return entry == Entries.end() ? std::to_string(number) : std::string(entry->Name);
}

std::optional<std::int64_t> EnumInfo::Parse(std::string_view name, bool ignoreCase) const {
    for (const Entry& entry : Entries) {
        if (ignoreCase ? Text::EqualsIgnoreCase(entry.Name, name) : entry.Name == name) return entry.Number;
    }
    return std::nullopt;
}

std::int64_t EnumInfo::Read(const Value& authored) const {
    if (authored.IsList()) {
        std::int64_t flags = 0;
        // Names numbered 1 and 4 give 5, and an empty list gives 0. One unknown name throws for
        // the whole list.
        for (const Value& flag : authored.AsList()) flags |= Read(flag);
        return flags;
    }
    if (const auto number = Parse(authored.ToString())) return *number;
    std::vector<std::string> names;
    for (const Entry& entry : Entries) names.emplace_back(entry.Name);
    throw Error("expected one of {}, found \"{}\"", Text::Join(names, ", "), authored);
}

}  // namespace vm
