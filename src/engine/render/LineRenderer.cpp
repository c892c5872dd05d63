#include "engine/render/LineRenderer.h"

#include "core/Describe.h"
#include "engine/render/WorldQueue.h"

namespace vm {

VM_DESCRIBE(LineRenderer, Renderable) {
    VM_FIELDS(Positions, WorldSpace, Width, EndWidth, Colors, Softness);
}

void LineRenderer::Submit(WorldQueue& queue) const {
    if (Positions.size() < 2) return;
    const Color tint = OverallTint() * (Tintable ? Values.GetCommon().Team : kWhite);
    ribbon.clear();
    for (const Vec3& position : Positions) {
        const float along = static_cast<float>(ribbon.size()) / static_cast<float>(Positions.size() - 1);
        ribbon.push_back({WorldSpace ? position : GetObject()->TransformPoint(position),
                          Lerp(Width, EndWidth.value_or(Width), along), Colors.Evaluate(along) * tint});
    }
    queue.AddRibbon(ribbon, Softness, Material);
}

VM_DESCRIBE(TrailRenderer, Renderable) {
    VM_FIELDS(Lifetime, Width, EndWidth, WidthOverLife, Colors, Softness, MinVertexDistance, Emitting);
    VM_ACTIONS(Clear);
}

void TrailRenderer::OnDisable() {
    Renderable::OnDisable();
    Clear();
}

void TrailRenderer::LateUpdate() {
    const double now = Time::Now();
    while (!points.empty() && now - points.back().LaidAt > Lifetime) points.pop_back();

    const Vec3 position = GetObject()->Position();
    if (Emitting &&
        (points.empty() || glm::distance(points.front().Position, position) >= MinVertexDistance)) {
        points.push_front({position, now});
    }
}

void TrailRenderer::Submit(WorldQueue& queue) const {
    if (points.empty()) return;
    const Color tint = OverallTint();
    const double now = Time::Now();
    ribbon.clear();
    const auto add = [&](Vec3 position, double age) {
        const float faded = InverseLerp(0, Lifetime, static_cast<float>(age));
        const float shape = WidthOverLife.Keys.empty() ? 1 : std::max(WidthOverLife.Evaluate(faded), 0.f);
        ribbon.push_back({position, Lerp(Width, EndWidth, faded) * shape, Colors.Evaluate(faded) * tint});
    };

    const Vec3 head = GetObject()->Position();
    if (Emitting && head != points.front().Position) add(head, 0);
    for (const Point& point : points) add(point.Position, now - point.LaidAt);
    queue.AddRibbon(ribbon, Softness, Material);
}

}  // namespace vm
