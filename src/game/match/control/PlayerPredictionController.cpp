/*
 * Turns each frame's steering into predicted movement, and groups that movement into numbered
 * ticks for the server. RecieveClientInput fills the current tick's record, steps
 * predictedPosition and hands the result to the pawn. Update runs the timers down and, when a tick
 * is over, has StorePlayerState send its inputs if needed and open the next one. Both work on the
 * record that clientTick selects in the ring buffer. None of this runs until the pawn, the loaded
 * configuration and clientTick are all there; the first state message, or Register when offline,
 * sets clientTick.
 */
#include "game/match/control/PlayerPredictionController.h"

#include "engine/physics/Physics.h"
#include "game/combat/presentation/PlayerPawn.h"
#include "game/foundation/EventManager.h"
#include "game/match/DungeonRules.h"
#include "game/match/MatchController.h"
#include "game/match/connection/RaidNetworkController.h"
#include "game/match/ui/MatchUIController.h"
#include "game/player/PlayerConfigSO.h"
#include "game/progression/PlayerAppearanceConfig.h"

namespace vm {
namespace {

constexpr float kTickSeconds = 0.1f;
/// How far the client's count of ticks starts ahead of the server's.
constexpr int kTickLead = 30;
constexpr float kShortestLook = 0.1f;
constexpr float kSlowestDodger = 0.01f;

// A push is applied by a share of what is left each frame, and the last crumb at once.
constexpr float kPushShare = 0.2f;
constexpr float kStrongPush = 0.3f;
constexpr float kSmallestPush = 0.005f;
// A knockback makes the hero stumble, and slide as it fades.
constexpr float kStumblingPush = 0.05f;
constexpr float kSlidingPush = 0.01f;

constexpr int kMostNudgesOutOfWall = 10;

const LayerMask kWalls(kWallLayer);

// The tolerance is relative, with no fixed minimum: two zeros are close, but 0 and a tiny non-zero
// number are not.
bool IsClose(float a, float b) {
    return std::abs(a - b) <= 1e-6f * std::max(std::abs(a), std::abs(b));
}

// Takes the part out of the rest and returns it. A rest of 1 gives 0.2 and leaves 0.8. At 0.02 the
// share would be 0.004, below kSmallestPush, so all of it goes at once and the push ends at
// exactly 0 instead of shrinking on and on.
float TakePushPart(float& rest) {
    float part = std::min(kPushShare * rest, kStrongPush);
    if (std::abs(part) < kSmallestPush) part = rest;
    rest -= part;
    return part;
}

}  // namespace

VM_DESCRIBE(PlayerPredictionController, PCGBehaviour) {
    VM_REQUIRED(playerPawn);
    VM_FIELDS(playerConfigAsset, maxTimeBetweenSend, offline);
}

bool PlayerPredictionController::Inputs::IsCloseTo(const Inputs& other) const {
    return IsClose(Direction.x, other.Direction.x) && IsClose(Direction.y, other.Direction.y) &&
           IsClose(Speed, other.Speed) && IsDodging == other.IsDodging;
}

void PlayerPredictionController::Inputs::Clear() {
    Direction = Vec2(0);
    IsDodging = false;
}

void PlayerPredictionController::OnStart() {
    if (playerConfigAsset.IsNullOrInvalid()) return Log::Info("{} has no player configuration", Name());
    // Not a routine: the pawn may be switched off while it loads.
    playerConfigAsset.LoadOrDefaultAsync().Then(
        {this, [this](const Task<AssetHandle<const PlayerConfigSO>>& load) { Register(load.Result()); }});
}

// The run speed is set before the offline start, which passes a speed of -1 and so keeps it. That
// call stands in for the first state message and starts the prediction at the origin.
void PlayerPredictionController::Register(AssetHandle<const PlayerConfigSO> config) {
    playerConfig = std::move(config);
    if (playerConfig) predictedSpeed = playerConfig->runSpeed;
    if (MatchController::inst) MatchController::inst->RegisterPredictionController(this);
    if (offline) ReceiveNetworkUpdate(0, 0, 0, 0, 0, -1, true);
}

void PlayerPredictionController::ReceiveNetworkUpdate(int tick, float x, float z, float lookX, float lookZ,
                                                      float newSpeed, bool isAbilityAvailable) {
    abilityAvailable = isAbilityAvailable;
    if (newSpeed >= 0) predictedSpeed = newSpeed;
    if (clientTick) return;

    // Set before the jump, which writes a tick record only once clientTick exists. A first message
    // for tick 100 starts the client at 130. A look too short to give a direction is replaced by
    // (0, -1).
    clientTick = tick + kTickLead;
    const Vec2 look = std::hypot(lookX, lookZ) < kShortestLook ? Vec2(0, -1) : Vec2(lookX, lookZ);
    JumpToPosition(x, z, look.x, look.y, 0);
}

bool PlayerPredictionController::IsIdle() const {
    return !IsBusy() && chainValidTimeRemaining <= 0 && !charge.IsRunning();
}

bool PlayerPredictionController::IsPawnInPlay() const {
    return playerPawn && playerPawn->isMatchStarted && !playerPawn->isStartTransition;
}

bool PlayerPredictionController::TouchesWall(Vec3 position) const {
    return Physics::CheckSphere(position, playerConfig->radius, kWalls);
}

void PlayerPredictionController::Update() {
    if (!IsPredicting()) return;
    if (Time::Unscaled() - lastStorePlayerStateTime >= kTickSeconds) StorePlayerState();
    if (!playerPawn->isMatchStarted) return;

    // Read before the timers run down, so that the frame in which the cooldown ends can be told
    // apart and NotifyReady is called once for it.
    const bool wasOnDodgeCooldown = OnDodgeCooldown();
    RunDownTimers(Time::UnscaledDelta());
    // Runs after the timers, so an attack can start in the very frame in which the last cooldown
    // ends. Going through RecieveAbilityAction applies its checks to repeated attacks as well.
    if (isAutoAttack && !IsBusy() && !isTryingToMove) RecieveAbilityAction(AbilityAction::Attack);
    const DodgeUIController* display = DodgeDisplay();
    if (display) display->UpdateCooldown(dodgeCooldownTimeRemaining, playerConfig->dodgeCooldown);
    UpdateTargeting();
    UpdateAbilityPredictionControllers(Time::UnscaledDelta());
    if (display && wasOnDodgeCooldown && !OnDodgeCooldown()) display->NotifyReady();
}

// A new timer has to be added to this list, or whatever waits for it would never end.
void PlayerPredictionController::RunDownTimers(float seconds) {
    for (float* timer :
         {&moveLockTime, &dodgeCooldownTimeRemaining, &dodgeTimeRemaining, &attackTimeRemaining,
          &chainValidTimeRemaining, &castTimeRemaining, &charge.TimeRemaining, &timeToForceSync}) {
        *timer -= seconds;
    }
}

void PlayerPredictionController::StorePlayerState() {
    lastStorePlayerStateTime = Time::Unscaled();
    if (shuttingDown) return;

    Inputs& inputs = RecordOf(*clientTick).Input;
    // Catches a dodge that was swiped after the tick's last input, so that it still goes out with
    // this tick.
    ApplyDodge(inputs);
    if (!inputs.IsCloseTo(lastSentInputs) || timeToForceSync < 0) SendInputs(inputs);
    // The next place in the ring still holds the inputs of 128 ticks ago. Without clearing them, a
    // tick without steering would repeat that old direction.
    RecordOf(++*clientTick).Input.Clear();
}

void PlayerPredictionController::SendInputs(const Inputs& inputs) {
    lastSentInputs = inputs;
    timeToForceSync = maxTimeBetweenSend;
    // Covers all frames since the last message, not just this tick, and starts afresh even when
    // there is no connection.
    const bool hadInput = std::exchange(hadInputSinceLastSend, false);
    if (!RaidNetworkController::inst) return;

    // Where the tick began, which is where the one before it ended.
    const int previousTick = *clientTick - 1;
    const Vec3 start = RecordOf(previousTick).Position;
    RaidNetworkController::inst->UpdateDirection(inputs.IsDodging, hadInput, inputs.Direction.x,
                                                 inputs.Direction.y, inputs.Speed, start.x, start.z,
                                                 previousTick);
}

void PlayerPredictionController::RecieveClientInput(Vec2 direction) {
    if (!IsPredicting() || !IsPawnInPlay()) return;
    TickRecord& record = RecordOf(*clientTick);
    hadInputSinceLastSend |= direction != Vec2(0);

    // A hero who cannot move still steps, with no direction and no push, so that the tick's
    // position is recorded. A pending push is not used up and goes on once the hero can move
    // again.
    if (!playerPawn->IsAlive() || playerPawn->isRooted || moveLockTime > 0) {
        playerPawn->UpdateAnimationState({.IsDead = !playerPawn->IsAlive()});
        isTryingToMove = false;
        record.Input.Clear();
        return Step(record, Vec2(0));
    }

    ChooseInputs(record.Input, direction);
    // A push waits until walls count again.
    const bool isPushed = !charge.IgnoresWalls();
    Step(record, isPushed ? Vec2{TakePushPart(pendingPush.x), TakePushPart(pendingPush.y)} : Vec2(0));
    PushPredictionValuesToPawn();
}

/// Without input the tick keeps its direction to its end, so that the server's straight line is the true one.
void PlayerPredictionController::ChooseInputs(Inputs& inputs, Vec2 direction) {
    const bool hasInput = direction != Vec2(0);
    isTryingToMove = hasInput || charge.IsRunning();
    if (charge.IsRunning()) {
        inputs.Direction = charge.Direction;
        inputs.Speed = charge.Speed;
        return;
    }

    inputs.Speed = predictedSpeed;
    // Steering is ignored until the dodge's time is over; only then may it replace the dodge's
    // direction in the record.
    if (hasInput && dodgeTimeRemaining <= 0) {
        inputs.Direction = direction;
        inputs.IsDodging = false;
    }
    ApplyDodge(inputs);
}

// No tick is newly marked once a tick's length or less remains. A tick entered with 0.15 seconds
// left becomes a dodge and, as steering cannot replace it before the time is up, stays one; a tick
// entered with 0.08 left is not marked.
void PlayerPredictionController::ApplyDodge(Inputs& inputs) const {
    if (dodgeTimeRemaining <= kTickSeconds) return;
    inputs.Direction = dodgeDirection;
    inputs.IsDodging = true;
}

void PlayerPredictionController::Step(TickRecord& record, Vec2 push) {
    Inputs& inputs = record.Input;
    const float speed = inputs.Speed * (inputs.IsDodging ? playerConfig->dodgeMultiplier : 1);
    // Only the steered part is scaled by the frame's time; the push is already a distance. A speed
    // of 5 along x over 0.02 seconds with a push of 0.2 moves the hero 0.3.
    const Vec3 delta = OnFloor(inputs.Direction * speed * Time::UnscaledDelta() + push);
    if (delta != Vec3(0)) {
        Move(delta, inputs);
        // A weaker push moves the hero without turning it, even if it is running at the same time.
        const bool isWeakPush = push != Vec2(0) && glm::length(push) < kStrongPush;
        if (!isWeakPush) predictedDirection = Normalized(delta);
    }
    if (pushIsKnockback) ReactToKnockback(push);
    record.Position = predictedPosition;
}

void PlayerPredictionController::Move(Vec3 delta, Inputs& inputs) {
    if (charge.IgnoresWalls()) {
        predictedPosition = MoveTowards(predictedPosition, *charge.FreeEnd, glm::length(delta));
        return;
    }
    const SlideResult slide = DungeonRules::SlideAlongWalls(
        predictedPosition, delta, [this](Vec3 position) { return TouchesWall(position); });
    predictedPosition = slide.Position;
    // The blocked axis leaves the record too, so that the server is told of movement along the
    // wall rather than into it. The y of a direction is the floor's z.
    if (slide.IsBlockedX) inputs.Direction.x = 0;
    if (slide.IsBlockedZ) inputs.Direction.y = 0;
}

void PlayerPredictionController::ReactToKnockback(Vec2 push) {
    const float strength = glm::length(push);
    const Ref<PlayerAppearanceConfig>& appearance = playerPawn->playerAppearanceConfig;
    if (strength > kStumblingPush) {
        predictedDirection = OnFloor(-push / strength);
        if (appearance) appearance->Step();
    } else if (strength > kSlidingPush && appearance) {
        appearance->Slide();
    }
}

void PlayerPredictionController::PushPredictionValuesToPawn() {
    if (!IsPawnInPlay()) return;
    const bool isDodging = dodgeTimeRemaining > 0;
    const float runSpeed = predictedSpeed * (isDodging ? playerConfig->dodgeMultiplier : 1);
    playerPawn->targetPosition = predictedPosition;
    playerPawn->speed = charge.IsRunning() ? charge.Speed : runSpeed;
    playerPawn->UpdateAnimationState({.IsMoving = isTryingToMove,
                                      .IsAttacking = attackTimeRemaining >= 0 || chainValidTimeRemaining >= 0,
                                      .IsDodging = isDodging,
                                      .Speed = playerPawn->speed,
                                      .IsDead = !playerPawn->IsAlive()});
    TurnPawn();
    playerPawn->UpdatePosition();
}

/// While a reticle shows, the aim turns the pawn instead.
void PlayerPredictionController::TurnPawn() {
    // Standing still during an attack or cast, the pawn keeps the look that FaceTarget or the aim
    // gave it.
    if (!isTryingToMove && IsBusy()) return;
    const bool watchesTarget = target && !isTryingToMove;
    if (watchesTarget) predictedDirection = DirectionTo(target->GetObject()->Position());
    if (abilityReticle) return;
    playerPawn->targetLookDirection = predictedDirection;
    if (!watchesTarget) playerPawn->targetDirection = predictedDirection;
}

Vec3 PlayerPredictionController::DirectionTo(Vec3 point) const {
    return Normalized(Vec3(point.x - predictedPosition.x, 0, point.z - predictedPosition.z));
}

void PlayerPredictionController::RecieveClientSwipe(Vec2 direction) {
    if (!playerPawn || !playerConfig || !playerPawn->IsAlive() || playerPawn->isRooted) return;
    if (charge.IsRunning() || predictedSpeed < kSlowestDodger) return;
    if (OnDodgeCooldown() || dodgeTimeRemaining > 0) return;

    dodgeDirection = direction;
    dodgeTimeRemaining = playerConfig->dodgeTime;
    // Both timers start together, so the cooldown includes the dodge: with 2 seconds of cooldown
    // and a dodge of 0.3, the next one is possible 1.7 seconds after this one ends.
    dodgeCooldownTimeRemaining = playerConfig->dodgeCooldown;
    isAutoAttack = false;
    if (const DodgeUIController* display = DodgeDisplay()) {
        display->UpdateCooldown(dodgeCooldownTimeRemaining, playerConfig->dodgeCooldown);
        display->NotifyDodged();
    }
    EventManager::TriggerEvent("DodgeRoll");
}

const DodgeUIController* PlayerPredictionController::DodgeDisplay() {
    const Ref<MatchController>& match = MatchController::inst;
    return match && match->uiController ? &match->uiController->Dodge() : nullptr;
}

void PlayerPredictionController::SyncPosition(float x, float z, float h, float v, int tick) {
    // ClearOfWalls needs the old predictedPosition, which is replaced only after it returns.
    predictedPosition = ClearOfWalls({x, 0, z});
    predictedDirection = {h, 0, v};
    charge.FreeEnd.reset();

    const int newTick = tick + kTickLead;
    const int oldTick = clientTick.value_or(newTick - 1);
    // From client tick 125, a sync for tick 100 leads to 130: the inputs of 125 to 129 are
    // cleared, and 129 gets the position, because SendInputs reports the end of the previous tick.
    // The limit keeps the loop to one round of the ring.
    const int skipped = std::clamp(newTick - oldTick, 0, kBufferSize);
    for (int index = 0; index < skipped; ++index) RecordOf(oldTick + index).Input.Clear();
    RecordOf(oldTick + std::max(skipped - 1, 0)).Position = predictedPosition;
    clientTick = newTick;
    if (IsPredicting()) PushPredictionValuesToPawn();
}

Vec3 PlayerPredictionController::ClearOfWalls(Vec3 position) const {
    const float radius = playerPawn->radius;
    // Each nudge goes on in the direction of the correction by half a radius. With a radius of 0.5
    // that is 0.25 a time and 2.5 at most, after which the position is returned even if it still
    // touches a wall.
    const Vec3 nudge = Normalized(position - predictedPosition) * radius / 2.f;
    for (int count = 0; count < kMostNudgesOutOfWall && Physics::CheckSphere(position, radius, kWalls);
         ++count) {
        position += nudge;
    }
    return position;
}

void PlayerPredictionController::JumpToPosition(float x, float z, float h, float v, float lockTime) {
    predictedPosition = {x, 0, z};
    predictedDirection = {h, 0, v};
    // A charge keeps its remaining time but loses its direction and free end, so it carries the
    // hero no further from the new place.
    pendingPush = charge.Direction = Vec2(0);
    charge.FreeEnd.reset();
    moveLockTime = lockTime;
    if (!IsPredicting()) return;

    RecordOf(*clientTick).Position = predictedPosition;
    PushPredictionValuesToPawn();
    // Before the start it stands in the lineup, wherever the server has it.
    if (playerPawn->isMatchStarted) playerPawn->GetObject()->SetPosition(playerPawn->targetPosition);
}

// Pushes add up, but the latest one decides for the whole remainder whether it counts as a
// knockback.
void PlayerPredictionController::Push(float h, float v, bool knockback) {
    pendingPush += Vec2(h, v);
    pushIsKnockback = knockback;
    playerPawn->AnimatePush();
}

}  // namespace vm
