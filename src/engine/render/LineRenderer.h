#pragma once

#include <deque>

#include "engine/render/Renderable.h"
#include "engine/render/WorldQueue.h"

namespace vm {

/// A band through some points that faces the camera. "_Color_team" colours it.
class LineRenderer : public Renderable {
public:
    std::vector<Vec3> Positions;
    /// Otherwise the positions are local to its object.
    bool WorldSpace = true;
    float Width = 0.2f;
    /// At the last point; the same as Width unless given.
    std::optional<float> EndWidth;
    /// From the first point to the last.
    Gradient Colors;
    /// The fraction of its half width over which its edges fade.
    float Softness = 0.5f;

    int PositionCount() const { return static_cast<int>(Positions.size()); }
    void SetPositionCount(int count) { Positions.resize(std::max(count, 0)); }
    void SetPosition(int index, Vec3 position) { Positions.at(index) = position; }

    void Submit(WorldQueue& queue) const override;

private:
    /// Scratch space for drawing, kept between frames.
    mutable std::vector<RibbonPoint> ribbon;
};

/// A band that follows its object and fades behind it. It starts empty whenever it is enabled.
class TrailRenderer : public Renderable {
public:
    /// How many seconds a point of it lasts.
    float Lifetime = 0.3f;
    float Width = 0.3f;
    float EndWidth = 0;
    /// Multiplies the width, from 0 at the head to 1 at the tail: a crescent starts at nothing.
    AnimationCurve WidthOverLife;
    /// From the head to the tail.
    Gradient Colors{{kWhite, kWhite.WithAlpha(0)}};
    float Softness = 0.5f;
    /// How far the object moves before another point is laid.
    float MinVertexDistance = 0.25f;
    bool Emitting = true;

    void Clear() { points.clear(); }
    int PositionCount() const { return static_cast<int>(points.size()); }

    void Submit(WorldQueue& queue) const override;

private:
    struct Point {
        Vec3 Position;
        double LaidAt;
    };

    void OnDisable() override;
    void LateUpdate() override;

    /// The newest first.
    std::deque<Point> points;
    /// Scratch space for drawing, kept between frames.
    mutable std::vector<RibbonPoint> ribbon;
};

}  // namespace vm
