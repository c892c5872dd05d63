/*
 * Evaluates animation curves, parses colours, and blends and builds rotations. A curve works out
 * its slopes once on construction, and Evaluate then joins neighbouring keys with a cubic. Inputs
 * that have no answer, such as a zero direction or NaN, mostly get a fixed result instead of
 * spreading NaN.
 */
#include "core/Math.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vm {
namespace {

/// Level at peaks and troughs, so that the curve never overshoots them.
float SlopeAt(const std::vector<Vec2>& keys, std::size_t index) {
    const Vec2 key = keys[index];
    // At an end the key stands in for its missing neighbour, which leaves the slope of the one
    // adjoining segment. A lone key gives 0 / 0, but Evaluate returns before it reads that slope.
    const Vec2 before = keys[index == 0 ? index : index - 1];
    const Vec2 after = keys[std::min(index + 1, keys.size() - 1)];
    const bool isInner = index > 0 && index + 1 < keys.size();
    // Heights 0, 2, 1 give 2 * -1 = -2, a peak. A flat segment on either side gives 0 and is level
    // too.
    if (isInner && (key.y - before.y) * (after.y - key.y) <= 0) return 0;
    return (after.y - before.y) / (after.x - before.x);
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') return std::nullopt;
    std::uint32_t bits = 0;
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that is not a hex digit, so the end is reached only if
    // all are.
    if (std::from_chars(text.data() + 1, end, bits, 16).ptr != end) return std::nullopt;
    // Opaque alpha is appended: "#ff8000" becomes 0xff8000ff.
    if (text.size() == 7) bits = bits << 8 | 0xff;
    const auto channel = [bits](int shift) { return static_cast<float>(bits >> shift & 0xff) / 255; };
    return Color{channel(24), channel(16), channel(8), channel(0)};
}

AnimationCurve::AnimationCurve(std::vector<Vec2> keys) {
    if (keys.empty()) return;
    std::vector<Key> sloped;
    for (std::size_t index = 0; index < keys.size(); ++index) {
        sloped.push_back({keys[index], SlopeAt(keys, index)});
    }
    this->keys = std::make_shared<const std::vector<Key>>(std::move(sloped));
}

float AnimationCurve::Evaluate(float time) const {
    if (IsEmpty()) return 0;
    const std::vector<Key>& at = *keys;
    // Negated so that a NaN time also gets the first value.
    if (!(time > at.front().At.x)) return at.front().At.y;
    if (time >= at.back().At.x) return at.back().At.y;
    // The time is now before the last key, so the search ends in range. Stepping past equal times
    // keeps the span above zero.
    std::size_t next = 1;
    while (at[next].At.x <= time) ++next;

    const Vec2 from = at[next - 1].At;
    const Vec2 to = at[next].At;
    const float span = to.x - from.x;
    const float t = (time - from.x) / span;
    // Slopes are per unit of time, while t runs from 0 to 1 over the span.
    const float leave = at[next - 1].Slope * span;
    const float arrive = at[next].Slope * span;
    // A cubic Hermite. With level keys at heights 0 and 1, t = 0.25 gives 0.0625 * 2.5 = 0.15625.
    return from.y + (to.y - from.y) * t * t * (3 - 2 * t) + t * (1 - t) * (leave * (1 - t) - arrive * t);
}

Vec2 Lerp(Vec2 from, Vec2 to, float factor) {
    return glm::mix(from, to, Clamp01(factor));
}

Vec3 Lerp(Vec3 from, Vec3 to, float factor) {
    return glm::mix(from, to, Clamp01(factor));
}

Color Lerp(Color from, Color to, float factor) {
    return {Lerp(from.r, to.r, factor), Lerp(from.g, to.g, factor), Lerp(from.b, to.b, factor),
            Lerp(from.a, to.a, factor)};
}

Quat Lerp(Quat from, Quat to, float factor) {
    const float t = Clamp01(factor);
    // q and -q are the same rotation, so a negative dot flips the sign of `to` to take the shorter
    // arc. The weighted sum is shorter than a unit and needs normalising.
    return glm::normalize(from * (1 - t) + to * (glm::dot(from, to) < 0 ? -t : t));
}

float MoveTowards(float from, float to, float maxStep) {
    return std::abs(to - from) <= maxStep ? to : from + (to > from ? maxStep : -maxStep);
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    return glm::distance(from, to) <= maxStep ? to : from + Normalized(to - from) * maxStep;
}

int RoundToInt(double value) {
    using Limits = std::numeric_limits<int>;
    if (std::isnan(value)) return 0;
    // Clamped before the cast, which is undefined for values outside int. 2.5 gives 2 and 3.5
    // gives 4.
    return static_cast<int>(std::clamp<double>(std::nearbyint(value), Limits::min(), Limits::max()));
}

float AngleBetween(Vec3 a, Vec3 b) {
    const float lengths = glm::length(a) * glm::length(b);
    if (lengths < kTinyLength * kTinyLength) return 0;
    // Rounding can push the cosine just past 1, where acos gives NaN.
    return glm::degrees(std::acos(std::clamp(glm::dot(a, b) / lengths, -1.f, 1.f)));
}

Quat Euler(Vec3 degrees) {
    const Vec3 radians = glm::radians(degrees);
    // The rightmost factor acts first.
    return glm::angleAxis(radians.y, kUp) * glm::angleAxis(radians.x, kRight) *
           glm::angleAxis(radians.z, kForward);
}

Quat YawRotation(float degrees) {
    return glm::angleAxis(glm::radians(degrees), kUp);
}

float YawOf(Vec3 direction) {
    return glm::degrees(std::atan2(direction.x, direction.z));
}

Quat LookRotation(Vec3 direction, Vec3 up) {
    const Vec3 forward = Normalized(direction);
    if (forward == Vec3(0)) return {};
    Vec3 right = Normalized(glm::cross(up, forward));
    // Zero when forward is parallel to up, so another axis stands in: looking along +y, the cross
    // product with kForward gives +x.
    if (right == Vec3(0))
        right = Normalized(glm::cross(forward, std::abs(forward.z) < 0.9f ? kForward : kUp));
    return glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward));
}

}  // namespace vm
