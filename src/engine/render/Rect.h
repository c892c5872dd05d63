#pragma once

#include "core/Math.h"

namespace vm {

/// An upright rectangle, y up: Min is its lower left corner.
struct Rect {
    Vec2 Min{0};
    Vec2 Max{0};

    static Rect Around(Vec2 center, Vec2 size) { return {center - size / 2.f, center + size / 2.f}; }

    Vec2 Size() const { return Max - Min; }
    float Width() const { return Max.x - Min.x; }
    float Height() const { return Max.y - Min.y; }
    Vec2 Center() const { return (Min + Max) / 2.f; }
    /// The point at a fraction of its width and height.
    Vec2 At(Vec2 fraction) const { return Min + Size() * fraction; }
    bool IsEmpty() const { return !(Min.x < Max.x && Min.y < Max.y); }
    bool Contains(Vec2 point) const {
        return point.x >= Min.x && point.x <= Max.x && point.y >= Min.y && point.y <= Max.y;
    }
    Rect Expanded(float margin) const { return {Min - margin, Max + margin}; }
    Rect Moved(Vec2 offset) const { return {Min + offset, Max + offset}; }
    /// Empty when they do not meet.
    Rect Intersection(const Rect& other) const {
        return {glm::max(Min, other.Min), glm::min(Max, other.Max)};
    }
    bool operator==(const Rect&) const = default;
};

}  // namespace vm
