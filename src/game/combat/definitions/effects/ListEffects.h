// The effects that run further effects: on a condition, after a wait or a move, or on an event of combat.
#pragma once

#include "game/combat/definitions/effects/EffectConfig.h"

namespace vm {

/// The base of the kinds that run further effects.
class BaseEffectListEffect : public EffectConfig {
public:
    EffectList effects;

    EffectList ChildEffects() const override { return effects; }
    Task<Ptr<LoadedEffect>> LoadAsync() const override;
};

/// Runs its list with a probability from 0 to 1.
class ChanceToEffect : public Kind<"chance", BaseEffectListEffect> {
public:
    TunableFloat chance;
};

/// Holds the caster and runs its list again and again.
class ChannelEffect : public Kind<"channel", BaseEffectListEffect> {
public:
    TunableFloat duration;
    int triggerCount = 1;
    TunableFloat tickInterval;

    float GetCastTime() const override { return duration; }
};

/// Runs its list after a wind-up.
class DelayEffect : public Kind<"delay", BaseEffectListEffect> {
public:
    TunableFloat time;
    bool skipExecute = false;

    float GetCastTime() const override { return time + LongestCastTime(effects); }
    /// Leaves its list unloaded.
    Task<Ptr<LoadedEffect>> LoadAsync() const override {
        return EffectConfig::LoadAsync();  // NOLINT(bugprone-parent-virtual-call): skips the list's loading.
    }
};

/// A wind-up that marks on the floor where its list will land.
class ForecastEffect : public Kind<"forecast", DelayEffect> {
public:
    TunableFloat followTime;
    bool skipExecuteDelay = false;
    bool faceTargetDirectionOnComplete = false;
    bool forLineProjectile = false;
    bool visibleToTeammates = false;
    bool resolveToPoints = true;
    bool resolveToLines = false;
    TunableFloat width;
    bool inferLength = true;
    TunableFloat length;
    AssetReference<GameObject> templateRef;

    Task<Ptr<LoadedEffect>> LoadAsync() const override;
};

/// Dashes up to `moveDistance` at the target, stopping `minDistance` short of it, then runs its list.
class GapCloseEffect : public Kind<"gapclose", BaseEffectListEffect> {
public:
    TunableFloat moveDistance;
    TunableFloat minDistance;
};

/// Runs its list at most once in so many seconds.
class InternalCooldownEffect : public Kind<"internalcooldown", BaseEffectListEffect> {
public:
    TunableFloat cooldown;
    bool startWithCooldown = false;
};

/// Jumps at least `minDistance` and runs its list on landing.
class LeapEffect : public Kind<"leap", BaseEffectListEffect> {
public:
    TunableFloat minDistance;
    bool ignoreCollision = false;
    TunableFloat time;
    bool executeFxOnLand = false;

    float GetCastTime() const override { return time; }
};

/// Runs its list on the targets of its own shape.
class TargetingWrapperEffect : public Kind<"targetwrapper", BaseEffectListEffect> {
public:
    bool ignoreImpactTarget = true;
    /// One of the requirements below.
    std::string effectTriggerRequirement;

    static constexpr std::string_view EffectTriggerRequirementNone = "";
    static constexpr std::string_view EffectTriggerRequirementRequireTarget = "require-target";
    static constexpr std::string_view EffectTriggerRequirementRequireNoTargets = "require-no-targets";
};

/// Its list holds while an ability is ready.
class OnAbilityOffCooldownBuffEffect : public Kind<"onabilityoffcooldownbuff", BaseEffectListEffect> {
public:
    int abilityNdx = 0;
};

/// Its list holds while the pawn moves.
class OnMovingBuffEffect : public Kind<"onmovingbuff", BaseEffectListEffect> {};

/// Its list holds while the pawn stands.
class OnStationaryBuffEffect : public Kind<"onstationarybuff", BaseEffectListEffect> {};

/// Runs its list on an event of combat. Each kind below stands for one event.
class OnTriggerApplyEffectListEffect : public Kind<"ontrigger", BaseEffectListEffect> {
public:
    /// Only for this kind itself: "reflect", "roll", "block", "before-hit", "hit", "before-take-hit",
    /// "take-hit", "before-heal", "heal", "before-take-heal", "take-heal", "death", "crit", "kill",
    /// "contrib-to-kill", "start-moving", "stop-moving" or "status-applied".
    std::string triggerType;
    /// Tests the pawn that has the trigger.
    Ptr<TargetFilter> sourceFilter;
    /// Tests the other pawn of the event.
    Ptr<TargetFilter> targetFilter;
};

/// When the pawn uses an ability. Without a direct target, the pawn itself is the target.
class OnAbilityApplyEffectListEffect : public Kind<"onability", OnTriggerApplyEffectListEffect> {
public:
    int abilityNdx = 0;
};

/// When the pawn blocks a hit.
class OnBlockBuffEffect : public Kind<"onblockbuff", OnTriggerApplyEffectListEffect> {};

/// When someone whom the pawn has hurt dies.
class OnContributedToKillBuffEffect : public Kind<"onconkillbuff", OnTriggerApplyEffectListEffect> {};

/// When the pawn lands a critical hit.
class OnCritBuffEffect : public Kind<"oncritbuff", OnTriggerApplyEffectListEffect> {};

/// When another pawn kills the pawn.
class OnDeathBuffEffect : public Kind<"ondeathbuff", OnTriggerApplyEffectListEffect> {};

/// When the pawn heals someone.
class OnHealBuffEffect : public Kind<"onhealbuff", OnTriggerApplyEffectListEffect> {};

/// When the pawn lands a hit.
class OnHitBuffEffect : public Kind<"onhitbuff", OnTriggerApplyEffectListEffect> {};

/// When the pawn kills.
class OnKillBuffEffect : public Kind<"onkillbuff", OnTriggerApplyEffectListEffect> {};

/// When the pawn reflects an attack.
class OnReflectBuffEffect : public Kind<"onreflectbuff", OnTriggerApplyEffectListEffect> {};

/// When the pawn dodges.
class OnRollBuffEffect : public Kind<"onrollbuff", OnTriggerApplyEffectListEffect> {};

/// When the pawn starts to move.
class OnStartedMovingBuffEffect : public Kind<"onstartedmoving", OnTriggerApplyEffectListEffect> {};

/// When the pawn stops.
class OnStoppedMovingBuffEffect : public Kind<"onstoppedmoving", OnTriggerApplyEffectListEffect> {};

/// When the pawn is healed.
class OnTakeHealBuffEffect : public Kind<"ontakehealbuff", OnTriggerApplyEffectListEffect> {};

/// When the pawn is hit.
class OnTakeHitBuffEffect : public Kind<"ontakehitbuff", OnTriggerApplyEffectListEffect> {};

/// The base of the triggers on one status. Its load fails without a targeting, or with an empty entry.
class BaseStatusEffectListEffect : public OnTriggerApplyEffectListEffect {
public:
    Asset<StatusEffectSO> statusEffect;

    std::string_view Type() const override = 0;
    Task<Ptr<LoadedEffect>> LoadAsync() const override;
};

/// When the pawn applies the status.
class OnStatusAppliedBuffEffect : public Kind<"onstatusappliedbuff", BaseStatusEffectListEffect> {};

/// When the pawn's status hurts someone.
class OnStatusHitBuffEffect : public Kind<"onstatushitbuff", BaseStatusEffectListEffect> {};

/// When the pawn's status kills.
class OnStatusKillBuffEffect : public Kind<"onstatuskillbuff", BaseStatusEffectListEffect> {};

}  // namespace vm
