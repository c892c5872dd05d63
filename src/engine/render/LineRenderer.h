#pragma once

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

    void Clear() { points.Clear(); }
    int PositionCount() const { return points.Count(); }

    void Submit(WorldQueue& queue) const override;

private:
    struct Point {
        Vec3 Position;
        double LaidAt;
    };

    /// The points laid and not yet faded, in a ring of slots that is only ever grown: a trail lays and drops
    /// a point most frames, and so never moves the others nor allocates once it has reached its length.
    class Points {
    public:
        int Count() const { return count; }
        bool IsEmpty() const { return count == 0; }
        void Clear() { count = 0; }
        const Point& Newest() const { return slots[SlotOf(count - 1)]; }
        const Point& Oldest() const { return slots[oldest]; }
        void Lay(const Point& point);
        void DropOldest();
        template <class Visit>
        void ForEachNewestFirst(Visit visit) const {
            // Counts down through the slots as if the ring were unrolled; the mask rolls it up again.
            const std::size_t mask = slots.size() - 1;
            for (std::size_t slot = oldest + count; slot-- > oldest;) visit(slots[slot & mask]);
        }

    private:
        /// The ring's size is a power of two, so that wrapping round needs no division.
        std::size_t SlotOf(int index) const {
            return (oldest + static_cast<std::size_t>(index)) & (slots.size() - 1);
        }
        void Grow();

        std::vector<Point> slots;
        std::size_t oldest = 0;
        int count = 0;
    };

    void OnDisable() override;
    void LateUpdate() override;

    Points points;
};

}  // namespace vm
