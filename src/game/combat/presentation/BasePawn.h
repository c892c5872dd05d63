// A pawn is the view of one entity that the server simulates. Its life:
//   Initialize (spawn data) -> LoadAssets -> PostInitialization -> state every tick -> death or removal
// A pawn outside the local player's layer is switched off, and still takes state, actions and timers.
#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "game/match/ActionQueueEntry.h"

namespace vm {

class AbilityFXConfig;
class AbilitySO;
class ActionArguments;
class Animator;
class BulletFx;
class LoadedAbility;
class Renderable;

/// What players, monsters and interactables have in common: who they are, and their team's colour.
class BasePawn : public PCGSerializedBehaviour {
public:
    /// The character's.
    Ref<Animator> animator;

    /// The decimal text of the server's number.
    std::string EntityId;
    /// The owner of a pet or a summon; empty for the rest.
    std::string MasterEntityId;
    /// The layer that it is in, which is also the spawn layer of its effects.
    int room = 0;
    int team = 0;
    /// Tints all its effects. White, which is no tint, until PostInitialization.
    Color teamColor = kWhite;

    virtual void Initialize(const Dict& data);
    /// The pawn is registered when this has succeeded.
    virtual Task<> LoadAssets() { return Task<>::FromResult(); }
    /// Once its look is complete: colours it and collects its renderers.
    virtual void PostInitialization();
    /// Whether its definition is known, so that it can play actions.
    virtual bool IsReady() const { return true; }

    virtual std::string GetPawnName() const { return {}; }
    virtual bool IsPlayerPawn() const { return false; }
    bool IsLocalPlayer() const;
    bool MasterIsLocalPlayer() const;
    int GetRoomId() const { return room; }
    int GetTeam() const { return team; }
    /// Whether the hits that it deals vibrate the device.
    virtual bool IsHapticEnabled() const { return false; }

    /// None for an index without an ability.
    virtual Asset<AbilitySO> GetAbilityConfig(int abilityNdx) const;
    /// None too for an ability that plays no effects.
    Ptr<AbilityFXConfig> GetAbilityFXConfig(int abilityNdx) const;
    /// Players and monsters throw RuntimeDataNotLoadedException until their assets have loaded.
    virtual Ptr<LoadedAbility> GetLoadedAbility(int abilityNdx) const;
    /// Where the ability's projectiles start. May be none.
    virtual Ref<GameObject> GetProjectileAttachPointForAbilityNdx(int abilityNdx) const = 0;
    /// Puts what its perks add to the ability's projectiles under one of them.
    virtual void AttachAdditionalProjectileFx(int abilityNdx, const Ref<GameObject>& parent) const = 0;

    /// Plays the two actions that every pawn knows, "ps" and "il". False for any other.
    bool TryHandleActionQueueItem(const ActionQueueEntry& entry);
    /// A travelling effect flies there; any other flashes at the source, facing the destination.
    void SpawnFXWithSourceAndDestination(const Template<GameObject>& effect, Vec3 source,
                                         Vec3 destination) const;
    /// Whether the effect is there and carries a bullet.
    static bool IsTravellingFx(const Template<GameObject>& effect);
    /// In its layer, for the caller to start. None when the spawn is refused.
    Ref<BulletFx> SpawnBullet(const Template<GameObject>& effect, Vec3 position, Quat rotation) const;

protected:
    virtual void OnDestroyDerived() {}

    /// All under the pawn, as of PostInitialization.
    std::vector<Ref<Renderable>> renderers;
    /// Those that draw the character itself.
    std::vector<Ref<Renderable>> materials;

private:
    void OnDestroy() final { OnDestroyDerived(); }

    void RevealProjectile(const ActionArguments& args) const;
    void PlayLineImpact(const ActionArguments& args) const;
};

}  // namespace vm
