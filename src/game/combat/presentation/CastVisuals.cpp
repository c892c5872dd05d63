/*
 * Shows the casting side of abilities on a pawn: animation triggers, cast and execute effects,
 * bullets that wait for a target, and channel effects. PlayCast either flashes at once or holds a
 * windup, and PlayExecute and PlayExecuteEffect cover the step after it. Effects are mostly timed
 * by an animation clip through PerformActionOnAbilityAnimationTrigger. Bullets made during a
 * windup wait in bulletsPendingTarget until LaunchPendingBullets gives them a target or EndWindup
 * takes them away. Channel effects are counted by source and target, so that overlapping starts
 * share one.
 */
#include "game/combat/presentation/CastVisuals.h"

#include "engine/animation/Animator.h"
#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/AbilityVisualsSO.h"
#include "game/combat/definitions/PerkVisualsController.h"
#include "game/combat/presentation/BulletFx.h"
#include "game/foundation/GameOperationsDirector.h"
#include "online/Sinks.h"

namespace vm {
namespace {

/// A cast that is shorter than this has no windup.
constexpr float kShortestWindup = 0.1f;

/// Which of the character's animations the ability uses, counted from 1.
int SlotOf(const AbilitySO& ability, int abilityNdx) {
    // A negative visualNdx means that the ability uses its own position: index 2 gives slot 3, and
    // its triggers end in 3. A visualNdx of 1 gives slot 1 whatever the index.
    return ability.visualNdx < 0 ? abilityNdx + 1 : ability.visualNdx;
}

std::string TriggerName(std::string_view step, const AbilitySO& ability, int abilityNdx) {
    return fmt::format("{}{}", step, SlotOf(ability, abilityNdx));
}

// A forced execute has already been played by PlayCast, so playing it again at the execute step
// would double it.
bool HasExecuteStep(const AbilitySO& ability) {
    return !ability.forcePlayAbilityExecute && !ability.skipAbilityExecute;
}

GameOperationsDirector& Director() {
    return *GameOperationsDirector::inst;
}

}  // namespace

Asset<AbilitySO> CastVisuals::RequireAbility(int abilityNdx) const {
    const Asset<AbilitySO> ability = pawn.GetAbilityConfig(abilityNdx);
    if (!ability) {
        Log::Error("Client and server abilities out of sync. Failing to execute ability {} on entity {}",
                   abilityNdx, pawn.Name());
    }
    return ability;
}

Ref<GameObject> CastVisuals::AttachPointOf(int abilityNdx) const {
    const auto config = pawn.GetAbilityFXConfig(abilityNdx);
    return config ? config->getAttachPointWithRefs(pawn.AttachPoints(), pawn.GetObject()) : pawn.GetObject();
}

// Runs the action when the clip of the ability's slot fires its trigger. Slots count from 1 and
// lists from 0, so slot 3 looks at clips[2]. Without visuals, or without a clip in that place, the
// action is queued with no delay instead, so a missing clip costs the timing but not the effect.
void CastVisuals::PerformActionOnAbilityAnimationTrigger(ClipList list, const AbilitySO& ability,
                                                         int abilityNdx, Action action) const {
    if (pawn.abilityVisuals) {
        const auto clips = ((*pawn.abilityVisuals).*list)();
        const int index = SlotOf(ability, abilityNdx) - 1;
        const bool isListed = abilityNdx < std::ssize(clips) && index >= 0 && index < std::ssize(clips);
        if (isListed && clips[index])
            return pawn.PerformActionOnAnimationTrigger(clips[index], std::move(action));
    }
    pawn.After(0, std::move(action));
}

void CastVisuals::PlayCast(int abilityNdx, float castTime) {
    const Asset<AbilitySO> ability = RequireAbility(abilityNdx);
    if (!ability) return;
    // Can throw while the pawn's assets are still loading. It stands before the leap and the
    // triggers so that a cast that fails this way leaves no half-started animation.
    const Ptr<LoadedAbility> loaded = pawn.GetLoadedAbility(abilityNdx);
    if (ability->FXConfig && ability->FXConfig->jumpOnCast) Leap(*ability->FXConfig);

    // A cast time of 0.05 goes straight to the execute animation, and one of 1.5 winds up unless
    // the ability forces the execute.
    if (castTime < kShortestWindup || ability->forcePlayAbilityExecute) {
        pawn.TriggerAnimation(TriggerName("AbilityExecute", *ability, abilityNdx));
        PerformActionOnAbilityAnimationTrigger(&AbilityVisualsSO::AbilityExecuteClips, *ability, abilityNdx,
                                               {&pawn, [=, this] { FlashCast(*loaded, abilityNdx); }});
    } else {
        pawn.TriggerAnimation(TriggerName("AbilityWindup", *ability, abilityNdx));
        // Stays set until EndWindup clears it, so HoldWindup has to schedule that call even when
        // there is no effect to show.
        pawn.animator->SetBool("isChanneling", true);
        PerformActionOnAbilityAnimationTrigger(
            &AbilityVisualsSO::AbilityWindupClips, *ability, abilityNdx,
            {&pawn, [=, this] { HoldWindup(*ability, abilityNdx, castTime); }});
    }
}

void CastVisuals::Leap(const AbilityFXConfig& config) const {
    if (config.jumpWithAnimator) return pawn.TriggerMotion("Leap");
    pawn.StartJump(config.jumpTime, config.jumpHeight, config.jumpCurve);
}

/// Stops the walk if the ability says so. False when the pawn has moved on, and so shows no cast.
bool CastVisuals::SettleForCast(const AbilitySO& ability) const {
    if (ability.canMoveWhileCasting) return true;
    // Clearing the flag first makes the walking test below pass, so after a forced stop only a
    // dodge can still suppress the cast.
    if (ability.FXConfig->forceStopMoveOnCast) pawn.animator->SetBool("isWalking", false);
    return !pawn.animator->GetBool("isWalking") && !pawn.animator->GetBool("isDodging");
}

void CastVisuals::FlashCast(const LoadedAbility& ability, int abilityNdx) const {
    if (!ability.LoadedAbilityFx) return;
    if (SettleForCast(*ability.Config)) {
        Director().SpawnFlashFx(ability.LoadedAbilityFx->OnCastFxTemplate(), AttachPointOf(abilityNdx),
                                pawn.teamColor, pawn.room);
    }
    // Outside the check above: the perks' effects play even when the pawn has moved on and its own
    // cast effect is left out.
    pawn.Perks().PlayAdditionalFlashCastFX(abilityNdx, pawn.AttachPoints(), pawn.GetObject(), pawn.teamColor,
                                           pawn.room);
}

void CastVisuals::HoldWindup(const AbilitySO& ability, int abilityNdx, float castTime) {
    std::vector<Ref<GameObject>> effects;
    // SettleForCast and SpawnWindupEffect both read FXConfig without checking it, so this test
    // must come before them.
    if (ability.FXConfig && ability.FXConfig->onCastFxTemplate()) {
        const Ref<GameObject> own = SettleForCast(ability) ? SpawnWindupEffect(ability) : nullptr;
        effects = pawn.Perks().PlayAdditionalManagedCastFX(abilityNdx, pawn.AttachPoints(), pawn.GetObject(),
                                                           pawn.teamColor, pawn.room);
        // May be none, when the pawn moved on or the spawn failed; EndWindup skips such entries.
        effects.push_back(own);
    }
    // The time runs from the moment the windup clip triggers, not from PlayCast.
    pawn.After(castTime, {&pawn, [this, effects] { EndWindup(effects); }});
}

Ref<GameObject> CastVisuals::SpawnWindupEffect(const AbilitySO& ability) {
    const AbilityFXConfig& config = *ability.FXConfig;
    const Ref<GameObject> place = config.getAttachPointWithRefs(pawn.AttachPoints(), pawn.GetObject());
    const Ref<GameObject> effect = Director().Spawn(config.onCastFxTemplate(), place, pawn.room);
    if (!effect) {
        const std::string message = "Error creating castFx for ability: " + ability.Name();
        CrashReports::Log(message);
        Log::Error("{}", message);
        return nullptr;
    }
    // Inactive children are searched too, and LaunchPendingBullets switches the bullet on. Until
    // then it has not been initialized, so its Update does nothing and it stays at the attach
    // point. The mark keeps it from despawning itself on arrival, because EndWindup does that.
    if (const auto bullet = effect->GetComponentInChildren<BulletFx>(Search::IncludeInactive)) {
        bullet->MarkAsCastFx();
        bulletsPendingTarget.push_back(bullet);
    }
    GameOperationsDirector::ApplyTeamColor(effect, pawn.teamColor);
    return effect;
}

void CastVisuals::EndWindup(const std::vector<Ref<GameObject>>& effects) {
    pawn.animator->SetBool("isChanneling", false);
    for (const Ref<GameObject>& effect : effects) {
        if (!effect) continue;
        // Back in its pool, a bullet that never got a target is no longer this pawn's to launch.
        std::erase_if(bulletsPendingTarget, [&](const Ref<BulletFx>& bullet) {
            return !bullet || bullet->GetObject()->IsUnder(effect);
        });
        Director().DespawnAfterParticleSystem(effect);
    }
}

void CastVisuals::PlayExecute(int abilityNdx) {
    // A negative index is looked up quietly, while any other index without an ability is logged as
    // out of sync.
    const Asset<AbilitySO> ability =
        abilityNdx < 0 ? pawn.GetAbilityConfig(abilityNdx) : RequireAbility(abilityNdx);
    if (!ability || !HasExecuteStep(*ability)) return;
    if (ability->FXConfig && ability->FXConfig->jumpOnExecute) Leap(*ability->FXConfig);
    pawn.TriggerAnimation(TriggerName("AbilityExecute", *ability, abilityNdx));
    ScheduleExecuteEffect(*ability, abilityNdx);
}

void CastVisuals::PlayExecuteEffect(int abilityNdx) {
    // Each prediction cancels one later call. After one PredictExecuteEffect the count is 1, so
    // the next call only lowers it to 0, and the one after that plays the effect.
    if (predictedAbilityFx > 0) {
        --predictedAbilityFx;
    } else if (const Asset<AbilitySO> ability = RequireAbility(abilityNdx)) {
        ScheduleExecuteEffect(*ability, abilityNdx);
    }
}

void CastVisuals::PredictExecuteEffect(const AbilitySO& ability, int abilityNdx) {
    // Counted even if the ability turns out to have no execute effect, because PlayExecuteEffect
    // lowers the count without looking at the ability.
    ++predictedAbilityFx;
    ScheduleExecuteEffect(ability, abilityNdx);
}

void CastVisuals::ScheduleExecuteEffect(const AbilitySO& ability, int abilityNdx) const {
    const Ptr<AbilityFXConfig> config = ability.FXConfig;
    if (!HasExecuteStep(ability) || !config || !config->onExecuteFxTemplate()) return;
    const auto flash = [this, config, abilityNdx] {
        // The attach point is looked up when the clip triggers rather than when the flash is
        // scheduled, so the effect appears where that point is by then.
        const Ref<GameObject> place = config->getAttachPointWithRefs(pawn.AttachPoints(), pawn.GetObject());
        Director().SpawnFlashFx(config->onExecuteFxTemplate(), place, pawn.teamColor, pawn.room);
        pawn.Perks().PlayAdditionalFlashExecuteFX(abilityNdx, pawn.AttachPoints(), pawn.GetObject(),
                                                  pawn.teamColor, pawn.room);
    };
    PerformActionOnAbilityAnimationTrigger(&AbilityVisualsSO::AbilityExecuteClips, ability, abilityNdx,
                                           {&pawn, flash});
}

// A flash appears at the destination with the given rotation. A travelling effect starts at the
// ability's attach point and faces its way, so the rotation is not used for it.
void CastVisuals::SpawnFXWithDestination(const Template<GameObject>& effect, int abilityNdx, Vec3 destination,
                                         Quat rotation) const {
    if (!BasePawn::IsTravellingFx(effect)) {
        Director().SpawnFlashFx(effect, destination, rotation, pawn.teamColor, pawn.room);
        return;
    }
    const Ref<GameObject> source = AttachPointOf(abilityNdx);
    const Vec3 start = source->Position();
    if (const auto bullet = pawn.SpawnBullet(effect, start, LookRotation(destination - start))) {
        bullet->Initialize(source, destination, pawn.teamColor, pawn.room);
    }
}

void CastVisuals::LaunchPendingBullets(const Ref<GameObject>& origin, const Ref<DynamicPawn>& target,
                                       const Hit& hit) {
    // The list is emptied before the loop, so a bullet is launched once and nothing done during a
    // launch can disturb the iteration.
    for (const Ref<BulletFx>& bullet : std::exchange(bulletsPendingTarget, {})) {
        if (!bullet) continue;
        bullet->GetObject()->SetActive(true);
        bullet->Initialize(&pawn, origin, target, pawn.teamColor, hit.HealthDelta, hit.IsKill, hit.IsCrit);
    }
}

void CastVisuals::startChannelFx(const Template<GameObject>& effect, const std::string& sourceKey,
                                 const Ref<GameObject>& attachPoint, const Ref<DynamicPawn>& target) {
    if (BasePawn::IsTravellingFx(effect)) {
        FXRefCount& channel = channels[{sourceKey, target->EntityId}];
        // Two starts with the same source key and target share one effect and need two stops. The
        // count rises even if the spawn is refused, and the next start then tries to spawn again.
        ++channel.refCount;
        if (!channel.fxObj) {
            channel.fxObj =
                Director().Spawn(effect, attachPoint->Position(), attachPoint->Rotation(), pawn.room);
            if (channel.fxObj) {
                const auto bullet = channel.fxObj->GetComponentInChildren<BulletFx>();
                bullet->MarkAsCastFx();
                // The zero change of health makes this a hit without damage. The bullet's lookup
                // needs no check, since IsTravellingFx has found one in the template.
                bullet->Initialize(&pawn, attachPoint, target, pawn.teamColor, 0, false, false);
            }
        }
    }
    LaunchPendingBullets(attachPoint, target, {});
}

void CastVisuals::stopChannelEffect(const std::string& sourceKey, const std::string& targetId) {
    const auto found = channels.find({sourceKey, targetId});
    // An unknown pair is ignored. With two starts, the first stop lowers the count to 1 and leaves
    // the effect, and the second brings it to 0 and removes it.
    if (found == channels.end() || --found->second.refCount > 0) return;
    // Copied out because erasing the entry invalidates the iterator.
    const Ref<GameObject> effect = found->second.fxObj;
    channels.erase(found);
    Director().Despawn(effect);
}

void CastVisuals::ReleaseChannelEffects() {
    // Only the effects go. The entries keep their counts, so stops that come later still balance,
    // and a new start finds no effect and spawns one.
    for (auto& [key, channel] : channels) Director().Despawn(std::exchange(channel.fxObj, nullptr));
}

}  // namespace vm
