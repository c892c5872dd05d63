/*
 * Stores shader values by name and samples colour gradients. Every setter goes through SetVector,
 * which also copies a few names into `common`, so that those can be read without a map lookup.
 * Numbers and colours share the same four-component storage, a number sitting in x.
 */
#include "engine/render/Material.h"

#include "core/Describe.h"
#include "core/ProcessState.h"

namespace vm {
namespace {

ProcessState<ShaderValues> globalValues;

Color ToColor(Vec4 vector) {
    return {vector.x, vector.y, vector.z, vector.w};
}

}  // namespace

VM_ENUM(Material, Lit, Unlit, Emissive, Transparent, Additive);

ShaderValues& ShaderValues::Global() {
    return *globalValues;
}

void ShaderValues::SetVector(std::string_view name, Vec4 vector) {
    // Looking the name up as a view first means a string is built only for a new name, not each
    // time a value is overwritten.
    if (const auto found = values.find(name); found != values.end()) {
        found->second = vector;
    } else {
        values.emplace(name, vector);
    }

    if (name == "_Color_team") common.Team = ToColor(vector);
    if (name == "_PlateColor") common.Plate = ToColor(vector);
    if (name == "_TintColor") common.Tint = ToColor(vector);
    if (name == "_Flash_color") common.Flash = ToColor(vector);
    if (name == "_Shell_Intensity") common.Intensity = vector.x;
}

Vec4 ShaderValues::GetVector(std::string_view name, Vec4 fallback) const {
    const auto found = values.find(name);
    return found == values.end() ? fallback : found->second;
}

Color ShaderValues::GetColor(std::string_view name, Color fallback) const {
    return Has(name) ? ToColor(GetVector(name)) : fallback;
}

float ShaderValues::GetFloat(std::string_view name, float fallback) const {
    // The fallback fills all four components, so x gives it back when the name is missing.
    return GetVector(name, Vec4(fallback)).x;
}

void ShaderValues::Read(const Value& authored, Reader& reader) {
    for (const auto& [name, value] : authored.AsDict()) {
        if (value.IsNumber()) {
            SetFloat(name, value.AsFloat());
        } else {
            Color color;
            Authored::Read(color, value, reader);
            SetColor(name, color);
        }
    }
}

Gradient::Gradient(std::vector<Color> stops) {
    if (!stops.empty()) this->stops = std::make_shared<const std::vector<Color>>(std::move(stops));
}

Color Gradient::Evaluate(float position) const {
    if (!stops) return kWhite;
    const std::vector<Color>& colors = *stops;
    if (colors.size() == 1) return colors.front();
    // In ints, which convert to and from floats in one step each, unlike unsigned sizes.
    const int last = static_cast<int>(colors.size()) - 1;
    const float scaled = (position > 0 ? std::min(position, 1.f) : 0) * static_cast<float>(last);
    // Capped so that `before + 1` stays in range: with three colours, position 1 scales to 2,
    // `before` becomes 1 and the remaining 1 blends fully to the last colour.
    const int before = std::min(static_cast<int>(scaled), last - 1);
    return Lerp(colors[before], colors[before + 1], scaled - static_cast<float>(before));
}

void Gradient::Read(const Value& authored, Reader& reader) {
    // A list that opens with a number holds the components of one colour, so it is wrapped to read
    // as a list of one stop.
    const bool isOneColor = !authored.IsList() || authored[0].IsNumber();
    std::vector<Color> read;
    Authored::Read(read, isOneColor ? Value(List{authored}) : authored, reader);
    *this = Gradient(std::move(read));
}

}  // namespace vm
