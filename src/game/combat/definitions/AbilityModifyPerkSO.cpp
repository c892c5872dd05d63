/*
 * Gathers the effects and modifications of a perk, and loads the assets that they refer to. The
 * perk's load brings in the display data, then the additive modification, then the levels. A
 * modification's own load collects its ability swap, visuals, added effects and extra effects in
 * one LoadedModification.
 */
#include "game/combat/definitions/AbilityModifyPerkSO.h"

#include "game/combat/definitions/AbilityVisualsSO.h"

namespace vm {

VM_DESCRIBE(AbilityModifyPerkSO::Modification, Object) {
    VM_FIELDS(abilitySwap, abilitySwapVisuals, increaseAbilityRange, increaseReticleSize,
              channelIncreaseDuration, maxAutoRange, gapCloseMinDistance, additionalFx);
    VM_FIELDS(addedEffects, addedProjectileEffects, addedTeamProjectileEffects,
              addedProjectileTerminationEffects, addedTeamProjectileTerminationEffects,
              addedProjectileContinuousEffects, addedTeamProjectileContinuousEffects);
    VM_FIELDS(addCharge, increaseProjectileSize, increaseForecastWidth, increaseForecastHeight,
              makeProjectilesPiercing, trackTarget, maxTrackingAngle, increaseStatusDuration);
}

EffectList AbilityModifyPerkSO::Modification::AllEffects() const {
    return JoinEffects({&addedEffects, &addedProjectileEffects, &addedTeamProjectileEffects,
                        &addedProjectileContinuousEffects, &addedTeamProjectileContinuousEffects,
                        &addedProjectileTerminationEffects, &addedTeamProjectileTerminationEffects});
}

Task<Ptr<LoadedModification>> AbilityModifyPerkSO::Modification::LoadAsync() const {
    const auto loaded = New<LoadedModification>();
    // The numbers and flags are not copied into the result: they are reached through this link to
    // the modification.
    loaded->Config = this;
    loaded->AbilitySwapHandle = co_await LoadOrDefaultAsync(abilitySwap);
    loaded->abilitySwapVisuals = co_await LoadOrDefaultAsync(abilitySwapVisuals);
    // Not AllEffects(), which also has the two continuous lists that only the match server reads.
    // A new effect list has to be added in both places if its assets are needed here.
    loaded->addedEffects = co_await LoadAllAsync(
        JoinEffects({&addedEffects, &addedProjectileEffects, &addedTeamProjectileEffects,
                     &addedProjectileTerminationEffects, &addedTeamProjectileTerminationEffects}));
    loaded->additionalFx = co_await LoadOrDefaultAsync(additionalFx);
    co_return loaded;
}

VM_DESCRIBE(AbilityModifyPerkSO, PerkSO) {
    VM_REQUIRED(abilityNdxs);
    VM_FIELDS(additiveModification, modifyLevels);
}

std::vector<Ptr<AbilityModifyPerkSO::Modification>> AbilityModifyPerkSO::AllModifications() const {
    // A copy, so that the insertion and the erasing below leave the perk's own levels alone.
    std::vector<Ptr<Modification>> all = modifyLevels;
    all.insert(all.begin(), additiveModification);
    // An index into the result is therefore no level number: without an additive one, levels A,
    // null, B give A, B, and B moves from 2 to 1.
    std::erase(all, nullptr);
    return all;
}

Task<Ptr<LoadedPerk>> AbilityModifyPerkSO::LoadAsync() const {
    const auto loaded = co_await LoadDisplayInto<LoadedAbilityModifyPerk>(this);
    loaded->AdditiveModification = co_await LoadOrDefaultAsync(additiveModification);
    // Loads the levels from the field itself, since AllModifications would mix in the additive one
    // and close the gaps.
    loaded->ModifyLevels = co_await LoadAllAsync(modifyLevels);
    co_return loaded;
}

}  // namespace vm
