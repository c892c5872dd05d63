/*
 * Lists the authored fields of the buffs and debuffs, each type adding its own to those of the
 * base it names. The types hold only data: nothing here applies a bonus. StatusDamageBuffEffect
 * alone defines a load here, because it refers to a status besides its shape.
 */
#include "game/combat/definitions/effects/BuffEffects.h"

#include "game/combat/definitions/effects/LoadedEffects.h"

namespace vm {

// The general trigger under the same id has effects, triggerType and sourceFilter where this type
// has statType and ownerFilter, so the id alone does not tell the two classes apart.
VM_DESCRIBE(StatBuffEffect, EffectConfig) {
    VM_FIELDS(statType, ownerFilter, targetFilter);
}

VM_DESCRIBE(DamageBuffEffect, StatBuffEffect) {
    VM_FIELDS(damageBuff);
}

VM_DESCRIBE(ArmorBuffEffect, EffectConfig) {
    VM_FIELDS(armorBuff);
}

VM_DESCRIBE(BlockBuffEffect, EffectConfig) {
    VM_FIELDS(blockBuff, shouldStack);
}

VM_DESCRIBE(CooldownAccelerationBuffEffect, EffectConfig) {
    VM_FIELDS(abilityNdx, cooldownAccelerationBuff);
}

VM_DESCRIBE(CritBuffEffect, EffectConfig) {
    VM_FIELDS(critChanceBuff, critDamageMultiplierBuff, shouldStack);
}

VM_DESCRIBE(ImmuneBuffEffect, EffectConfig) {}

VM_DESCRIBE(KnockbackReductionBuffEffect, EffectConfig) {
    VM_FIELDS(knockbackReductionBuff, shouldStack);
}

VM_DESCRIBE(MaxHealthBuffEffect, EffectConfig) {
    VM_FIELDS(buffType, maxHealthBuff);
}

VM_DESCRIBE(MaxStackSizeBuffEffect, StatusStackEffect) {
    VM_FIELDS(count);
}

VM_DESCRIBE(MitigateDamageBuffEffect, EffectConfig) {
    VM_FIELDS(damageMultiplier);
}

VM_DESCRIBE(ReflectBuffEffect, EffectConfig) {
    VM_FIELDS(reflectBuff);
}

VM_DESCRIBE(SpeedBuffEffect, EffectConfig) {
    VM_FIELDS(speedBuff);
}

VM_DESCRIBE(StatPercentDamageBonusBuffEffect, EffectConfig) {
    VM_FIELDS(statKey, multiplier, phaseKey);
}

VM_DESCRIBE(StatusDamageBuffEffect, EffectConfig) {
    VM_FIELDS(percent, statusEffect);
}

VM_DESCRIBE(XpDropAmountBuffEffect, EffectConfig) {
    VM_FIELDS(modifier);
}

VM_DESCRIBE(XpGainBuffEffect, EffectConfig) {
    VM_FIELDS(modifier);
}

VM_DESCRIBE(RootDebuffEffect, EffectConfig) {}
VM_DESCRIBE(SilenceDebuffEffect, EffectConfig) {}

VM_DESCRIBE(MarkedEffect, EffectConfig) {
    VM_FIELDS(critChance);
}

// Sets Config and Targeting first, then adds the status. That is an ordinary field, not a required
// one, so it goes through LoadOrDefaultAsync instead of a direct call on it.
Task<Ptr<LoadedEffect>> StatusDamageBuffEffect::LoadAsync() const {
    const auto loaded = co_await LoadTargetingInto<LoadedHasStatusEffectDamageBuffEffect>(this);
    loaded->StatusEffect = co_await LoadOrDefaultAsync(statusEffect);
    co_return loaded;
}

}  // namespace vm
