/*
 * Sets the pawn up, reads the server's state and turns it into movement and animation. Initialize
 * takes the spawn data; after that UpdateNetworkState reads general values, refreshes the bars,
 * plays the actions and finally follows the position. Between entries UpdateDerived carries the
 * pawn along by dead reckoning. A pawn with a prediction skips both the following and the gliding,
 * and is moved through UpdatePosition instead. Actions that arrive before the pawn is ready wait
 * in initialActions until ProcessInitialActions plays them.
 */
#include "game/combat/presentation/DynamicPawn.h"

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "game/combat/definitions/AbilityVisualsSO.h"
#include "game/combat/definitions/PerkVisualsController.h"
#include "game/combat/presentation/ActionPlayback.h"
#include "game/combat/presentation/CastVisuals.h"
#include "game/combat/presentation/ForecastDisplay.h"
#include "game/combat/presentation/HitPresenter.h"
#include "game/combat/presentation/StatusVisuals.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/match/GameSettings.h"
#include "game/match/MatchController.h"
#include "game/match/control/PlayerPredictionController.h"
#include "game/match/ui/MatchUIController.h"

namespace vm {
namespace {

/// A direction no longer than this means standing still.
constexpr float kRestingDirection = 0.1f;
/// After a change of direction this large, dead reckoning goes on from the position before the turn.
constexpr float kSharpTurn = 0.5f;
/// From this far off, a predicted pawn snaps into place.
constexpr float kSnapDistance = 2;

/// A clip's event whose name starts with one of these is the moment at which its effect comes.
constexpr std::string_view kTriggerEventPrefixes[] = {"Fire", "Shoot", "LootDeath", "Trigger", "Hit"};

// Takes the first matching event in the clip's own order, whichever prefix it matches: with "Step"
// at 0.1 and "FireLeft" at 0.35 the result is 0.35. A clip with no match gives 0, the same as an
// event at the very start.
float TriggerTimeOf(const AnimationClip& clip) {
    for (const AnimationEvent& event : clip.Events) {
        for (const std::string_view prefix : kTriggerEventPrefixes) {
            if (event.FunctionName.starts_with(prefix)) return event.Time;
        }
    }
    return 0;
}

}  // namespace

VM_DESCRIBE_RECORD(DynamicPawn::AttachPointEntry) {
    VM_REQUIRED(location, transform);
}

VM_DESCRIBE(DynamicPawn, BasePawn) {
    VM_REQUIRED(hpBarTransform, HitTransform, targetedIndicator, targetedIndicatorArrow, petIndicator);
    VM_FIELDS(movementSmoothing, rotationSmoothing, networkMovementSmoothing, networkRotationSmoothing);
    VM_FIELDS(JumpCurve, JumpHeight, portalUIStartTime, portalUICoveringTime, portalUIEndTime);
    VM_FIELDS(attachPoints, abilityVisuals, hpBarTemplateAsset, friendlyHpBarTemplateAsset);
    VM_FIELDS(DeathPoof, teleportFX, dodgeFX, critFX);
    VM_FIELDS(healFloat, damageFloatIncoming, damageFloatOutgoing, damageFloatOutgoingCrit,
              damageFloatBlocked, tournamentPointsFloat);
}

DynamicPawn::DynamicPawn()
    : perkVisualsController(std::make_unique<PerkVisualsController>()),
      casts(std::make_unique<CastVisuals>(*this)),
      forecasts(std::make_unique<ForecastDisplay>(*this)),
      hits(std::make_unique<HitPresenter>(*this)),
      statuses(std::make_unique<StatusVisuals>(*this)) {}

// Defined here because the header only forward-declares the helper classes, and unique_ptr needs
// their full definitions to delete them.
DynamicPawn::~DynamicPawn() = default;

void DynamicPawn::OnCreate() {
    if (!MatchController::inst) {
        Log::Warning("No Match Controller");
    } else if (!MatchController::inst->worldCanvas) {
        Log::Warning("No World Controller");
    } else {
        hits->UseCamera(MatchController::inst->mainCamera);
    }
    // Decided once, by whether the prediction component is on this object, so that component has
    // to be there before OnCreate runs.
    ignoreNetwork = static_cast<bool>(GetComponent<PlayerPredictionController>());
    if (ignoreNetwork) statusTracker.StackUpdated.Add({this, &DynamicPawn::ForwardStackToHud});
}

void DynamicPawn::ForwardStackToHud(const StatusEffectTracker::StackUpdatedEventArgs& change) const {
    if (const auto hud = Hud())
        hud->UpdateStatusStack(change.StatusName, change.OldStackCount, change.NewStackCount);
}

void DynamicPawn::OnDestroyDerived() {
    RemoveHealthBars();
    if (GameOperationsDirector::inst) {
        forecasts->EndAll();
        casts->ReleaseChannelEffects();
    }
    // Unsubscribes before clearing, so that stack changes raised by the clearing do not reach the
    // HUD.
    statusTracker.StackUpdated.RemoveAllOf(this);
    statusTracker.RemoveAll();
    *perkVisualsController = {};
}

void DynamicPawn::Initialize(const Dict& data) {
    BasePawn::Initialize(data);
    // Before "dd" is known, so that a pawn that spawns dead has a place too.
    ExtractPositionalStateValues(data);
    // Dead reckoning starts from the spawn point; otherwise the first frames would pull the pawn
    // towards the origin.
    previousPosition = targetPosition;
    ExtractCommonNetworkStateValues(data);
    CreateHealthBars(data);
    LoadOrbitals(data);
    // Assigns rather than appends, so this has to come before KeepActionsUntilReady adds anything.
    initialActions = ActionQueueEntry::ExpandActionQueue(data);
}

void DynamicPawn::PostInitialization() {
    BasePawn::PostInitialization();
    MarkTargeted();
}

void DynamicPawn::ExtractPositionalStateValues(const Dict& state) {
    targetPosition.y = 0;
    // A dead pawn keeps its last place whatever the entry says, while its directions are still
    // read.
    if (!isDead) {
        state.TryGetFixedNumber("x", targetPosition.x);
        state.TryGetFixedNumber("z", targetPosition.z);
    }
    state.TryGetFixedNumber("h", targetDirection.x);
    state.TryGetFixedNumber("v", targetDirection.z);
    state.TryGetFixedNumber("lx", targetLookDirection.x);
    state.TryGetFixedNumber("lz", targetLookDirection.z);
}

void DynamicPawn::ExtractCommonNetworkStateValues(const Dict& state) {
    state.TryGetBool("dd", isDead);
    state.TryGetFixedNumber("sp", speed);
    state.TryGetFixedNumber("r", radius);
    state.TryGetBool("sl", isSilenced);
    state.TryGetBool("ro", isRooted);
    state.TryGetBool("in", isInvulnerable);
    state.TryGetBool("dg", isDodging);
    state.TryGetBool("st", isSprinting);
    // Anything but a string, such as a missing master, leaves the earlier id in place.
    if (const Value& master = state["me"]; master.IsString()) MasterEntityId = master.AsString();

    state.TryGetInt("xp", xp);
    state.TryGetInt("xpn", xpToNext);
    state.TryGetInt("lv", level);
    state.TryGetInt("tp", tournamentPoints);
    state.TryGetInt("acm", cacheMaxAbilityCharges);
    state.TryGetInt("ac", cacheAbilityCharges);
    state.TryGetInt("cl", cacheAbilityCooldown);
    state.TryGetInt("ct", cacheCooldownTime);
    state.TryGetInt("pcm", cacheMaxPotionCharges);
    state.TryGetInt("pc", cachePotionCharges);
    state.TryGetInt("pcl", cachePotionCooldown);
    state.TryGetInt("pct", cachepotionMaxCooldown);
}

void DynamicPawn::UpdateNetworkState(const Dict& state, const ActionQueue& actions) {
    // Comes first because the later steps depend on it: isDead decides whether a position is
    // taken, and speed and isDodging go to the animator.
    ExtractCommonNetworkStateValues(state);
    RefreshHealthBars(state);
    if (IsInPlay()) updateOrbitalsOffset(state.GetFloat("o"));
    UpdateAnimationActions(actions);
    if (!ignoreNetwork) FollowServer(state);
}

void DynamicPawn::UpdateAnimationActions(const ActionQueue& actions) {
    if (IsReady()) return ActionPlayback::Play(*this, actions);
    initialActions.insert(initialActions.end(), actions.begin(), actions.end());
}

void DynamicPawn::ProcessInitialActions() {
    if (!IsReady()) {
        return Log::Error("Tried to process initial actions before this entity is ready; ID: {}", EntityId);
    }
    // Empties the queue as it hands it over, so a second call does not play the same actions
    // again.
    UpdateAnimationActions(std::exchange(initialActions, {}));
}

void DynamicPawn::FollowServer(const Dict& state) {
    // Holds the place before the turn, in case the turn proves sharp; the target is about to be
    // overwritten.
    previousPosition = targetPosition;
    const Vec3 previousDirection = targetDirection;
    ExtractPositionalStateValues(state);

    const bool isMoving = glm::length(targetDirection) > kRestingDirection;
    // Clearing a tiny direction keeps Glide from making a resting pawn drift. It comes before the
    // comparison, so stopping from full speed counts as a sharp turn.
    if (!isMoving) targetDirection = Vec3(0);
    // Turning from (1, 0, 0) to (0.9, 0, 0.1) is a change of about 0.14, so reckoning goes on from
    // the new position. Turning to (0, 0, 1) is about 1.41, so it goes on from the old one, in the
    // new direction.
    if (glm::distance(targetDirection, previousDirection) < kSharpTurn) previousPosition = targetPosition;

    // Position and direction are already up to date at this point, so the pawn can carry on from
    // them after the portal; only the animation is held back.
    if (isPortaling) return;
    UpdateAnimationState({.IsMoving = isMoving,
                          .IsAttacking = chainVisualTimeRemaining >= 0,
                          .IsDodging = isDodging,
                          .Speed = speed,
                          .IsDead = isDead});
}

void DynamicPawn::SyncPosition(float x, float z, float, float, int) {
    if (isPortaling) receivedHardSyncDuringPortal = true;
    targetPosition = {x, 0, z};
}

void DynamicPawn::UpdateDerived() {
    // Counts down ahead of the early return, so the attacking look runs out during a portal as
    // well.
    chainVisualTimeRemaining -= Time::UnscaledDelta();
    if (isPortaling || !IsInPlay()) return;
    if (!ignoreNetwork) Glide();
    if (!animator) return Log::Warning("{} animator is null", GetPawnName());
    AdvanceJump();
}

void DynamicPawn::Glide() {
    // Moves the reckoned point first and then draws the body towards it. At speed 5 with a unit
    // direction, a frame of 0.02 s moves the point by 0.1; with a smoothing of 0.2 the body then
    // covers a fifth of the remaining gap.
    previousPosition += targetDirection * speed * Time::UnscaledDelta();
    GetObject()->SetPosition(Lerp(GetObject()->Position(), previousPosition, networkMovementSmoothing));
    if (!isDead) setRotationToLookAt(networkRotationSmoothing);
}

void DynamicPawn::UpdatePosition() {
    if (isDead || isPortaling || !IsInPlay()) return;
    const Vec3 position = GetObject()->Position();
    // With a smoothing of 0.5, a gap of 1.5 shrinks to 0.75 in one call. A gap of exactly 2 is no
    // longer near, so the pawn goes straight to the target.
    const bool isNear = glm::distance(position, targetPosition) < kSnapDistance;
    GetObject()->SetPosition(isNear ? Lerp(position, targetPosition, movementSmoothing) : targetPosition);
    setRotationToLookAt(rotationSmoothing);
}

void DynamicPawn::SnapLook(Vec3 direction) {
    targetLookDirection = direction;
    setRotationToLookAt(1);
}

void DynamicPawn::setRotationToLookAt(float factor) {
    // Flattening the direction keeps the pawn upright. A zero direction has no facing, so the pawn
    // keeps the rotation it has.
    targetLookDirection.y = 0;
    if (targetLookDirection == Vec3(0)) return;
    GetObject()->SetRotation(Lerp(GetObject()->Rotation(), LookRotation(targetLookDirection), factor));
}

void DynamicPawn::StartJump(float seconds, float height, const AnimationCurve& curve) {
    jump = {.Time = seconds, .TimeRemaining = seconds, .Height = height, .Curve = curve};
}

void DynamicPawn::AdvanceJump() {
    // Stays 0 when no jump is running, which brings the body back to the floor after the last
    // step.
    float height = 0;
    if (jump.TimeRemaining > 0) {
        // Progress runs from 0 to 1: with 0.2 s left of 0.8 s the curve is read at 0.75. Both
        // times start out equal, so the check above also keeps a jump of 0 seconds from dividing
        // by zero.
        height = jump.Curve.Evaluate(1 - jump.TimeRemaining / jump.Time) * jump.Height;
        jump.TimeRemaining -= Time::UnscaledDelta();
    }
    GameObject& body = *animator->GetObject();
    const Vec3 place = body.LocalPosition();
    if (place.y != height) body.SetLocalPosition({place.x, height, place.z});
}

void DynamicPawn::UpdateAnimationState(const AnimationState& state) {
    if (!IsInPlay()) return;
    if (IsAnimatorUsable()) {
        if (!state.IsDead) AnimateLiving(state);
        animator->SetBool("isDead", state.IsDead);
    }
    // On dying or reviving, the pawn is put on the floor: (3, 1.2, 4) becomes (3, 0, 4).
    if (state.IsDead != animStateIsDead) GetObject()->SetPosition(GetObject()->Position() * Vec3(1, 0, 1));
    // Recorded even if the animator could not take it, so that SetInSameRoom can pass it on when
    // the pawn is shown.
    animStateIsDead = state.IsDead;
}

void DynamicPawn::AnimateLiving(const AnimationState& state) {
    // Triggers fire on the change from false to true, not while the state lasts. The remembered
    // flags stand still while the animator is unusable, so a dodge that began then still triggers
    // if it is going on when the animator is back.
    if (state.IsDodging && !animStateIsDodging) {
        animator->SetTrigger("Dodge");
        GameOperationsDirector::inst->SpawnFlashFx(dodgeFX, GetObject(), teamColor, room);
    }
    if (state.IsTargeting && !animStateIsTargeting) animator->SetTrigger("TargetSeen");
    animStateIsDodging = state.IsDodging;
    animStateIsTargeting = state.IsTargeting;

    animator->SetBool("isDodging", state.IsDodging);
    animator->SetBool("isTargeting", state.IsTargeting);
    animator->SetBool("isAttacking", state.IsAttacking);
    animator->SetBool("isWalking", state.IsMoving);
    animator->SetFloat("Speed", state.Speed);
}

bool DynamicPawn::IsAnimatorUsable() const {
    return animator && animator->IsActiveAndEnabled() && animator->Controller;
}

bool DynamicPawn::RequireAnimator() const {
    if (!animator) Log::Warning("Animator not assigned on {}", Name());
    return static_cast<bool>(animator);
}

void DynamicPawn::TriggerAnimation(const std::string& trigger) const {
    if (RequireAnimator() && animator->IsActiveAndEnabled()) animator->SetTrigger(trigger);
}

void DynamicPawn::TriggerMotion(const std::string& trigger) const {
    const Ref<Animator> motion = GetComponent<Animator>();
    if (motion && motion->IsActiveAndEnabled()) motion->SetTrigger(trigger);
}

void DynamicPawn::After(float seconds, Action action) const {
    GameOperationsDirector::inst->DelayedAction(GetObject(), seconds, std::move(action));
}

void DynamicPawn::PerformActionOnAnimationTrigger(const Asset<AnimationClip>& clip, Action action) const {
    // A missing clip is worth a warning for pawns other than players', but the action is scheduled
    // all the same, with no delay.
    if (!clip && !IsPlayerPawn()) Log::Warning("Pawn {} performing action with no clip", Name());
    After(clip ? TriggerTimeOf(*clip) : 0, std::move(action));
}

bool DynamicPawn::IsHapticEnabled() const {
    return GameSettings::HAPTIC_ENABLED.IsOn();
}

}  // namespace vm
