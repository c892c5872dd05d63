#pragma once

#include "game/combat/presentation/DynamicPawn.h"

namespace vm {

class LoadedWeapon;
class PlayerAppearanceConfig;
class PlayerPredictionController;
class Sprite;
class WeaponSO;

/// A player's hero: the local player, a team-mate or an opponent.
class PlayerPawn : public DynamicPawn {
public:
    /// How the players leave the lineup, in seconds.
    struct StartTimings {
        // An opponent waits, then vanishes through a portal.
        float PortalDelayTime = 0;
        float PortalOutTime = 0;
        // A team-mate turns, then walks to its place.
        float PlayerRotateTime = 0;
        float PlayerMoveTime = 0;
    };

    Ref<PlayerAppearanceConfig> playerAppearanceConfig;
    /// Only the local player has one.
    Ref<PlayerPredictionController> predictionController;
    /// Drawn with a radius of 0.01, and scaled to the weapon's range.
    Ref<GameObject> targetingCircle;
    /// Points at the objective until the pawn has been near it.
    Ref<GameObject> objectiveArrow;
    Ref<GameObject> objectiveLocation;
    /// Seconds over which the direction of its walk blends.
    float damping = 0.05f;

    std::string playerUid;
    std::string playerName;
    std::string playerGuildName;
    Asset<WeaponSO> weaponConfig;
    /// None until it has loaded, and when that failed.
    Ptr<LoadedWeapon> Weapon;
    int weaponLevel = 0;
    int trophies = 0;
    /// From 0; -1 for none.
    int rank = -1;
    /// How far off it picks a target, and within what distance it prefers a player to a monster.
    float sightRange = 0;
    float sightRangePvp = 0;

    void Initialize(const Dict& data) override;
    /// Raises "AbilityLoaded" for the local player.
    Task<> LoadAssets() override;
    bool IsReady() const override;
    bool IsPlayerPawn() const override { return true; }

    /// With the swaps of its perks. A swap counts from when its perk has loaded, which takes frames after
    /// the pick, so that the pawn never names an ability whose effects it does not hold.
    Asset<AbilitySO> GetAbilityConfig(int abilityNdx) const override;
    Ptr<LoadedAbility> GetLoadedAbility(int abilityNdx) const override;
    // Those of its special ability.
    Asset<Sprite> GetAbilityIcon() const;
    Template<GameObject> GetAbilityReticleTemplate() const;
    bool IsAbleToCastAbilities() const { return IsAlive(); }

    void UpdateNetworkState(const Dict& state, const ActionQueue& actions) override;
    void UpdateAnimationState(const AnimationState& state) override;
    void SyncPosition(float x, float z, float h, float v, int tick) override;
    void JumpToPosition(float x, float z, float h, float v, float moveLockTime) override;
    void Push(float h, float v) override;
    void AnimatePush() const;
    /// Shows the body again after a death.
    void Spawn() const;

    // These report to the server, as the local player's.
    void CollectXP(int amount) override;
    void CollectPowerup(const std::string& id, const std::string& type) override;

    void DoMatchLineupPositioning(Vec3 position, Quat rotation);
    /// From the lineup to (nx, nz) in that layer. Nothing happens when that is too far to walk.
    void DoMatchStartTransition(int layer, float nx, float nz, const StartTimings& timings);
    void HandleStartMatch();

private:
    void OnDestroyDerived() override;
    void UpdateDerived() override;
    void FinalizeHealthBarInitialization(const Dict& data) override;

    /// The ability that a loaded perk swaps in at the index, or none.
    Ptr<LoadedAbility> LoadedSwap(int abilityNdx) const;
    void Dress(const Dict& data);
    void ReadSightRanges(const Dict& state);
    void AnimateWalk(bool isMoving);
    void MeasureVelocity();
    void PointAtObjective();
    void PortalOutOfLineup(const StartTimings& timings);
    void WalkOutOfLineup(Vec3 spawnPoint, const StartTimings& timings);
    void ArriveAtStart(Vec3 spawnPoint);
    void LeaveLineupMode(bool areBarsVisible) const;

    /// The weapon's, by index.
    std::vector<Asset<AbilitySO>> abilities;
    float idleTime = 0;
    Vec3 velocity{0};
    std::optional<Vec3> lastFramePosition;
};

}  // namespace vm
