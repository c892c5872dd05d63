// The effects that do one thing, once: hurt, heal, move, fire, summon, apply a status, change a cooldown.
#pragma once

#include "engine/animation/Easing.h"
#include "game/combat/definitions/effects/EffectConfig.h"

namespace vm {

class EnemySO;
class InteractableSO;

/// A curve that is authored by its name, such as "ease-out-quad".
struct NamedEasing : EasingFunction {
    explicit NamedEasing(std::string_view name) : EasingFunction(EasingFunctionFactory::Create(name)) {}

    void Read(const Value& authored, Reader&) { *this = NamedEasing(authored.AsString()); }
};

/// Hurts for a multiple of the caster's damage.
class DamageEffect : public Kind<"damage", EffectConfig> {
public:
    TunableFloat damageMultiplier;
    bool ignoreFrameLimit = false;
    bool ignoreCrit = false;
    bool skipOnHitEffects = false;
    bool skipOnTakeHitEffects = false;
    /// A pet's amount stays out of its master's statistics.
    bool dontCountTowardsMasterStats = false;
};

/// Hurts for a multiple of the damage of whoever applied the status that carries it.
class StatusParentDamageEffect : public Kind<"statusparentdamage", DamageEffect> {};

/// Hurts for a set amount.
class FixedDamageEffect : public Kind<"fixeddamage", EffectConfig> {
public:
    TunableFloat damage;
    bool ignoreFrameLimit = false;
    bool skipOnHitEffects = false;
    bool skipOnTakeHitEffects = false;
    bool dontCountTowardsMasterStats = false;
};

/// Hurts when its projectile has flown less than a distance.
class ProjectileCloseDamageEffect : public Kind<"projclosedamage", EffectConfig> {
public:
    TunableFloat distance;
    TunableFloat damageMultiplier;
    bool dontCountTowardsMasterStats = false;
    bool ignoreFrameLimit = false;
    bool ignoreCrit = false;
};

/// Restores a fraction of the target's maximum health.
class HealEffect : public Kind<"heal", EffectConfig> {
public:
    TunableFloat percent;
    bool skipOnHealEffects = false;
    bool skipOnTakeHealEffects = false;
    bool dontCountTowardsMasterStats = false;
};

/// Pushes the target away.
class KnockbackEffect : public Kind<"knockback", EffectConfig> {
public:
    TunableFloat distance;
};

/// Drags the target to the caster.
class HarpoonEffect : public Kind<"harpoon", EffectConfig> {
public:
    TunableFloat bufferRadius;
};

/// Pulls its targets towards a centre.
class VortexEffect : public Kind<"vortex", EffectConfig> {
public:
    TunableFloat strength;
};

/// Carries the caster `distance` less `bufferRadius` along a line, hitting what it passes.
class LungeEffect : public Kind<"lunge", EffectConfig> {
public:
    TunableFloat distance;
    TunableFloat speed;
    /// The diameter of the hit.
    TunableFloat size;
    TunableFloat bufferRadius;
    bool stopOnImpact = true;
    AssetReference<GameObject> templateRef;
    EffectList projectileEffects;

    EffectList ChildEffects() const override { return projectileEffects; }
    Task<Ptr<LoadedEffect>> LoadAsync() const override;
};

/// Fires something that flies, circles or lies on the floor, and acts on what it touches.
class ProjectileEffect : public Kind<"projectile", EffectConfig> {
public:
    TunableFloat size;
    TunableFloat innerSize;
    bool isPool = false;
    bool isRadial = false;
    TunableFloat speed;
    NamedEasing speedEasing{"linear"};
    TunableFloat lifetimeOverride;
    bool canBeReflected = true;
    TunableFloat radialRadius;
    bool radialClockwise = true;
    TunableFloat lifetime;
    int triggerCount = 1;
    bool isBubbleShield = false;
    bool isReflectShield = false;
    float reflectChance = 0;
    TunableFloat expansionSpeed;
    bool trackTarget = false;
    TunableFloat maxTrackingAngle;
    bool destroyOnCollision = true;
    bool terminateAtTarget = false;
    bool alwaysPerformTerminationEffects = false;
    bool forbidModification = false;
    bool teamTarget = false;
    bool selfTarget = false;
    bool isPierce = false;
    bool alwaysPlayDeathWhenNotHit = false;
    EffectList projectileEffects;
    EffectList continuousEffects;
    EffectList terminationEffects;
    AssetReference<GameObject> templateRef;

    EffectList ChildEffects() const override;
    Task<Ptr<LoadedEffect>> LoadAsync() const override;
};

/// Summons a monster or a pet.
class SpawnAtPointEffect : public Kind<"spawnatpoint", EffectConfig> {
public:
    Asset<EnemySO> enemySO;
    bool hasExpireTime = false;
    TunableFloat expireTime;
    TunableFloat hpMultiplier;
    TunableFloat damageMultiplier;
    TunableFloat armorMultiplier;
    bool invulnerable = false;
    bool shouldAggro = true;
    bool opposingTeam = false;
    bool addToClearCondition = false;

    Task<Ptr<LoadedEffect>> LoadAsync() const override;
};

/// Places a monster on behalf of the map.
class SpawnEnemyMapEffect : public Kind<"spawnenemymapeffect", EffectConfig> {
public:
    Asset<EnemySO> enemySO;
    bool addToClearCondition = false;
};

/// Places a trap or a device on behalf of the map.
class SpawnInteractableMapEffect : public Kind<"spawninteractablemapeffect", EffectConfig> {
public:
    Asset<InteractableSO> interactableSO;
};

/// Sets off the traps that have one of the tags.
class TriggerTrapEffect : public Kind<"triggertrap", EffectConfig> {
public:
    std::vector<std::string> tags;
};

/// Puts a status on the target.
class StatusEffect : public Kind<"status", EffectConfig> {
public:
    bool useEntityStatus = false;
    Asset<StatusEffectSO> status;

    Task<Ptr<LoadedEffect>> LoadAsync() const override;
};

/// Puts a status on a target whose health is under a fraction of its maximum.
class HpThresholdStatusEffect : public Kind<"hpthresstatus", StatusEffect> {
public:
    TunableFloat hpPercent;
};

/// Puts a status on a target that has another one.
class TargetHasStatusStatusEffect : public Kind<"targethasstatus", EffectConfig> {
public:
    Ptr<TargetingConfig> targetFilterRule;
    Asset<StatusEffectSO> targetRequiredStatus;
    Asset<StatusEffectSO> status;

    Task<Ptr<LoadedEffect>> LoadAsync() const override;
};

/// The base of the kinds that change the stacks of one status.
class StatusStackEffect : public EffectConfig {
public:
    Asset<StatusEffectSO> status;

    Task<Ptr<LoadedEffect>> LoadAsync() const override;
};

/// Adds stacks of a status.
class AddStatusStackEffect : public Kind<"addstatusstack", StatusStackEffect> {
public:
    bool useEntityStatus = false;
    int stackCount = 1;
    bool ignoreFx = true;
};

/// Takes stacks of a status away.
class RemoveStatusStackEffect : public Kind<"removestatusstack", StatusStackEffect> {
public:
    bool useEntityStatus = false;
    int stackCount = 0;
    bool ignoreFx = true;
};

/// Takes seconds off the special ability's running cooldown.
class ReducePlayerAbilityActiveCooldownEffect : public Kind<"reducecooldown", EffectConfig> {
public:
    TunableFloat time;
};

/// Takes seconds off the potion's running cooldown.
class ReducePlayerPotionActiveCooldownEffect : public Kind<"reducepotioncooldown", EffectConfig> {
public:
    TunableFloat time;
};

/// Sets how many charges of an ability are ready.
class SetAbilityChargesEffect : public Kind<"setabilitycharges", EffectConfig> {
public:
    int abilityNdx = 0;
    int count = 0;
};

/// Shows an effect and does nothing else.
class VisualFxEffect : public Kind<"visualfx", EffectConfig> {
public:
    int triggerNdx = -1;
    AssetReference<GameObject> templateRef;

    Task<Ptr<LoadedEffect>> LoadAsync() const override;
};

/// Writes a line to the match server's log.
class DebugLogEffect : public Kind<"debuglog", EffectConfig> {
public:
    std::string message;
    bool trace = false;
};

}  // namespace vm
