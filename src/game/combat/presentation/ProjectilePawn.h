#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "game/match/EntityListeners.h"

namespace vm {

class BasePawn;

/// The view of a projectile that the server simulates. It waits hidden until its owner is seen to fire it.
class ProjectilePawn : public PCGBehaviour, public IPositionUpdateListener {
public:
    void Initialize(const Dict& data, const Ref<BasePawn>& owner, Color teamColor);
    void UpdateNetworkPosition(const Dict& state) override;
    /// Sets off from where its owner fired it, if it is of a kind that does.
    void StartAtAttachPoint(Vec3 startPosition);
    void MakeVisible();
    void SpawnHitFlash(const Ref<GameObject>& attachPoint);
    void OnDeath(bool wasHit);
    int GetRoomId() const;
};

}  // namespace vm
