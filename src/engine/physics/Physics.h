// Queries see the enabled colliders that are no triggers. A collider follows its object: a move is noticed at
// the frame's first query and at every fixed step, and at once during the frame that enabled the collider.
#pragma once

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/Math.h"
#include "core/TypeInfo.h"

namespace vm {

class Collider;

/// Layers by name: `"Wall"` or `{"Wall", "Prop"}`, authored as a name or a list. None at all means every
/// layer.
class LayerMask {
public:
    LayerMask() = default;
    LayerMask(const char* layer) : layers{layer} {}
    LayerMask(std::initializer_list<std::string> layers) : layers(layers) {}

    bool Contains(std::string_view layer) const;
    void Read(const Value& authored, Reader& reader);

private:
    std::vector<std::string> layers;
};

/// Where a ray or a cast first met a collider.
struct RaycastHit {
    Ref<vm::Collider> Collider;
    Vec3 Point{0};
    Vec3 Normal{0};
    /// How far the ray, or the centre of the sphere, had come.
    float Distance = 0;
};

namespace Physics {

constexpr float kUnlimited = std::numeric_limits<float>::infinity();

bool CheckSphere(Vec3 center, float radius, const LayerMask& layers = {});
/// In order of creation.
std::vector<Ref<Collider>> OverlapSphere(Vec3 center, float radius, const LayerMask& layers = {});

// A ray does not hit a collider that it starts inside, and one without a direction hits nothing.
std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = kUnlimited,
                                  const LayerMask& layers = {});
std::optional<RaycastHit> Linecast(Vec3 from, Vec3 to, const LayerMask& layers = {});
std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction,
                                     float maxDistance = kUnlimited, const LayerMask& layers = {});

/// One fixed step: moves the bodies, then tells the trigger listeners. Only the frame loop calls it.
void Step();

}  // namespace Physics
}  // namespace vm
