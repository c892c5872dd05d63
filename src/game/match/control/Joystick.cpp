/*
 * Turns a finger's drag over a ring into an input vector and into press, tap and release events. A
 * press claims the stick for one pointer id, drags of that pointer update the input and move the
 * knob, and a lift, a cancel, a disable or a pause frees the stick again. The order at the end
 * matters: OnEndDrag runs before the input is cleared after a release, but after it is cleared on
 * a cancel, and that is how a listener tells a cast from an abandoned aim.
 */
#include "game/match/control/Joystick.h"

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace vm {
namespace {

/// Half of one of the eight directions that a snapping stick knows.
constexpr float kSnapDegrees = 22.5f;
constexpr Vec2 kMiddle{0.5f};

}  // namespace

VM_ENUM(AxisOptions, Both, Horizontal, Vertical);

VM_DESCRIBE(Joystick, PCGBehaviour) {
    VM_REQUIRED(background, handle);
    VM_FIELDS(handleRange, deadZone, axisOptions, snapX, snapY);
    VM_FIELDS(OnDownEvent, OnUpEvent, OnLeaveDeadZoneEvent, OnEnterDeadZoneEvent, OnTapEvent,
              OnHoldStartEvent, OnHoldEndEvent, OnReleaseInDeadZoneEvent, OnReleaseOutDeadZoneEvent);
    VM_ACTIONS(SetPositionLocked, SetIsHolding);
}

VM_DESCRIBE(FixedJoystick, Joystick) {}

void Joystick::OnEnable() {
    handleRange = std::abs(handleRange);
    deadZone = std::abs(deadZone);
    isLocked = false;
    isUsable = static_cast<bool>(GetComponentInParent<Canvas>());
    if (!isUsable) return Log::Error("The Joystick is not placed inside a canvas");

    background->SetPivot(kMiddle);
    handle->SetAnchors(kMiddle, kMiddle);
    handle->SetPivot(kMiddle);
}

float Joystick::Horizontal() const {
    if (!snapX) return input.x;
    // True within 22.5 degrees of straight up or down. At 30 degrees from up, |30 - 90| is 60,
    // which is not above 67.5, so the axis reads -1 or 1. A stick at rest reads 0 through the
    // sign.
    const bool isUpright = std::abs(DegreesFromUp() - 90) > 90 - kSnapDegrees;
    return isUpright ? 0 : glm::sign(input.x);
}

float Joystick::Vertical() const {
    if (!snapY) return input.y;
    const bool isLevel = std::abs(DegreesFromUp() - 90) < kSnapDegrees;
    return isLevel ? 0 : glm::sign(input.y);
}

float Joystick::DegreesFromUp() const {
    return AngleBetween(Vec3(input, 0), kUp);
}

bool Joystick::InDeadZone() const {
    return input == Vec2(0);
}

Vec2 Joystick::Radius() const {
    return background->GetSize() / 2.f * handleRange;
}

Vec2 Joystick::Reach() const {
    return Radius() * Canvas::ScaleFactor();
}

void Joystick::SetIsHolding(bool holding) {
    if (std::exchange(isHolding, holding) == holding) return;
    (holding ? OnHoldStartEvent : OnHoldEndEvent).Invoke();
}

void Joystick::OnPointerDown(const PointerEvent& pointer) {
    if (!AcceptsPress()) return;
    // Each press starts from rest, so a first pull beyond the dead zone is reported as leaving it.
    inDeadZone = true;
    touchId = pointer.Id;
    beginDragTime = Time::Now();
    longestDistance = 0;
    OnDownEvent.Invoke();
    OnBeginDrag();
    // The ring has to be in place before OnDrag measures the finger's distance from it.
    PrepareForPress(pointer.Position);
    OnDrag(pointer);
}

void Joystick::OnDrag(const PointerEvent& pointer) {
    if (touchId != pointer.Id) return;
    Vec2 pull = (pointer.Position - Vec2(background->GetObject()->Position())) / Reach();
    if (axisOptions == AxisOptions::Horizontal) pull.y = 0;
    if (axisOptions == AxisOptions::Vertical) pull.x = 0;
    HandleInput(pull);
    handle->SetAnchoredPosition(input * Radius());
    // The farthest pull is kept, not the last, so a finger that went out and came back still
    // counts as having travelled.
    longestDistance = std::max(longestDistance, glm::length(input));
}

void Joystick::HandleInput(Vec2 pull) {
    const float length = glm::length(pull);
    const bool isResting = !(length > deadZone);
    // A pull beyond the ring is cut to length 1, and a shorter one keeps its length: (3, 4)
    // becomes (0.6, 0.8), while (0.3, 0.4) stays as it is.
    input = isResting ? Vec2(0) : pull / std::max(length, 1.f);
    if (std::exchange(inDeadZone, isResting) == isResting) return;
    (isResting ? OnEnterDeadZoneEvent : OnLeaveDeadZoneEvent).Invoke();
}

void Joystick::OnPointerUp(const PointerEvent& pointer) {
    if (touchId != pointer.Id) return;
    if (pointer.IsCancelled || !Input::HasFocus()) {
        Cancel();
        return OnUpEvent.Invoke();
    }

    OnLetGo();
    const bool isShort = Time::Now() - beginDragTime < TouchDetector::kLongTapSeconds;
    if (isShort && longestDistance < TouchDetector::kSwipeLength) {
        OnTap();
        OnEndDrag(true);
        OnTapEvent.Invoke();
    } else {
        (inDeadZone ? OnReleaseOutDeadZoneEvent : OnReleaseInDeadZoneEvent).Invoke();
        OnEndDrag(false);
    }
    OnUpEvent.Invoke();
    Reset();
}

void Joystick::Cancel() {
    if (!touchId) return;
    OnLetGo();
    // Cleared before the callbacks, so a handler of OnEndDrag finds the stick in its dead zone and
    // has no direction to cast in.
    Reset();
    OnReleaseInDeadZoneEvent.Invoke();
    OnEndDrag(false);
}

void Joystick::Reset() {
    touchId.reset();
    input = Vec2(0);
    if (handle) handle->SetAnchoredPosition(Vec2(0));
}

VM_DESCRIBE(FloatingJoystick, Joystick) {
    VM_FIELDS(shadowJoystick, hideAfterUpDelay);
}

void FloatingJoystick::OnEnable() {
    Joystick::OnEnable();
    ShowRing(false);
}

void FloatingJoystick::OnPointerDown(const PointerEvent& pointer) {
    // Asked here as well as in the base class, because otherwise a refused press would still show
    // the ring.
    if (!AcceptsPress()) return;
    timeToHide.reset();
    ShowRing(true);
    Joystick::OnPointerDown(pointer);
    // The ring was just centred on the finger, so the base class sees no change of the dead zone
    // and sends nothing itself.
    OnEnterDeadZoneEvent.Invoke();
}

void FloatingJoystick::PrepareForPress(Vec2 screenPoint) {
    background->GetObject()->SetPosition(Vec3(screenPoint, 0));
}

void FloatingJoystick::Update() {
    if (!timeToHide) return;
    *timeToHide -= Time::Delta();
    if (*timeToHide >= 0) return;
    timeToHide.reset();
    ShowRing(false);
}

void FloatingJoystick::ShowRing(bool isShown) const {
    background->GetObject()->SetActive(isShown);
    if (shadowJoystick) shadowJoystick->SetActive(!isShown);
}

}  // namespace vm
