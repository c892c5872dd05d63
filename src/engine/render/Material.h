#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/Math.h"

namespace vm {

class Reader;
class Value;

/// How a surface takes light and covers what is behind it. Whatever is not fully opaque is see-through, so
/// Transparent is only an unlit surface that never hides anything.
enum class Material { Lit, Unlit, Emissive, Transparent, Additive };

/// Colours, vectors and numbers by name. Any name can be set and read back; these ones show.
///
/// On one renderer:
///   _Color_team       colours the shapes whose colour is `team`, and lines
///   _PlateColor       colours the shapes whose colour is `plate`
///   _TintColor        multiplies everything it draws; meant for particles and trails
///   _Flash_color      covers its shapes, as strongly as the colour is opaque
///   _Shell_Intensity  multiplies its opacity
/// Globally, for cameras that draw on the screen:
///   _RoomColor        multiplies the light
///   _PlayerPos, _FogRange, _FogColor   fog thickens around that range from that point
///   _SideFog, _SideFogDistance         sideways distance counts as the first over the second times as much
///   _TargetDirection  a point where tiled floors are a little brighter
class ShaderValues {
public:
    /// The values that are needed for every renderer in every frame.
    struct Common {
        Color Team = kWhite;
        Color Plate = kWhite;
        Color Tint = kWhite;
        Color Flash = kClear;
        float Intensity = 1;
    };

    /// Those that every surface reads. They are process state.
    static ShaderValues& Global();

    void SetColor(std::string_view name, Color color) {
        SetVector(name, {color.r, color.g, color.b, color.a});
    }
    void SetFloat(std::string_view name, float number) { SetVector(name, {number, 0, 0, 0}); }
    void SetVector(std::string_view name, Vec4 vector);
    bool Has(std::string_view name) const { return values.contains(name); }
    Color GetColor(std::string_view name, Color fallback = kWhite) const;
    float GetFloat(std::string_view name, float fallback = 0) const;
    Vec4 GetVector(std::string_view name, Vec4 fallback = Vec4(0)) const;
    const Common& GetCommon() const { return common; }

    /// A mapping from names to numbers and colours.
    void Read(const Value& authored, Reader& reader);

private:
    std::map<std::string, Vec4, std::less<>> values;
    Common common;
};

/// Evenly spaced colours from 0 to 1. Authored as one colour or a list of them. Copies share their colours,
/// which never change once read: a crowd's thousand copies of one effect then read the same few lines.
class Gradient {
public:
    Gradient() = default;
    explicit Gradient(std::vector<Color> stops);

    /// White without stops.
    Color Evaluate(float position) const;
    void Read(const Value& authored, Reader& reader);

private:
    /// None rather than empty.
    std::shared_ptr<const std::vector<Color>> stops;
};

}  // namespace vm
