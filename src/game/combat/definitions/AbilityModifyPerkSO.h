#pragma once

#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/PerkSO.h"

namespace vm {

class AbilityVisualsSO;
class LoadedAbilityVisuals;
class LoadedModification;

/// Changes some of its holder's abilities: level by level, or by the same amount with every pick.
class AbilityModifyPerkSO : public PerkSO {
public:
    /// What the perk does at one level, or for one pick.
    class Modification : public Object, public IRuntimeLoadable<LoadedModification> {
    public:
        /// Takes the place of the modified ability.
        Asset<AbilitySO> abilitySwap;
        Asset<AbilityVisualsSO> abilitySwapVisuals;
        float increaseAbilityRange = 0;
        float increaseReticleSize = 0;
        float channelIncreaseDuration = 0;
        // These two count where they exceed the ability's own.
        float maxAutoRange = 0;
        float gapCloseMinDistance = 0;
        /// Played along with the ability's own.
        Ptr<AbilityFXConfig> additionalFx;

        EffectList addedEffects;
        EffectList addedProjectileEffects;
        EffectList addedTeamProjectileEffects;
        EffectList addedProjectileTerminationEffects;
        EffectList addedTeamProjectileTerminationEffects;

        // Only the match server reads these.
        EffectList addedProjectileContinuousEffects;
        EffectList addedTeamProjectileContinuousEffects;
        bool addCharge = false;
        float increaseProjectileSize = 0;
        float increaseForecastWidth = 0;
        float increaseForecastHeight = 0;
        bool makeProjectilesPiercing = false;
        bool trackTarget = false;
        TunableFloat maxTrackingAngle;
        float increaseStatusDuration = 0;

        EffectList AllEffects() const;
        Task<Ptr<LoadedModification>> LoadAsync() const override;
    };

    /// See AbilityIndex.
    std::vector<int> abilityNdxs;
    /// For a perk without levels: it counts once for every pick.
    Ptr<Modification> additiveModification;
    /// A level replaces the one before it.
    std::vector<Ptr<Modification>> modifyLevels;

    bool HasLevels() const { return !modifyLevels.empty() && modifyLevels.front(); }
    /// The additive one, then the levels, without empty entries.
    std::vector<Ptr<Modification>> AllModifications() const;
    Task<Ptr<LoadedPerk>> LoadAsync() const override;
};

/// Keeps the assets of a modification loaded.
class LoadedModification : public Object {
public:
    Asset<AbilityModifyPerkSO::Modification> Config;
    /// None when it swaps nothing.
    Ptr<LoadedAbility> AbilitySwapHandle;

private:
    friend class AbilityModifyPerkSO::Modification;

    Ptr<LoadedAbilityVisuals> abilitySwapVisuals;
    std::vector<Ptr<LoadedEffect>> addedEffects;
    Ptr<LoadedAbilityFx> additionalFx;
};

/// A perk with its modifications.
class LoadedAbilityModifyPerk : public LoadedPerk {
public:
    Ptr<LoadedModification> AdditiveModification;
    std::vector<Ptr<LoadedModification>> ModifyLevels;
};

}  // namespace vm
