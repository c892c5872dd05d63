#pragma once

#include "engine/animation/Easing.h"
#include "game/foundation/PCGBehaviour.h"
#include "game/match/EntityListeners.h"

namespace vm {

class BasePawn;

/// The view of a projectile that the server simulates. It flies in unscaled time. Other ProjectilePawns below
/// it are its parts: they only lend their effects.
class ProjectilePawn : public PCGBehaviour, public IPositionUpdateListener {
public:
    Template<GameObject> muzzleTemplate;
    Template<GameObject> hitTemplate;
    /// The hit effect stands in for a missing one.
    Template<GameObject> deathTemplate;
    /// No death effect after a hit.
    bool ignoreDeath = false;
    /// It steers at its own speed; otherwise it closes a share of the gap to the server's position each
    /// frame.
    bool smoothMove = true;
    /// It lies on the floor, as wide as the server says.
    bool isPool = false;
    bool isGrounded = false;
    bool lockPoolHeight = true;
    bool allowServerScaling = false;
    /// It never starts at its owner's attach point.
    bool startDetached = false;

    std::string EntityId;

    void Initialize(const Dict& data, const Ref<BasePawn>& firedBy, Color color);
    void UpdateNetworkPosition(const Dict& state) override;
    int GetRoomId() const { return room; }

    bool ShouldStartAtAttach() const { return speed > 0 && !startDetached; }
    /// Sets off from where its owner fired it, if it is of a kind that does.
    void StartAtAttachPoint(Vec3 startPosition);
    /// Shows that it is fired. The caller switches it on.
    void MakeVisible();
    /// At most once a frame.
    void SpawnHitFlash(const Ref<GameObject>& attachPoint);
    /// Only the first call counts. The caller destroys it.
    void OnDeath(bool wasHit);

private:
    void Update() override;

    void ReadMotion(const Dict& state);
    void PlaceAtStart();
    void StartAt(Vec3 position);
    void Steer(float progress);
    void FollowSize();
    bool FollowsServerSize() const { return isPool || allowServerScaling; }
    float Height() const;
    /// Itself first.
    std::vector<Ref<ProjectilePawn>> Parts() const;
    Template<GameObject> DeathEffect() const { return deathTemplate ? deathTemplate : hitTemplate; }

    Ref<BasePawn> owner;
    Color teamColor;
    int room = -1;
    int abilityNdx = -1;

    Vec3 targetPosition{0};
    Vec3 targetDirection{0};
    /// A diameter.
    float targetSize = 0;
    float speed = 0;
    EasingFunction speedEasing = EasingFunctionFactory::Create("linear");
    /// At 0 only the server ends it.
    float originalLifetimeSeconds = 0;
    float timeAliveSeconds = 0;

    /// No hit has been shown on it.
    bool selfHandleHit = true;
    bool alwaysPlayDeathWhenNotHit = false;
    bool deathHandled = false;
    std::int64_t lastHitFrame = -1;
};

}  // namespace vm
