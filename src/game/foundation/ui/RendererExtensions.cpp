/*
 * Tests whether UI rectangles are on screen and measures them in screen or canvas space. Corners
 * go from the rectangle's own space to world space, then through the camera or into the canvas;
 * the visibility tests build on the count of corners that land on screen.
 */
#include "game/foundation/ui/RendererExtensions.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"

namespace vm::RendererExtensions {
namespace {

constexpr Vec2 kBottomLeft{0, 0};
constexpr Vec2 kTopRight{1, 1};
constexpr Vec2 kCorners[] = {kBottomLeft, {0, 1}, kTopRight, {1, 0}};

Vec3 WorldCorner(const RectTransform& rect, Vec2 corner) {
    return rect.GetObject()->TransformPoint(Vec3(rect.GetRect().At(corner), 0));
}

Vec2 Project(Vec3 world, const Ref<Camera>& camera) {
    // Without a camera the world position is taken as screen pixels as it stands.
    return camera ? camera->WorldToScreenPoint(world) : world;
}

bool IsOnScreen(Vec2 point) {
    // On a screen 1920 wide, x = 0 is inside and x = 1920 is outside.
    return point.x >= 0 && point.y >= 0 && point.x < Screen::Size().x && point.y < Screen::Size().y;
}

}  // namespace

int CountCornersVisibleFrom(const RectTransform& rect, const Ref<Camera>& camera) {
    const auto isVisible = [&](Vec2 corner) {
        return IsOnScreen(Project(WorldCorner(rect, corner), camera));
    };
    return static_cast<int>(std::ranges::count_if(kCorners, isVisible));
}

bool IsFullyVisibleFrom(const RectTransform& rect, const Ref<Camera>& camera) {
    return CountCornersVisibleFrom(rect, camera) == std::ssize(kCorners);
}

bool IsVisibleFrom(const RectTransform& rect, const Ref<Camera>& camera) {
    // The pivot catches a rectangle larger than the screen, whose four corners may all lie
    // outside.
    return IsOnScreen(Project(rect.GetObject()->Position(), camera)) ||
           CountCornersVisibleFrom(rect, camera) > 0;
}

Rect GetRectFrom(const RectTransform& rect, const Ref<Camera>& camera) {
    return {Project(WorldCorner(rect, kBottomLeft), camera), Project(WorldCorner(rect, kTopRight), camera)};
}

Rect GetRectFrom(const RectTransform& rect, const Canvas& canvas) {
    const GameObject& space = *canvas.GetObject();
    return {space.InverseTransformPoint(WorldCorner(rect, kBottomLeft)),
            space.InverseTransformPoint(WorldCorner(rect, kTopRight))};
}

float OffsetInto(const Rect& rect, const Rect& area) {
    // For an area from 0 to 100, a rectangle from -20 to 30 gives 20 and one from 80 to 130 gives
    // -30. The bottom is tested first, so one from -10 to 120 gives 10.
    if (rect.Min.y < area.Min.y) return area.Min.y - rect.Min.y;
    if (rect.Max.y > area.Max.y) return area.Max.y - rect.Max.y;
    return 0;
}

}  // namespace vm::RendererExtensions
