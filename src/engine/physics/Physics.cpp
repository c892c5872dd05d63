/*
 * Passes queries and steps on to the current physics world, after turning a ray or a sphere cast
 * into a line between two points.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace vm {
namespace {

/// Farther than any dungeon is long.
constexpr float kLongestCast = 2000;

}  // namespace

bool LayerMask::Contains(std::string_view layer) const {
    return layers.empty() || std::ranges::find(layers, layer) != layers.end();
}

void LayerMask::Read(const Value& authored, Reader& reader) {
    layers = authored.IsList() ? authored.AsList().ToStrings() : std::vector{authored.AsString()};
}

bool Physics::CheckSphere(Vec3 center, float radius, const LayerMask& layers) {
    // Gathers the whole list just to see whether it is empty, so it costs as much as
    // OverlapSphere.
    return !OverlapSphere(center, radius, layers).empty();
}

std::vector<Ref<Collider>> Physics::OverlapSphere(Vec3 center, float radius, const LayerMask& layers) {
    return PhysicsWorld::Current().Overlap(center, radius, layers);
}

std::optional<RaycastHit> Physics::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                           const LayerMask& layers) {
    return SphereCast(origin, 0, direction, maxDistance, layers);
}

std::optional<RaycastHit> Physics::Linecast(Vec3 from, Vec3 to, const LayerMask& layers) {
    return PhysicsWorld::Current().Cast(from, to, 0, layers);
}

std::optional<RaycastHit> Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                              const LayerMask& layers) {
    // The default distance is infinite, and infinity times a direction's zero component would be
    // NaN, hence the upper limit. A negative distance becomes 0; both ends then coincide and Cast
    // finds nothing.
    const Vec3 end = origin + Normalized(direction) * std::clamp(maxDistance, 0.f, kLongestCast);
    return PhysicsWorld::Current().Cast(origin, end, radius, layers);
}

void Physics::Step() {
    PhysicsWorld::Current().Step();
}

}  // namespace vm
