/*
 * Turns lines and trails into bands of ribbon points for the world queue. A line spreads its width
 * and colours over its points by index, a trail by age: LateUpdate drops expired points and lays
 * new ones, and Submit reads what is left. Both fill the one shared buffer and clear it first, so
 * its contents hold only until the next Submit.
 */
#include "engine/render/LineRenderer.h"

#include "core/Describe.h"
#include "core/ProcessState.h"
#include "engine/render/WorldQueue.h"

namespace vm {
namespace {

/// Where every line and trail sets out its band for the queue. One for all, so that a crowd's thousand trails
/// write to the same few cache lines rather than each to its own.
ProcessState<std::vector<RibbonPoint>> ribbon;

}  // namespace

VM_DESCRIBE(LineRenderer, Renderable) {
    VM_FIELDS(Positions, WorldSpace, Width, EndWidth, Colors, Softness);
}

void LineRenderer::Submit(WorldQueue& queue) const {
    if (Positions.size() < 2) return;
    const Color tint = OverallTint() * (Tintable ? Values.GetCommon().Team : kWhite);
    std::vector<RibbonPoint>& band = *ribbon;
    band.clear();
    for (const Vec3& position : Positions) {
        // The band's size before the push is this point's index, so three points get 0, 0.5 and 1
        // however far apart they lie. The early return above keeps the divisor from being zero.
        const float along = static_cast<float>(band.size()) / static_cast<float>(Positions.size() - 1);
        band.push_back({WorldSpace ? position : GetObject()->TransformPoint(position),
                        Lerp(Width, EndWidth.value_or(Width), along), Colors.Evaluate(along) * tint});
    }
    queue.AddRibbon(band, Softness, Material);
}

VM_DESCRIBE(TrailRenderer, Renderable) {
    VM_FIELDS(Lifetime, Width, EndWidth, WidthOverLife, Colors, Softness, MinVertexDistance, Emitting);
    VM_ACTIONS(Clear);
}

void TrailRenderer::Points::Lay(const Point& point) {
    // A full ring must grow first, or the new point would overwrite the oldest: with 16 slots and
    // `oldest` at 3, SlotOf(16) is 3 again.
    if (count == std::ssize(slots)) Grow();
    slots[SlotOf(count++)] = point;
}

void TrailRenderer::Points::DropOldest() {
    oldest = SlotOf(1);
    --count;
}

// Unrolls the ring into twice the slots, oldest first.
void TrailRenderer::Points::Grow() {
    // Starting at 16 and doubling keeps the size a power of two, which the mask in SlotOf relies
    // on.
    std::vector<Point> grown(std::max<std::size_t>(slots.size() * 2, 16));
    for (int index = 0; index < count; ++index) grown[index] = slots[SlotOf(index)];
    slots = std::move(grown);
    oldest = 0;
}

void TrailRenderer::OnDisable() {
    Renderable::OnDisable();
    Clear();
}

void TrailRenderer::LateUpdate() {
    const double now = Time::Now();
    while (!points.IsEmpty() && now - points.Oldest().LaidAt > Lifetime) points.DropOldest();

    const Vec3 position = GetObject()->Position();
    if (Emitting &&
        (points.IsEmpty() || glm::distance(points.Newest().Position, position) >= MinVertexDistance)) {
        points.Lay({position, now});
    }
}

void TrailRenderer::Submit(WorldQueue& queue) const {
    if (points.IsEmpty()) return;
    const Color tint = OverallTint();
    const double now = Time::Now();
    std::vector<RibbonPoint>& band = *ribbon;
    band.clear();
    const auto add = [&](Vec3 position, double age) {
        const float faded = InverseLerp(0, Lifetime, static_cast<float>(age));
        const float shape = WidthOverLife.IsEmpty() ? 1 : std::max(WidthOverLife.Evaluate(faded), 0.f);
        band.push_back({position, Lerp(Width, EndWidth, faded) * shape, Colors.Evaluate(faded) * tint});
    };

    const Vec3 head = GetObject()->Position();
    // The newest laid point can lag the object by up to MinVertexDistance, so the band is joined
    // to the object by a head of age 0 that is never stored.
    if (Emitting && head != points.Newest().Position) add(head, 0);
    points.ForEachNewestFirst([&](const Point& point) { add(point.Position, now - point.LaidAt); });
    queue.AddRibbon(band, Softness, Material);
}

}  // namespace vm
