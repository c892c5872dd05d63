/*
 * Lists the authored fields of each action effect and loads the assets that some of them show or
 * apply. A LoadAsync here first awaits LoadTargetingInto, which makes the loaded counterpart of
 * the kind, then fills in that object's own members and returns it as a LoadedEffect. Kinds with
 * no override take the one of their base class, so a status with a health threshold loads as a
 * StatusEffect does. Members are read between awaits, so an effect must outlive its load.
 */
#include "game/combat/definitions/effects/ActionEffects.h"

#include "game/combat/definitions/InteractableSO.h"
#include "game/combat/definitions/effects/LoadedEffects.h"

namespace vm {

VM_DESCRIBE(DamageEffect, EffectConfig) {
    VM_FIELDS(damageMultiplier, ignoreFrameLimit, ignoreCrit, skipOnHitEffects, skipOnTakeHitEffects,
              dontCountTowardsMasterStats);
}

// Takes its fields from DamageEffect and adds none; the kind name sets it apart.
VM_DESCRIBE(StatusParentDamageEffect, DamageEffect) {}

VM_DESCRIBE(FixedDamageEffect, EffectConfig) {
    VM_FIELDS(damage, ignoreFrameLimit, skipOnHitEffects, skipOnTakeHitEffects, dontCountTowardsMasterStats);
}

VM_DESCRIBE(ProjectileCloseDamageEffect, EffectConfig) {
    VM_FIELDS(distance, damageMultiplier, dontCountTowardsMasterStats, ignoreFrameLimit, ignoreCrit);
}

VM_DESCRIBE(HealEffect, EffectConfig) {
    VM_FIELDS(percent, skipOnHealEffects, skipOnTakeHealEffects, dontCountTowardsMasterStats);
}

VM_DESCRIBE(KnockbackEffect, EffectConfig) {
    VM_FIELDS(distance);
}

VM_DESCRIBE(HarpoonEffect, EffectConfig) {
    VM_FIELDS(bufferRadius);
}

VM_DESCRIBE(VortexEffect, EffectConfig) {
    VM_FIELDS(strength);
}

VM_DESCRIBE(LungeEffect, EffectConfig) {
    VM_FIELDS(distance, speed, size, bufferRadius, stopOnImpact, templateRef, projectileEffects);
}

VM_DESCRIBE(ProjectileEffect, EffectConfig) {
    // speedEasing is authored as a curve name, which NamedEasing::Read turns into a function; its
    // default is linear.
    VM_FIELDS(size, innerSize, isPool, isRadial, speed, speedEasing, lifetimeOverride, canBeReflected,
              radialRadius, radialClockwise, lifetime, triggerCount, isBubbleShield, isReflectShield,
              reflectChance, expansionSpeed, trackTarget, maxTrackingAngle, destroyOnCollision,
              terminateAtTarget, alwaysPerformTerminationEffects, forbidModification, teamTarget, selfTarget,
              isPierce, alwaysPlayDeathWhenNotHit, projectileEffects, continuousEffects, terminationEffects,
              templateRef);
}

VM_DESCRIBE(SpawnAtPointEffect, EffectConfig) {
    VM_FIELDS(enemySO, hasExpireTime, expireTime, hpMultiplier, damageMultiplier, armorMultiplier,
              invulnerable, shouldAggro, opposingTeam, addToClearCondition);
}

VM_DESCRIBE(SpawnEnemyMapEffect, EffectConfig) {
    VM_FIELDS(enemySO, addToClearCondition);
}

VM_DESCRIBE(SpawnInteractableMapEffect, EffectConfig) {
    VM_FIELDS(interactableSO);
}

VM_DESCRIBE(TriggerTrapEffect, EffectConfig) {
    VM_FIELDS(tags);
}

VM_DESCRIBE(StatusEffect, EffectConfig) {
    VM_FIELDS(useEntityStatus, status);
}

VM_DESCRIBE(HpThresholdStatusEffect, StatusEffect) {
    VM_FIELDS(hpPercent);
}

VM_DESCRIBE(TargetHasStatusStatusEffect, EffectConfig) {
    // This kind derives from EffectConfig and not from StatusEffect, so it has to list and load
    // status itself.
    VM_FIELDS(targetFilterRule, targetRequiredStatus, status);
}

// The add and remove kinds share status and its load through this base. Each declares its own
// stackCount, and the defaults differ: 1 when adding, 0 when removing.
VM_DESCRIBE(StatusStackEffect, EffectConfig) {
    VM_FIELDS(status);
}

VM_DESCRIBE(AddStatusStackEffect, StatusStackEffect) {
    VM_FIELDS(useEntityStatus, stackCount, ignoreFx);
}

VM_DESCRIBE(RemoveStatusStackEffect, StatusStackEffect) {
    VM_FIELDS(useEntityStatus, stackCount, ignoreFx);
}

VM_DESCRIBE(ReducePlayerAbilityActiveCooldownEffect, EffectConfig) {
    VM_FIELDS(time);
}

VM_DESCRIBE(ReducePlayerPotionActiveCooldownEffect, EffectConfig) {
    VM_FIELDS(time);
}

VM_DESCRIBE(SetAbilityChargesEffect, EffectConfig) {
    VM_FIELDS(abilityNdx, count);
}

VM_DESCRIBE(VisualFxEffect, EffectConfig) {
    VM_FIELDS(triggerNdx, templateRef);
}

VM_DESCRIBE(DebugLogEffect, EffectConfig) {
    VM_FIELDS(message, trace);
}

EffectList ProjectileEffect::ChildEffects() const {
    // Joins the three lists in this order. A new list of effects in the class must be added here
    // as well, or code that walks ChildEffects would miss it.
    return JoinEffects({&projectileEffects, &continuousEffects, &terminationEffects});
}

Task<Ptr<LoadedEffect>> LungeEffect::LoadAsync() const {
    const auto loaded = co_await LoadTargetingInto<LoadedLungeEffect>(this);
    // Beyond the targeting, this loads the template alone; the effects in projectileEffects are
    // handed out by ChildEffects.
    loaded->Template = co_await templateRef.LoadOrDefaultAsync();
    co_return loaded;
}

Task<Ptr<LoadedEffect>> ProjectileEffect::LoadAsync() const {
    const auto loaded = co_await LoadTargetingInto<LoadedProjectileEffect>(this);
    // Of the three lists that ChildEffects joins, this method loads only this one.
    loaded->ProjectileEffects = co_await LoadAllAsync(projectileEffects);
    loaded->Template = co_await templateRef.LoadOrDefaultAsync();
    co_return loaded;
}

Task<Ptr<LoadedEffect>> SpawnAtPointEffect::LoadAsync() const {
    const auto loaded = co_await LoadTargetingInto<LoadedSpawnAtPointEffect>(this);
    loaded->Enemy = co_await LoadOrDefaultAsync(enemySO);
    co_return loaded;
}

Task<Ptr<LoadedEffect>> StatusEffect::LoadAsync() const {
    const auto loaded = co_await LoadTargetingInto<LoadedApplyStatusEffectEffect>(this);
    loaded->Status = co_await LoadOrDefaultAsync(status);
    co_return loaded;
}

Task<Ptr<LoadedEffect>> TargetHasStatusStatusEffect::LoadAsync() const {
    const auto loaded = co_await LoadTargetingInto<LoadedTargetHasStatusEffectApplyStatusEffectEffect>(this);
    loaded->TargetFilterRule = co_await LoadOrDefaultAsync(targetFilterRule);
    loaded->TargetRequiredStatus = co_await LoadOrDefaultAsync(targetRequiredStatus);
    loaded->Status = co_await LoadOrDefaultAsync(status);
    co_return loaded;
}

Task<Ptr<LoadedEffect>> StatusStackEffect::LoadAsync() const {
    // Both stack kinds load as this one type, so code that must know whether stacks are added or
    // removed has to look at the config.
    const auto loaded = co_await LoadTargetingInto<LoadedStatusStackEffect>(this);
    loaded->Status = co_await LoadOrDefaultAsync(status);
    co_return loaded;
}

Task<Ptr<LoadedEffect>> VisualFxEffect::LoadAsync() const {
    const auto loaded = co_await LoadTargetingInto<LoadedVisualFxEffect>(this);
    loaded->Template = co_await templateRef.LoadOrDefaultAsync();
    co_return loaded;
}

}  // namespace vm
