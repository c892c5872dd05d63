// The inside of the physics module; the game includes Physics.h and Collider.h.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace vm {

/// The enabled colliders, mirrored in the physics library.
class PhysicsWorld {
public:
    /// Process state.
    static PhysicsWorld& Current();

    PhysicsWorld();
    ~PhysicsWorld();

    void Add(const Ref<Collider>& collider);
    void Remove(const Ref<Collider>& collider);
    void SyncAll();
    void Step();

    std::vector<Ref<Collider>> Overlap(Vec3 center, float radius, const LayerMask& layers);
    /// Of a ray for a radius of 0.
    std::optional<RaycastHit> Cast(Vec3 from, Vec3 to, float radius, const LayerMask& layers);

private:
    struct Simulation;
    /// Two overlapping colliders, the older first.
    using Pair = std::pair<Ref<Collider>, Ref<Collider>>;

    void SyncForQuery();
    /// Sorted.
    std::vector<Pair> FindTriggerOverlaps();
    void TellTriggerListeners();

    std::unique_ptr<Simulation> simulation;
    std::map<Ref<Collider>, std::unique_ptr<ColliderProxy>> proxies;
    std::vector<Ref<Collider>> enabledThisFrame;
    /// Sorted.
    std::vector<Pair> overlaps;
    std::int64_t syncedFrame = -1;
};

}  // namespace vm
