// x is right, y up and z forward. Angles are degrees, and yaw = atan2(x, z).
#pragma once

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace vm {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Mat4 = glm::mat4;
/// A rotation; none when default-constructed.
using Quat = glm::quat;

constexpr float kPi = 3.14159265358979f;
constexpr Vec3 kRight{1, 0, 0};
constexpr Vec3 kUp{0, 1, 0};
constexpr Vec3 kForward{0, 0, 1};

/// Red, green, blue and opacity from 0 to 1. White when default-constructed.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    /// "#rrggbb" or "#rrggbbaa".
    static std::optional<Color> FromHex(std::string_view text);
    Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    Color operator*(const Color& other) const { return {r * other.r, g * other.g, b * other.b, a * other.a}; }
    bool operator==(const Color&) const = default;
};

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kClear{0, 0, 0, 0};

/// A value over time, smooth through its keys and flat beyond them. Authored as [[time, value], ...]. Copies
/// share their keys, which never change once read: a crowd's thousand copies of one effect then read the same
/// few lines.
class AnimationCurve {
public:
    AnimationCurve() = default;
    /// In rising order of time.
    explicit AnimationCurve(std::vector<Vec2> keys);

    bool IsEmpty() const { return !keys; }
    /// 0 without keys.
    float Evaluate(float time) const;

private:
    /// A key, with the curve's slope there. Slopes depend on the keys alone, so they are worked out once
    /// rather than in each of the thousands of evaluations that a crowd's trails and particles make a frame.
    struct Key {
        Vec2 At;
        float Slope;
    };

    /// None rather than empty.
    std::shared_ptr<const std::vector<Key>> keys;
};

inline float Clamp01(float value) {
    return std::clamp(value, 0.f, 1.f);
}

// Lerp clamps its factor.
inline float Lerp(float from, float to, float factor) {
    return glm::mix(from, to, Clamp01(factor));
}
Vec2 Lerp(Vec2 from, Vec2 to, float factor);
Vec3 Lerp(Vec3 from, Vec3 to, float factor);
Color Lerp(Color from, Color to, float factor);
/// Normalised, the short way round.
Quat Lerp(Quat from, Quat to, float factor);
/// Where `value` lies between the two, from 0 to 1; 0 when they are equal.
inline float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}
float MoveTowards(float from, float to, float maxStep);
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep);
/// Ties go to the even number; NaN gives 0 and the rest is clamped into range.
int RoundToInt(double value);

/// Shorter vectors have no direction.
constexpr float kTinyLength = 1e-5f;

namespace detail {
template <class Vector>
Vector NormalizedOrZero(Vector vector) {
    const float length = glm::length(vector);
    return length > kTinyLength ? vector / length : Vector(0);
}
}  // namespace detail

// Zero stays zero. Inline, since drawing normalises a few thousand vectors a frame.
inline Vec2 Normalized(Vec2 vector) {
    return detail::NormalizedOrZero(vector);
}
inline Vec3 Normalized(Vec3 vector) {
    return detail::NormalizedOrZero(vector);
}
/// From 0 to 180; 0 when either is zero.
float AngleBetween(Vec3 a, Vec3 b);

/// Rolls about z, then pitches about x, then yaws about y.
Quat Euler(Vec3 degrees);
Quat YawRotation(float degrees);
float YawOf(Vec3 direction);
/// Turns forward onto the direction; no rotation for zero.
Quat LookRotation(Vec3 direction, Vec3 up = kUp);

}  // namespace vm
