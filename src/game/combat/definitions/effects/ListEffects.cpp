/*
 * Describes the effects that carry a list of further effects, and loads them in three ways. The
 * common load brings in the shape and then the whole list. A forecast loads its shape and its
 * floor marker but leaves the list alone. The triggers on one status load shape, list and status,
 * and need all of them to be present.
 */
#include "game/combat/definitions/effects/ListEffects.h"

#include "game/combat/definitions/effects/LoadedEffects.h"

namespace vm {

VM_DESCRIBE(BaseEffectListEffect, EffectConfig) {
    VM_FIELDS(effects);
}

VM_DESCRIBE(ChanceToEffect, BaseEffectListEffect) {
    VM_FIELDS(chance);
}

// The cast time is the duration alone: neither triggerCount times tickInterval nor the cast times
// in the list add to it.
VM_DESCRIBE(ChannelEffect, BaseEffectListEffect) {
    VM_FIELDS(duration, triggerCount, tickInterval);
}

// A delay adds the longest cast time in its list to its own: a time of 0.5 over effects of 0.3 and
// 1.2 holds the caster for 1.7 seconds. ForecastEffect inherits this sum.
VM_DESCRIBE(DelayEffect, BaseEffectListEffect) {
    VM_FIELDS(time, skipExecute);
}

VM_DESCRIBE(ForecastEffect, DelayEffect) {
    VM_FIELDS(followTime, skipExecuteDelay, faceTargetDirectionOnComplete, forLineProjectile,
              visibleToTeammates, resolveToPoints, resolveToLines, width, inferLength, length, templateRef);
}

VM_DESCRIBE(GapCloseEffect, BaseEffectListEffect) {
    VM_FIELDS(moveDistance, minDistance);
}

VM_DESCRIBE(InternalCooldownEffect, BaseEffectListEffect) {
    VM_FIELDS(cooldown, startWithCooldown);
}

VM_DESCRIBE(LeapEffect, BaseEffectListEffect) {
    VM_FIELDS(minDistance, ignoreCollision, time, executeFxOnLand);
}

VM_DESCRIBE(TargetingWrapperEffect, BaseEffectListEffect) {
    VM_FIELDS(ignoreImpactTarget, effectTriggerRequirement);
}

VM_DESCRIBE(OnAbilityOffCooldownBuffEffect, BaseEffectListEffect) {
    VM_FIELDS(abilityNdx);
}

VM_DESCRIBE(OnMovingBuffEffect, BaseEffectListEffect) {}
VM_DESCRIBE(OnStationaryBuffEffect, BaseEffectListEffect) {}

VM_DESCRIBE(OnTriggerApplyEffectListEffect, BaseEffectListEffect) {
    VM_FIELDS(triggerType, sourceFilter, targetFilter);
}

VM_DESCRIBE(OnAbilityApplyEffectListEffect, OnTriggerApplyEffectListEffect) {
    VM_FIELDS(abilityNdx);
}

VM_DESCRIBE(OnBlockBuffEffect, OnTriggerApplyEffectListEffect) {}
VM_DESCRIBE(OnContributedToKillBuffEffect, OnTriggerApplyEffectListEffect) {}
VM_DESCRIBE(OnCritBuffEffect, OnTriggerApplyEffectListEffect) {}
VM_DESCRIBE(OnDeathBuffEffect, OnTriggerApplyEffectListEffect) {}
VM_DESCRIBE(OnHealBuffEffect, OnTriggerApplyEffectListEffect) {}
VM_DESCRIBE(OnHitBuffEffect, OnTriggerApplyEffectListEffect) {}
VM_DESCRIBE(OnKillBuffEffect, OnTriggerApplyEffectListEffect) {}
VM_DESCRIBE(OnReflectBuffEffect, OnTriggerApplyEffectListEffect) {}
VM_DESCRIBE(OnRollBuffEffect, OnTriggerApplyEffectListEffect) {}
VM_DESCRIBE(OnStartedMovingBuffEffect, OnTriggerApplyEffectListEffect) {}
VM_DESCRIBE(OnStoppedMovingBuffEffect, OnTriggerApplyEffectListEffect) {}
VM_DESCRIBE(OnTakeHealBuffEffect, OnTriggerApplyEffectListEffect) {}
VM_DESCRIBE(OnTakeHitBuffEffect, OnTriggerApplyEffectListEffect) {}

VM_DESCRIBE(BaseStatusEffectListEffect, OnTriggerApplyEffectListEffect) {
    // Required, because LoadAsync calls through it without a check.
    VM_REQUIRED(statusEffect);
}

VM_DESCRIBE(OnStatusAppliedBuffEffect, BaseStatusEffectListEffect) {}
VM_DESCRIBE(OnStatusHitBuffEffect, BaseStatusEffectListEffect) {}
VM_DESCRIBE(OnStatusKillBuffEffect, BaseStatusEffectListEffect) {}

Task<Ptr<LoadedEffect>> BaseEffectListEffect::LoadAsync() const {
    const auto loaded = co_await LoadTargetingInto<LoadedEffectListEffect>(this);
    loaded->Effects = co_await LoadAllAsync(effects);
    co_return loaded;
}

// Starts from LoadTargetingInto and not from the list's load, since LoadedForecastEffect has no
// member for loaded effects. The definitions in the list stay reachable through Config.
Task<Ptr<LoadedEffect>> ForecastEffect::LoadAsync() const {
    const auto loaded = co_await LoadTargetingInto<LoadedForecastEffect>(this);
    loaded->Template = co_await templateRef.LoadOrDefaultAsync();
    co_return loaded;
}

// Calls straight through targeting, each entry and the status, where the common load takes the
// shape through LoadOrDefaultAsync. A definition that loads as a plain list can therefore fail as
// a trigger on a status.
Task<Ptr<LoadedEffect>> BaseStatusEffectListEffect::LoadAsync() const {
    const auto loaded = New<LoadedStatusEffectListEffect>();
    loaded->Config = this;
    loaded->Targeting = co_await targeting->LoadAsync();
    // Gathers the tasks so that WhenAll can wait for them together. It takes the vector over, so
    // loads must not be used after that.
    std::vector<Task<Ptr<LoadedEffect>>> loads;
    for (const Ptr<EffectConfig>& effect : effects) loads.push_back(effect->LoadAsync());
    loaded->Effects = co_await WhenAll(std::move(loads));
    loaded->StatusEffect = co_await statusEffect->LoadAsync();
    co_return loaded;
}

}  // namespace vm
