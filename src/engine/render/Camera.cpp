/*
 * Keeps a register of the enabled cameras and converts points between the world, the viewport and
 * the screen. OnEnable and OnDisable maintain the register, from which Main and OnScreen choose.
 * The point conversions pass through viewport coordinates in both directions and share HalfExtent,
 * so that each undoes the other. A screen ray is built from two such conversions.
 */
#include "engine/render/Camera.h"

#include <glm/ext/matrix_clip_space.hpp>

#include "core/Describe.h"
#include "core/ProcessState.h"
#include "engine/render/Screen.h"

namespace vm {
namespace {

// In the order of enabling, which settles ties of Depth in Main and OnScreen.
ProcessState<std::vector<Ref<Camera>>> enabledCameras;

/// Half the width and height of the screen, in world units at that distance.
Vec2 HalfExtent(const Camera& camera, float distance) {
    return Vec2(Screen::Size().x / Screen::Size().y, 1) * camera.HalfHeightAt(distance);
}

}  // namespace

// From a height of 10 with a Direction.y of -0.5, the ground at 0 is met after 20 units. A
// negative distance lies behind the origin, and a level ray gives none even when it runs within
// the plane.
std::optional<Vec3> Ray::HitGround(float height) const {
    if (Direction.y == 0) return std::nullopt;
    const float distance = (height - Origin.y) / Direction.y;
    return distance >= 0 ? std::optional(GetPoint(distance)) : std::nullopt;
}

VM_DESCRIBE(Camera, Component) {
    VM_FIELDS(FieldOfView, Orthographic, OrthographicSize, Near, Far, Layers, HiddenLayers, Background, Depth,
              Offscreen);
}

void Camera::OnEnable() {
    enabledCameras->emplace_back(this);
}

void Camera::OnDisable() {
    std::erase(*enabledCameras, Ref<Camera>(this));
}

Ref<Camera> Camera::Main() {
    Ref<Camera> first;
    for (const Ref<Camera>& camera : *enabledCameras) {
        // The tag wins at once, even for an offscreen camera.
        if (camera->GetObject()->Tag == "MainCamera") return camera;
        if (!camera->Offscreen && (!first || camera->Depth < first->Depth)) first = camera;
    }
    return first;
}

std::vector<Ref<Camera>> Camera::OnScreen() {
    std::vector<Ref<Camera>> cameras = *enabledCameras;
    std::erase_if(cameras, [](const Ref<Camera>& camera) { return camera->Offscreen; });
    // The sort works on a copy and is stable, so cameras of equal depth draw in the order in which
    // they were enabled.
    std::ranges::stable_sort(cameras, {}, [](const Ref<Camera>& camera) { return camera->Depth; });
    return cameras;
}

bool Camera::Shows(const std::string& layer) const {
    return (Layers.empty() || std::ranges::count(Layers, layer) > 0) &&
           std::ranges::count(HiddenLayers, layer) == 0;
}

Mat4 Camera::ViewMatrix() const {
    // The inverse of the object's placement: a point is first moved by the negated position, then
    // turned back. The conjugate undoes a rotation only if the quaternion has length 1.
    return glm::translate(glm::mat4_cast(glm::conjugate(GetObject()->Rotation())), -GetObject()->Position());
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
    if (!Orthographic) return glm::perspectiveLH_NO(glm::radians(FieldOfView), aspect, Near, Far);
    const float halfWidth = OrthographicSize * aspect;
    return glm::orthoLH_NO(-halfWidth, halfWidth, -OrthographicSize, OrthographicSize, Near, Far);
}

float Camera::HalfHeightAt(float distance) const {
    // With a field of view of 60 degrees, a distance of 10 gives 10 * tan(30°), about 5.77.
    return Orthographic ? OrthographicSize : distance * std::tan(glm::radians(FieldOfView) / 2);
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec3 seen = glm::conjugate(GetObject()->Rotation()) * (world - GetObject()->Position());
    const Vec2 extent = HalfExtent(*this, seen.z);
    // In the plane of a perspective camera the extent is 0, so the centre stands in for a division
    // by zero.
    if (extent.y == 0) return {0.5f, 0.5f, seen.z};
    return {Vec2(seen) / extent / 2.f + 0.5f, seen.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const Vec3 seen((Vec2(viewport) * 2.f - 1.f) * HalfExtent(*this, viewport.z), viewport.z);
    return GetObject()->Position() + GetObject()->Rotation() * seen;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return WorldToViewportPoint(world) * Vec3(Screen::Size(), 1);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(screen / Vec3(Screen::Size(), 1));
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    // Taking points on both the near and the far plane also serves orthographic cameras, whose
    // rays are parallel but start at different places.
    const Vec3 origin = ScreenToWorldPoint({screen, Near});
    return {origin, Normalized(ScreenToWorldPoint({screen, Far}) - origin)};
}

}  // namespace vm
