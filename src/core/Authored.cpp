/*
 * Converts values from content into typed fields, with one overload of Read for each basic type.
 * The templates for lists, maps and records end in these overloads for their elements, and the
 * curve reader here calls back into the list template for its keys. Input of the wrong shape is
 * refused with an Error before the field is assigned. Only named colours and curve keys make use
 * of the Reader.
 */
#include "core/Authored.h"

namespace vm::Authored {
namespace {

// One number fills every axis, so 2 read as a Vec3 is (2, 2, 2). A list must match the length
// exactly: [1, 2] is refused for a Vec3.
template <class Vector>
Vector ReadVector(const Value& authored) {
    if (authored.IsNumber()) return Vector(authored.AsFloat());
    if (!authored.IsList() || authored.AsList().Count() != Vector::length()) {
        throw Error("expected a list of {} numbers", Vector::length());
    }
    Vector vector;
    for (int axis = 0; axis < Vector::length(); ++axis) vector[axis] = authored[axis].AsFloat();
    return vector;
}

}  // namespace

void Read(bool& field, const Value& authored, Reader&) {
    field = authored.AsBool();
}

void Read(int& field, const Value& authored, Reader&) {
    // Comparing both conversions catches fractions: 2.5 differs from its whole part 2 and is
    // refused, while 3.0 passes.
    if (authored.AsDouble() != authored.AsInt()) throw Error("expected a whole number, found {}", authored);
    field = authored.AsInt();
}

void Read(std::int64_t& field, const Value& authored, Reader&) {
    field = authored.AsLong();
}

void Read(float& field, const Value& authored, Reader&) {
    field = authored.AsFloat();
}

void Read(double& field, const Value& authored, Reader&) {
    field = authored.AsDouble();
}

void Read(std::string& field, const Value& authored, Reader&) {
    // ToString lets a plain number stand where text is expected. Lists and mappings go through
    // AsString instead, so they are not quietly turned into text.
    field = authored.IsList() || authored.IsDict() ? authored.AsString() : authored.ToString();
}

void Read(Value& field, const Value& authored, Reader&) {
    // The clone keeps later changes to the field out of the authored content.
    field = authored.Clone();
}

void Read(Dict& field, const Value& authored, Reader&) {
    field = authored.AsDict().Clone();
}

void Read(Vec2& field, const Value& authored, Reader&) {
    field = ReadVector<Vec2>(authored);
}

void Read(Vec3& field, const Value& authored, Reader&) {
    field = ReadVector<Vec3>(authored);
}

void Read(Vec4& field, const Value& authored, Reader&) {
    field = ReadVector<Vec4>(authored);
}

void Read(Quat& field, const Value& authored, Reader&) {
    field = Euler(ReadVector<Vec3>(authored));
}

void Read(Color& field, const Value& authored, Reader& reader) {
    if (authored.IsList()) {
        // Any count but 3 is read as four channels, so a list of 2 or 5 fails in ReadVector with a
        // message asking for 4. Three channels get an alpha of 1.
        const bool hasAlpha = authored.AsList().Count() != 3;
        const Vec4 channels = hasAlpha ? ReadVector<Vec4>(authored) : Vec4(ReadVector<Vec3>(authored), 1);
        field = {channels.r, channels.g, channels.b, channels.a};
        return;
    }
    if (!authored.IsString()) throw Error("expected a colour (\"#rrggbb\" needs its quotes)");
    const std::optional<Color> hex = Color::FromHex(authored.AsString());
    // Hex is tried first, and only text that is not a hex colour is looked up as a name.
    field = hex ? *hex : reader.NamedColor(authored.AsString());
}

void Read(AnimationCurve& field, const Value& authored, Reader& reader) {
    std::vector<Vec2> keys;
    Read(keys, authored, reader);
    // The predicate is true for a wrong pair, and equal times count as wrong: keys at 0, 1, 1 are
    // refused. An empty list or a single key has no pair and passes.
    const auto isNotBefore = [](Vec2 key, Vec2 next) { return key.x >= next.x; };
    if (std::ranges::adjacent_find(keys, isNotBefore) != keys.end()) {
        throw Error("expected keys in rising order of time");
    }
    field = AnimationCurve(std::move(keys));
}

}  // namespace vm::Authored
