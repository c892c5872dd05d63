/*
 * Runs the visual of one status from Initialize to EndEffect: it plays one-shot effects, scales
 * the pawn by its stacks and can hide the pawn's body. A timer that renews itself drives the
 * ticks, and it is a tick that notices when the pawn is gone. EndEffect undoes the scaling and the
 * hiding while it still has the owner, then lets go of it and despawns the object. Since the
 * object is pooled, Initialize resets the state and raises useCount, which retires the timers of
 * earlier uses.
 */
#include "game/combat/presentation/StatusFx.h"

#include "core/Schedule.h"
#include "engine/render/Renderable.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/combat/presentation/DynamicPawn.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/util/GameUtils.h"

namespace vm {
namespace {

/// A size of nothing could not be undone.
constexpr float kSmallestScaleModifier = 0.01f;

}  // namespace

VM_DESCRIBE(StatusFx, PCGBehaviour) {
    VM_FIELDS(onStartTemplate, onTickTemplate, onStackFxTemplate, onUnstackFxTemplate, onReflectFxTemplate,
              onEndTemplate, onHitFxTemplate, onIndirectTargetFxTemplate);
    VM_FIELDS(onStartEvent, onTickEvent, onStackEvent, onUnstackEvent, onReflect, onEndEvent);
    VM_FIELDS(hideEffected, tickIntervalSeconds, scaleModifier, attachPoint);
}

void StatusFx::Initialize(const Ref<DynamicPawn>& pawn, const Ref<BasePawn>& caster,
                          const Asset<StatusEffectSO>& status) {
    isShowing = true;
    ++useCount;
    scaleStacks = 0;
    statusSO = status;
    owner = pawn;
    teamColor = caster ? caster->teamColor : kWhite;
    // A pawn without this attach point, or with an empty one, gets the effects at the visual's own
    // object.
    const auto place = owner->AttachPoints().find(attachPoint);
    statusTransform = place != owner->AttachPoints().end() && place->second ? place->second : GetObject();

    GameOperationsDirector::ApplyTeamColor(GetObject(), teamColor);
    Play(onStartTemplate);
    onStartEvent.Invoke();
    if (hideEffected) HideBody();
    // The first tick runs inside this call, so the visual may already have ended when Initialize
    // returns.
    TickRepeatedly(useCount);
}

void StatusFx::HideBody() {
    playerRenderers = owner->GetComponentsInChildren<Renderable>(Search::IncludeInactive);
    std::erase_if(playerRenderers, std::not_fn(GameUtils::IsRendererOnCharacterLayer));
    for (const Ref<Renderable>& renderer : playerRenderers) renderer->SetEnabled(false);
}

// Not a routine, which would end as soon as the pawn is hidden.
void StatusFx::TickRepeatedly(int use) {
    if (!isShowing || use != useCount) return;
    // Set before the tick, which may end the effect. The timer left over then stops at the check
    // above: isShowing is false, or, if the object is in use again, its use of 1 no longer matches
    // a useCount of 2.
    Timers::After(tickIntervalSeconds, {this, [this, use] { TickRepeatedly(use); }});
    DoTick();
}

void StatusFx::DoTick() {
    if (!owner || !(owner->GetObject()->IsActiveInHierarchy() || owner->IsPlayerPawn())) return EndEffect();
    Play(onTickTemplate);
    onTickEvent.Invoke();
}

void StatusFx::DoStack(int count) {
    AddScaleStacks(count);
    Play(onStackFxTemplate);
    onStackEvent.Invoke();
}

void StatusFx::DoUnstack() {
    // Takes back only a stack that was applied, so the pawn does not go past the size it started
    // from.
    if (scaleStacks > 0) AddScaleStacks(-1);
    Play(onUnstackFxTemplate);
    onUnstackEvent.Invoke();
}

void StatusFx::AddScaleStacks(int count) {
    scaleStacks += count;
    if (!owner) return;
    // The power covers several stacks at once and their undoing: with a modifier of 1.1, a count
    // of 2 multiplies by 1.21 and a count of -2 divides by it. It works on the current size, so
    // that factors from other visuals on the same pawn are kept.
    const float factor = std::pow(std::max(scaleModifier, kSmallestScaleModifier), static_cast<float>(count));
    owner->GetObject()->SetLocalScale(owner->GetObject()->LocalScale() * factor);
}

void StatusFx::DoReflect(float h, float v) {
    Play(onReflectFxTemplate, LookRotation({h, 0, v}));
    onReflect.Invoke();
}

void StatusFx::Play(const Template<GameObject>& effect, std::optional<Quat> rotation) const {
    if (!effect || !statusTransform || !owner || !GameOperationsDirector::inst) return;
    GameOperationsDirector::inst->SpawnFlashFx(effect, statusTransform->Position(),
                                               rotation.value_or(statusTransform->Rotation()), teamColor,
                                               owner->room);
}

void StatusFx::EndEffect() {
    // Cleared first, so that a callback below that calls EndEffect again returns at once.
    if (!std::exchange(isShowing, false)) return;
    for (const Ref<Renderable>& renderer : std::exchange(playerRenderers, {})) {
        if (renderer) renderer->SetEnabled(true);
    }
    // This and the end effect need the owner, so both come before it is let go. After 3 stacks
    // this adds -3, which brings scaleStacks to 0.
    AddScaleStacks(-scaleStacks);
    Play(onEndTemplate);
    onEndEvent.Invoke();
    if (const Ref<DynamicPawn> pawn = std::exchange(owner, nullptr)) pawn->ForgetStatusVisual(this);
    if (GameOperationsDirector::inst) GameOperationsDirector::inst->Despawn(GetObject());
}

}  // namespace vm
