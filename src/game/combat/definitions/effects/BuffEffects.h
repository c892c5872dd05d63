// The effects that hold for as long as the status that carries them. Bonuses are fractions: 0.2 is 20 %.
#pragma once

#include "game/combat/definitions/effects/ActionEffects.h"

namespace vm {

/// Changes a stat while its requirements hold. It shares its id with the general trigger.
class StatBuffEffect : public Kind<"ontrigger", EffectConfig> {
public:
    /// A key of EntityStat.
    std::string statType;
    Ptr<TargetFilter> ownerFilter;
    Ptr<TargetFilter> targetFilter;
};

/// Raises the damage dealt.
class DamageBuffEffect : public Kind<"damagebuff", StatBuffEffect> {
public:
    TunableFloat damageBuff;
};

/// Raises armor.
class ArmorBuffEffect : public Kind<"armorbuff", EffectConfig> {
public:
    TunableFloat armorBuff;
};

/// Raises the chance to block.
class BlockBuffEffect : public Kind<"blockbuff", EffectConfig> {
public:
    TunableFloat blockBuff;
    bool shouldStack = false;
};

/// Makes one ability recharge faster.
class CooldownAccelerationBuffEffect : public Kind<"cooldownaccelerationbuff", EffectConfig> {
public:
    int abilityNdx = 0;
    TunableFloat cooldownAccelerationBuff;
};

/// Raises the chance and the damage of critical hits.
class CritBuffEffect : public Kind<"critbuff", EffectConfig> {
public:
    TunableFloat critChanceBuff;
    TunableFloat critDamageMultiplierBuff;
    bool shouldStack = false;
};

/// Keeps off all damage.
class ImmuneBuffEffect : public Kind<"immunebuff", EffectConfig> {};

/// Shortens the pushes taken.
class KnockbackReductionBuffEffect : public Kind<"knockbackreductionbuff", EffectConfig> {
public:
    TunableFloat knockbackReductionBuff;
    bool shouldStack = false;
};

/// Raises maximum health.
class MaxHealthBuffEffect : public Kind<"maxhealthbuff", EffectConfig> {
public:
    /// "relative" for a fraction of the maximum, or "absolute".
    std::string buffType;
    TunableFloat maxHealthBuff;
};

/// Lets a status stack higher.
class MaxStackSizeBuffEffect : public Kind<"maxstacksizebuff", StatusStackEffect> {
public:
    int count = 0;
};

/// Scales the damage taken. Match servers know the id by this spelling.
class MitigateDamageBuffEffect : public Kind<"mitigatedamagefuff", EffectConfig> {
public:
    TunableFloat damageMultiplier;
};

/// Raises the chance to reflect.
class ReflectBuffEffect : public Kind<"reflectbuff", EffectConfig> {
public:
    TunableFloat reflectBuff;
};

/// Raises run speed, or lowers it when negative.
class SpeedBuffEffect : public Kind<"speedbuff", EffectConfig> {
public:
    TunableFloat speedBuff;
};

/// Adds a share of another stat to the damage dealt.
class StatPercentDamageBonusBuffEffect : public Kind<"statpercentdamagebonusbuff", EffectConfig> {
public:
    /// "health", "max-health" or "armor".
    std::string statKey;
    TunableFloat multiplier;
    /// "pre-multiply" or "post-multiply".
    std::string phaseKey;
};

/// Raises the damage of one status.
class StatusDamageBuffEffect : public Kind<"statusdamagebuff", EffectConfig> {
public:
    TunableFloat percent;
    Asset<StatusEffectSO> statusEffect;

    Task<Ptr<LoadedEffect>> LoadAsync() const override;
};

/// Changes the experience that the pawn drops.
class XpDropAmountBuffEffect : public Kind<"xpdropamountbuff", EffectConfig> {
public:
    TunableFloat modifier;
};

/// Changes the experience that the pawn gains.
class XpGainBuffEffect : public Kind<"xpgainbuff", EffectConfig> {
public:
    TunableFloat modifier;
};

/// Keeps the pawn from moving.
class RootDebuffEffect : public Kind<"rootdebuff", EffectConfig> {};

/// Keeps the pawn from using abilities.
class SilenceDebuffEffect : public Kind<"silencedebuff", EffectConfig> {};

/// Makes hits on the pawn more likely to be critical.
class MarkedEffect : public Kind<"marked", EffectConfig> {
public:
    TunableFloat critChance;
};

}  // namespace vm
