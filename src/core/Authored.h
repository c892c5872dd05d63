// How each kind of field is read from content, and how it follows a copied subtree.
//
//   bool, numbers, std::string, Value, Dict   as written
//   enumerations                              a name given to VM_ENUM, or a list of names for flags
//   Vec2, Vec3, Vec4                          [x, y, z], or one number for all
//   Quat                                      [pitch, yaw, roll] in degrees
//   Color                                     "#rrggbb", "#rrggbbaa", [r, g, b, a] or a name in ui/Palette
//   Ref, Template                             the name or path of an object nearby, `self`, or an address
//   Asset                                     an address, or a definition written in place
//   Ptr                                       a nested object: {ClassName: {fields}}, ClassName, or {fields}
//   vector, map, optional, records            lists and mappings of the above
//
// Any other type takes part with a member `void Read(const Value&, Reader&)` and, if it holds references,
// `void Remap(const Remapper&)`.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "core/Math.h"
#include "core/TypeInfo.h"

namespace vm::Authored {

void Read(bool& field, const Value& authored, Reader& reader);
void Read(int& field, const Value& authored, Reader& reader);
void Read(std::int64_t& field, const Value& authored, Reader& reader);
void Read(float& field, const Value& authored, Reader& reader);
void Read(double& field, const Value& authored, Reader& reader);
void Read(std::string& field, const Value& authored, Reader& reader);
void Read(Value& field, const Value& authored, Reader& reader);
void Read(Dict& field, const Value& authored, Reader& reader);
void Read(Vec2& field, const Value& authored, Reader& reader);
void Read(Vec3& field, const Value& authored, Reader& reader);
void Read(Vec4& field, const Value& authored, Reader& reader);
void Read(Quat& field, const Value& authored, Reader& reader);
void Read(Color& field, const Value& authored, Reader& reader);
void Read(AnimationCurve& field, const Value& authored, Reader& reader);

template <class T, template <class...> class Kind>
constexpr bool kIs = false;
template <template <class...> class Kind, class... Args>
constexpr bool kIs<Kind<Args...>, Kind> = true;

template <class T>
bool Fits(Object& object) {
    return dynamic_cast<T*>(&object) != nullptr;
}

template <class T>
void Read(Ref<T>& field, const Value& authored, Reader& reader) {
    field = authored.HasValue() ? dynamic_cast<T*>(reader.Resolve(authored, typeid(T), &Fits<T>)) : nullptr;
}

template <class T>
void Read(Ptr<T>& field, const Value& authored, Reader& reader) {
    field =
        authored.HasValue() ? TypeInfo::ReadObject(authored, typeid(T), reader).template As<T>() : nullptr;
    if (authored.HasValue() && !field) throw Error("expected a kind of {}", TypeInfo::NameOf(typeid(T)));
}

template <class T>
void Read(T& field, const Value& authored, Reader& reader) {
    if constexpr (requires { field.Read(authored, reader); }) {
        field.Read(authored, reader);
    } else if constexpr (std::is_enum_v<T>) {
        field = static_cast<T>(EnumInfo::Of(typeid(T)).Read(authored));
    } else if constexpr (kIs<T, std::optional>) {
        field.reset();
        if (authored.HasValue()) Read(field.emplace(), authored, reader);
    } else if constexpr (kIs<T, std::vector>) {
        field.clear();
        for (const Value& item : authored.AsList()) {
            typename T::value_type element{};
            Read(element, item, reader);
            field.push_back(std::move(element));
        }
    } else if constexpr (kIs<T, std::map>) {
        field.clear();
        for (const auto& [name, item] : authored.AsDict()) {
            Value authoredKey = name;
            authoredKey.Origin = item.Origin;
            typename T::key_type key{};
            Read(key, authoredKey, reader);
            Read(field[key], item, reader);
        }
    } else {
        static_assert(std::is_class_v<T>, "This type cannot be authored");
        TypeInfo::Of(typeid(T)).ReadFields(&field, authored, reader);
    }
}

template <class T>
void Remap(Ref<T>& field, const Remapper& remapper) {
    if (Object* copy = remapper.CopyOf(field.GetLifeline())) field = dynamic_cast<T*>(copy);
}

/// Points the references inside a copied field at the copied subtree. Nested Ptr objects stay shared.
template <class T>
void Remap(T& field, const Remapper& remapper) {
    if constexpr (requires { field.Remap(remapper); }) {
        field.Remap(remapper);
    } else if constexpr (kIs<T, std::optional>) {
        if (field) Remap(*field, remapper);
    } else if constexpr (kIs<T, std::vector>) {
        if constexpr (std::is_class_v<typename T::value_type>) {
            for (auto& element : field) Remap(element, remapper);
        }
    } else if constexpr (kIs<T, std::map>) {
        for (auto& entry : field) Remap(entry.second, remapper);
    } else if constexpr (std::is_class_v<T> && !std::is_trivially_copyable_v<T> &&
                         !kIs<T, std::basic_string>) {
        if (const TypeInfo* record = TypeInfo::Find(typeid(T))) record->CopyFields(&field, &field, remapper);
    }
}

}  // namespace vm::Authored
