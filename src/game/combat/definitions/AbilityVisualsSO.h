#pragma once

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "game/combat/definitions/AttachPoints.h"
#include "game/combat/definitions/PeekAll.h"
#include "game/foundation/PCGBehaviour.h"
#include "game/foundation/content/RuntimeLoadable.h"

namespace vm {

class AbilitySO;
class LoadedAbilityVisuals;

/// How a weapon looks in the hand, and the clips of whoever holds it. Monsters use only the clips.
class AbilityVisualsSO : public PCGSerializedAsset, public IRuntimeLoadable<LoadedAbilityVisuals> {
public:
    AssetReference<AnimatorController> animatorControllerRef;
    /// One look for each of the five shell intensities; a shorter list repeats.
    std::vector<AssetReference<GameObject>> weaponAppearanceRefs;
    AssetReference<GameObject> weaponFxRef;
    bool leftWeapon = false;
    bool rightWeapon = false;
    // Whether the effects of abilities attach to the weapon in that hand.
    bool leftAbilities = false;
    bool rightAbilities = false;
    // By animation slot.
    std::vector<AssetReference<AnimationClip>> AbilityWindupClipRefs;
    std::vector<AssetReference<AnimationClip>> AbilityExecuteClipRefs;
    AssetReference<AnimationClip> DeathClipRef;

    // The same assets without waiting for a load.
    Asset<AnimatorController> animatorController() const { return animatorControllerRef.Peek(); }
    std::vector<Ref<AnimationClip>> AbilityWindupClips() const { return PeekAll(AbilityWindupClipRefs); }
    std::vector<Ref<AnimationClip>> AbilityExecuteClips() const { return PeekAll(AbilityExecuteClipRefs); }
    Asset<AnimationClip> DeathClip() const { return DeathClipRef.Peek(); }

    /// Puts one look, drawn at random, into the hands, and enters the `Weapon` attach point if there are
    /// abilities. The caller owns the objects. A skin without a look or a hand logs an error and makes none.
    std::vector<Ref<GameObject>> CreateWeaponInstance(const Ref<GameObject>& leftTrans,
                                                      const Ref<GameObject>& rightTrans,
                                                      const std::vector<Asset<AbilitySO>>& abilityConfigs,
                                                      AttachPointMap& attachRefs) const;
    Task<Ptr<LoadedAbilityVisuals>> LoadAsync() const override;
};

/// Keeps the assets of a skin loaded. Readers take them from the definition.
class LoadedAbilityVisuals : public Object {
public:
    Asset<AbilityVisualsSO> Config;

private:
    friend class AbilityVisualsSO;

    AssetHandle<AnimatorController> animatorController;
    std::vector<AssetHandle<GameObject>> weaponAppearances;
    AssetHandle<GameObject> weaponFx;
    std::vector<AssetHandle<AnimationClip>> windupClips;
    std::vector<AssetHandle<AnimationClip>> executeClips;
    AssetHandle<AnimationClip> deathClip;
};

}  // namespace vm
