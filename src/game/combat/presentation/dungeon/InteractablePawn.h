#pragma once

#include "game/combat/presentation/BasePawn.h"

namespace vm {

class InteractableSO;

/// The view of a trap, plate or switch that the server runs. Its animator gets the bools "IsActive",
/// "IsActivating" and "IsPermanentlyDisabled".
class InteractablePawn : public BasePawn {
public:
    /// Where its projectiles leave it; by default its own place.
    Ref<GameObject> ProjectileAttachPoint;

    Asset<InteractableSO> interactableSO;
    /// As last shown.
    bool IsActive = false;

    using BasePawn::Initialize;
    void Initialize(const Dict& state, const Asset<InteractableSO>& definition);
    /// Plays the actions, and only notes the flags; UpdateVisuala shows them.
    void UpdateNetworkState(const Dict& state, const ActionQueue& actions);
    void UpdateVisuala() { SetState(cachedActive, cachedActivating, cachedPermDisabled); }
    void SetState(bool isActive, bool isActivating, bool isPermanentlyDisabled);

    Ref<GameObject> GetProjectileAttachPointForAbilityNdx(int abilityNdx) const override;
    void AttachAdditionalProjectileFx(int abilityNdx, const Ref<GameObject>& parent) const override {}

private:
    void OnEnable() override { UpdateVisuala(); }
    void OnStart() override;

    bool cachedActive = false;
    bool cachedActivating = false;
    bool cachedPermDisabled = false;
};

}  // namespace vm
