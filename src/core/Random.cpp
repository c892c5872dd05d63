/*
 * Derives floats, integers and points from one 64-bit state. Every draw goes through Next, so the
 * number and order of calls decide what later calls return.
 */
#include "core/Random.h"

namespace vm {

Random& Random::Shared() {
    // Not process state: a restarted client should not draw the same numbers again.
    static Random shared(0);
    return shared;
}

std::uint64_t Random::Next() {
    // SplitMix64.
    std::uint64_t bits = state += 0x9e3779b97f4a7c15;
    bits = (bits ^ bits >> 30) * 0xbf58476d1ce4e5b9;
    bits = (bits ^ bits >> 27) * 0x94d049bb133111eb;
    return bits ^ bits >> 31;
}

float Random::Unit() {
    // A float holds 24 significant bits, so the division is exact and the largest result,
    // 16777215/16777216, stays below 1.
    constexpr int kMantissaBits = 24;
    return static_cast<float>(Next() >> (64 - kMantissaBits)) / (1 << kMantissaBits);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Unit();
}

int Random::Range(int min, int end) {
    if (end <= min) return min;
    // Taken in 64 bits, because the width from INT_MIN to INT_MAX does not fit an int.
    const auto width = static_cast<std::uint64_t>(std::int64_t{end} - min);
    return static_cast<int>(min + static_cast<std::int64_t>(Next() % width));
}

Vec2 Random::InsideUnitCircle() {
    for (;;) {
        // Draws from the square until a point lands in the circle, about 79% of tries, so the
        // number of draws varies. The braces fix the order: x, then y.
        const Vec2 point{Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(point, point) <= 1) return point;
    }
}

Vec3 Random::InsideUnitSphere() {
    for (;;) {
        const Vec3 point{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (glm::dot(point, point) <= 1) return point;
    }
}

}  // namespace vm
