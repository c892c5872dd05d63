/*
 * Turns the reports of hits on one pawn into bar movement, effects, floating numbers, flashes,
 * vibration and camera shake. A report enters through Show, which plays the common effects first
 * and then branches on whether the local player's side dealt the hit or the local player took it.
 * A positive HealthDelta is damage, a negative one healing. Foreseen hits come in earlier through
 * ShowPredicted, which raises a counter that later reports lower, so that one hit is not flashed
 * twice.
 */
#include "game/combat/presentation/HitPresenter.h"

#include "core/Text.h"
#include "engine/device/Device.h"
#include "engine/render/Camera.h"
#include "game/combat/definitions/PerkVisualsController.h"
#include "game/combat/presentation/TextFloatFx.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/match/MatchCameras.h"
#include "game/match/ui/HPBarUIController.h"
#include "online/Sinks.h"

namespace vm {
namespace {

constexpr float kFlashSeconds = 0.2f;
// Strong enough to tell at a glance who was hit, and weak enough that a body hit again and again stays
// itself.
constexpr Color kHitFlash{1, 1, 1, 0.6f};
constexpr Color kHurtFlash{1, 0, 0, 0.6f};

// The value is widened before its sign is dropped, so that even the lowest int, which has no
// positive int counterpart, gives a correct amount.
std::int64_t AmountOf(const Hit& hit) {
    return std::abs(std::int64_t{hit.HealthDelta});
}

}  // namespace

// Without a camera the shaker is cleared, and the shakes below are then skipped.
void HitPresenter::UseCamera(const Ref<Camera>& camera) {
    shaker = camera ? camera->GetComponent<CameraShakeController>() : nullptr;
}

void HitPresenter::Show(const Template<GameObject>& hitFx, const Ref<BasePawn>& source, const Hit& hit) {
    try {
        ShowImpact(hitFx, source, hit);
        // A hit that changes no health has had its impact by now, but gets no number, flash or
        // jolt.
        if (hit.HealthDelta == 0) return;
        if (source && (source->IsLocalPlayer() || source->MasterIsLocalPlayer())) {
            ShowDealtByPlayer(source, hit);
        } else if (pawn.IsLocalPlayer()) {
            ShowTakenByPlayer(hit);
        }
    } catch (const std::exception& failure) {
        const std::string message =
            fmt::format("Something went wrong when entity got hit\n{}\n{}", pawn.EntityId, failure.what());
        CrashReports::Log(message);
        Log::Error("{}", message);
    }
}

void HitPresenter::ShowImpact(const Template<GameObject>& hitFx, const Ref<BasePawn>& source,
                              const Hit& hit) {
    // A killing hit does not reach the bars through here. It shakes the camera when the local
    // player's own pawn dealt it, and the flag, which is not reset in this class, keeps that to
    // one shake.
    if (!hit.IsKill) {
        pawn.ForEachBar(
            [&](auto& bar) { bar.OnHit(hit.HealthDelta, pawn.health, pawn.maxHealth, pawn.statusTracker); });
    } else if (source && source->IsLocalPlayer() && shaker && !playedKillCameraShake) {
        playedKillCameraShake = true;
        shaker->CameraShakeKill();
    }
    pawn.AnimHit();

    if (!source || hit.IgnoreFx) return;
    GameOperationsDirector::inst->SpawnFlashFx(hitFx, pawn.HitTransform, source->teamColor, pawn.room);
    if (const auto attacker = source.As<DynamicPawn>()) {
        attacker->Perks().PlayAdditionalFlashHitFX(hit.AbilityNdx, pawn.HitTransform, source->teamColor,
                                                   pawn.room);
    }
}

void HitPresenter::ShowDealtByPlayer(const Ref<BasePawn>& source, const Hit& hit) {
    if (hit.IgnoreDamageNumbersAndFlash) return;
    const bool isDamage = hit.HealthDelta > 0;
    AddTo(isDamage ? damage : healing, NumberStyleOf(source, hit), AmountOf(hit));

    // The number is already added, since a prediction shows none. With two hits predicted, the
    // next two reports each take one off the counter and stop here unless critical; a third
    // flashes and jolts in full.
    if (predictedImpact > 0) {
        --predictedImpact;
        if (!hit.IsCrit) return;
        GameOperationsDirector::inst->SpawnFlashFx(pawn.critFX, pawn.HitTransform, pawn.teamColor, pawn.room);
        Jolt(*source, true);
    } else if (isDamage && hit.AbilityNdx >= 0) {
        Jolt(*source, hit.IsCrit);
    }
    pawn.ImpactFlash(kHitFlash, kFlashSeconds);
}

void HitPresenter::ShowTakenByPlayer(const Hit& hit) const {
    const bool isDamage = hit.HealthDelta > 0;
    if (pawn.damageFloatIncoming) {
        pawn.ShowFloatingText(isDamage ? pawn.damageFloatIncoming : pawn.healFloat,
                              std::to_string(AmountOf(hit)));
    }
    if (isDamage) pawn.ImpactFlash(kHurtFlash, kFlashSeconds);
}

void HitPresenter::ShowPredicted(const BasePawn& source) {
    ++predictedImpact;
    Jolt(source, false);
    pawn.ImpactFlash(kHitFlash, kFlashSeconds);
}

// The order matters: healing is settled first, so that damage a pawn does to itself is all that
// takes the incoming style. A source that is no DynamicPawn has no style, and AddTo then shows
// nothing.
Template<GameObject> HitPresenter::NumberStyleOf(const Ref<BasePawn>& source, const Hit& hit) const {
    if (hit.HealthDelta < 0) return pawn.healFloat;
    if (source.Get() == &pawn) return pawn.damageFloatIncoming;
    const auto attacker = source.As<DynamicPawn>();
    if (!attacker) return nullptr;
    return hit.IsCrit ? attacker->damageFloatOutgoingCrit : attacker->damageFloatOutgoing;
}

void HitPresenter::AddTo(RunningNumber& number, const Template<GameObject>& style,
                         std::int64_t amount) const {
    if (!style) return;
    // Hits of 30 and 45 in one frame share a text that ends at 75. A later frame, or a text that
    // is gone, starts again from zero.
    if (number.Frame != Time::FrameCount() || !number.Text) number = {.Frame = Time::FrameCount()};
    number.Sum += amount;
    const std::string text = Text::Format("{0:n0}", number.Sum);
    if (number.Text) {
        number.Text->UpdateValue(text);
    } else {
        number.Text = pawn.ShowFloatingText(style, text);
    }
}

/// What the player feels of a hit: the device's vibration and the camera's shake.
void HitPresenter::Jolt(const BasePawn& source, bool isCrit) const {
    if (source.IsHapticEnabled()) Haptics::Play(isCrit ? HapticType::MediumImpact : HapticType::LightImpact);
    if (!shaker) return;
    if (isCrit) {
        shaker->CameraShakeCrit();
    } else {
        shaker->CameraShakeAuto();
    }
}

}  // namespace vm
