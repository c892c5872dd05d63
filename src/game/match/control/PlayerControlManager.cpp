/*
 * Collects what sticks, swipes, keys and buttons ask for and passes it to the registered
 * predictions through Send. Touch input arrives through callbacks set in OnCreate and through
 * polling in Update, and device input arrives as signals raised inside Update. Both end in the
 * same few methods for aiming, casting and dodging, so the two kinds of input behave alike. Two
 * flags tie the frames together: whether the hero was last told to attack, and whether an aim from
 * the ability stick is under way. The camera sent along with aims is chosen by
 * SetShouldFlipPerspective, which has to run before the first aim.
 */
#include "game/match/control/PlayerControlManager.h"

#include "core/Random.h"
#include "engine/ui/RectTransform.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/match/MatchCameras.h"
#include "game/match/MatchController.h"
#include "game/match/control/Joystick.h"
#include "game/match/control/PlayerPredictionController.h"

namespace vm {
namespace {

using Prediction = PlayerPredictionController;

constexpr float kSwipePauseSeconds = 0.1f;
constexpr Vec2 kCentredPivot{0.5f};
constexpr Vec2 kBottomLeft{0, 0};
constexpr Vec2 kBottomRight{1, 0};

bool IsMatchActive() {
    return MatchController::inst && MatchController::inst->IsMatchActive;
}

void PinToCorner(const std::vector<Ref<RectTransform>>& rectangles, Vec2 corner) {
    for (const Ref<RectTransform>& rectangle : rectangles) {
        rectangle->SetPivot(corner);
        rectangle->SetAnchors(corner, corner);
    }
}

}  // namespace

VM_DESCRIBE(PlayerControlManager, PCGBehaviour) {
    VM_REQUIRED(joystick, abilityJoystick, swipeDetector, perspectiveCameras);
    VM_FIELDS(abilityTapLockoutDurationSeconds, abilityJoystickPivotOffsetX, abilityJoystickPivotOffsetY);
    VM_FIELDS(joysticks, perspectiveRotatables);
    VM_FIELDS(AbsoluteFlipLeftRightTransforms, LeftSidePrimaryTransforms, RightSidePrimaryTransforms);
    VM_ACTIONS(PerformSpecialAbility, PerformPotionAbility, PerformDodge, SetLeftHandMode);
}

// The gate for all requests: outside an active match they are dropped, not queued. Entries that
// have become none are skipped.
template <class Method, class... Args>
void PlayerControlManager::Send(Method method, const Args&... arguments) const {
    if (!IsMatchActive()) return;
    for (const Ref<Prediction>& prediction : predictionControllers) {
        if (prediction) (*prediction.*method)(arguments...);
    }
}

void PlayerControlManager::OnCreate() {
    swipeDetector->OnSwipeAction.Add({this, &PlayerControlManager::HandleSwipe});
    abilityJoystick->OnTap = {this, &PlayerControlManager::PerformSpecialAbility};
    abilityJoystick->OnBeginDrag = {this, &PlayerControlManager::HandleAbilityDragStart};
    abilityJoystick->OnEndDrag = {this, &PlayerControlManager::HandleAbilityDragStop};
    SetLeftHandMode(ApplicationConstants::PrefControlStyle.GetValue());
    ListenToDevices();
}

void PlayerControlManager::ListenToDevices() {
    deviceInputDriver.Moved.Add({this, [this](Vec2 offset) { deviceInputMovementOffset = offset; }});
    deviceInputDriver.AbilityAimStarted.Add({this, &PlayerControlManager::StartAim});
    deviceInputDriver.AbilityAimed.Add({this, &PlayerControlManager::Aim});
    deviceInputDriver.AbilityAimCancelled.Add({this, &PlayerControlManager::AbandonAim});
    deviceInputDriver.AbilityUsed.Add({this, &PlayerControlManager::HandleDeviceAbility});
    deviceInputDriver.PotionUsed.Add({this, &PlayerControlManager::PerformPotionAbility});
    deviceInputDriver.Dodged.Add({this, &PlayerControlManager::PerformDodge});
}

void PlayerControlManager::OnEnable() {
    const auto isActive = [](const Ref<Joystick>& stick) {
        return stick->GetObject()->IsActiveInHierarchy();
    };
    // If none of the sticks is active, the one that was wired in stays.
    const auto found = std::ranges::find_if(joysticks, isActive);
    if (found != joysticks.end()) joystick = *found;
}

void PlayerControlManager::SetLeftHandMode(bool isLeftHanded) {
    PinToCorner(LeftSidePrimaryTransforms, isLeftHanded ? kBottomRight : kBottomLeft);
    PinToCorner(RightSidePrimaryTransforms, isLeftHanded ? kBottomLeft : kBottomRight);
    // Pinning to a corner can be repeated freely, but mirroring cannot: an x of 120 becomes -120,
    // and a second pass would bring it back to 120. So the rest runs only when the mode changes.
    if (std::exchange(leftHandMode, isLeftHanded) == isLeftHanded) return;
    for (const Ref<RectTransform>& rectangle : AbsoluteFlipLeftRightTransforms) {
        rectangle->SetAnchoredPosition(rectangle->AnchoredPosition() * Vec2(-1, 1));
    }
}

void PlayerControlManager::SetShouldFlipPerspective(bool shouldFlip) {
    isFlippedPerspective = shouldFlip;
    if (shouldFlip) {
        for (const Ref<GameObject>& object : perspectiveRotatables) {
            // Added to the present rotation, so a second call with true would turn the objects
            // back.
            object->SetLocalRotation(object->LocalRotation() * YawRotation(180));
        }
    }
    // The flipped view needs a second entry in the list, since at() throws when the index is out
    // of range.
    composerCamera = perspectiveCameras.at(shouldFlip ? 1 : 0);
    composerCamera->GetObject()->SetActive(true);
}

void PlayerControlManager::RegisterPredictionController(const Ref<Prediction>& controller) {
    predictionControllers.push_back(controller);
}

bool PlayerControlManager::PredictionControllersReportIdle() const {
    return std::ranges::all_of(predictionControllers,
                               [](const Ref<Prediction>& each) { return !each || each->IsIdle(); });
}

void PlayerControlManager::Update() {
    if (!IsMatchActive()) return;
    // Runs first, because its Moved signal sets the offset that UpdateMovement adds below.
    deviceInputDriver.Update();
    swipePauseTimeRemaining -= Time::UnscaledDelta();
    UpdateMovement();
    UpdateAbilityStick();
}

void PlayerControlManager::UpdateMovement() {
    const Vec2 move = joystick->Direction() + deviceInputMovementOffset;
    const bool isStill = move == Vec2(0);
    // Attack is requested when movement stops, and again whenever the predictions are idle while
    // the hero stands still. StopAttacking goes out once, on the first frame of movement.
    if (isStill && (!isAttacking || PredictionControllersReportIdle())) {
        Send(&Prediction::RecieveAbilityAction, AbilityAction::Attack);
    } else if (!isStill && isAttacking) {
        Send(&Prediction::RecieveAbilityAction, AbilityAction::StopAttacking);
    }
    isAttacking = isStill;
    // Sent every frame, also at rest. Stick and keys together could exceed length 1, so only the
    // direction is passed on.
    Send(&Prediction::RecieveClientInput, Mirrored(Normalized(move)));
}

void PlayerControlManager::UpdateAbilityStick() {
    const bool isAiming = !abilityJoystick->InDeadZone();
    // Pulling the stick back into its dead zone cancels the aim, and pulling it out again starts a
    // new one. CancelAim is used rather than AbandonAim because the finger is still down, so
    // attacking does not resume yet.
    if (std::exchange(isDraggingAbility, isAiming) != isAiming) isAiming ? StartAim() : CancelAim();
    if (isAiming) Aim(abilityJoystick->Direction());
}

void PlayerControlManager::HandleAbilityDragStart() {
    if (!IsMatchActive()) return;
    isDraggingAbility = true;
    StartAim();
    // With the default offsets the pivot becomes (0.15, 0.25) for right-handed play and (0.85,
    // 0.25) for left-handed play.
    const float shiftX = leftHandMode ? abilityJoystickPivotOffsetX : -abilityJoystickPivotOffsetX;
    RectTransform::Of(abilityJoystick->GetObject())
        ->SetPivot(kCentredPivot + Vec2(shiftX, -abilityJoystickPivotOffsetY));
}

void PlayerControlManager::HandleAbilityDragStop(bool tapDetected) {
    if (!IsMatchActive()) return;
    // The stick is reset after this callback. With the flag still set, the next UpdateAbilityStick
    // would take that for a cancelled aim and send a cancel after the cast.
    isDraggingAbility = false;
    if (abilityJoystick->InDeadZone()) {
        AbandonAim();
    } else {
        HandleAbilityUsed(abilityJoystick->Direction(), tapDetected);
    }
    swipePauseTimeRemaining = kSwipePauseSeconds;
    RectTransform::Of(abilityJoystick->GetObject())->SetPivot(kCentredPivot);
}

void PlayerControlManager::HandleSwipe(const Swipe& swipe) {
    // Swipes count only if they began on a floating stick, so flicks over other UI do not dodge.
    const bool isFromStick = swipe.Target && swipe.Target->GetComponentInParent<FloatingJoystick>();
    if (isFromStick && swipePauseTimeRemaining <= 0) PerformDodge(swipe.RawDirection);
}

void PlayerControlManager::HandleDeviceAbility(std::optional<Vec2> aim) {
    aim ? HandleAbilityUsed(*aim, false) : PerformSpecialAbility();
}

void PlayerControlManager::PerformSpecialAbility() {
    if (!IsMatchActive()) return;
    const double now = Time::Unscaled();
    // With the default of 0.75, a cast at 10.0 blocks further ones until 10.75. A refused tap does
    // not extend the wait, because the time is stored only after this check.
    if (lastAbilityTapTime && now < *lastAbilityTapTime + abilityTapLockoutDurationSeconds) return;
    lastAbilityTapTime = now;
    Send(&Prediction::RecieveAbilityAction, AbilityAction::Special);
    ResumeAttacking();
}

void PlayerControlManager::PerformPotionAbility() {
    Send(&Prediction::RecieveAbilityAction, AbilityAction::Potion);
    ResumeAttacking();
}

void PlayerControlManager::PerformDodge(Vec2 direction) {
    // The random point may lie anywhere in the circle; normalizing it below leaves just its
    // direction.
    if (direction == Vec2(0)) direction = Random::Shared().InsideUnitCircle();
    Send(&Prediction::RecieveClientSwipe, Mirrored(Normalized(direction)));
    ResumeAttacking();
}

void PlayerControlManager::StartAim() const {
    Send(&Prediction::RecieveClientStartAbility, composerCamera);
}

void PlayerControlManager::Aim(Vec2 aim) const {
    // Unlike movement and dodges, the aim is not normalized, so its length reaches the prediction
    // too.
    Send(&Prediction::RecieveClientAbilityInput, Mirrored(aim), composerCamera);
}

void PlayerControlManager::CancelAim() const {
    Send(&Prediction::RecieveClientCancelAbility, composerCamera);
}

void PlayerControlManager::AbandonAim() const {
    CancelAim();
    ResumeAttacking();
}

void PlayerControlManager::HandleAbilityUsed(Vec2 aim, bool tapDetected) const {
    Send(&Prediction::RecieveClientEndAbility, Mirrored(aim), tapDetected, composerCamera);
    ResumeAttacking();
}

void PlayerControlManager::ResumeAttacking() const {
    // UpdateMovement asks for an attack only on a stop or when idle, so a hero standing still is
    // told again here after an ability, a potion, a dodge or a dropped aim.
    if (isAttacking) Send(&Prediction::RecieveAbilityAction, AbilityAction::Attack);
}

}  // namespace vm
