/*
 * Reads touches and axes once a frame and turns them into signals. The swipe detector gathers a
 * finger's recent positions while it is down and judges them once it has lifted. The device driver
 * remembers only whether an aim is under way, so that it can tell when aiming starts and stops.
 */
#include "game/match/control/InputDevices.h"

#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace vm {

VM_DESCRIBE(SwipeDetector, PCGBehaviour) {
    VM_FIELDS(SwipeTime, SwipeDistance);
    VM_ACTIONS(SetSwipeDistance, SetSwipeTime);
}

void SwipeDetector::Update() {
    const Touch* touch = TrackedTouch();
    if (!touch || !touch->IsDown()) return EvaluateWindow();

    if (touch->Phase == TouchPhase::Began) {
        touchWindow.clear();
        touchedObject = Ui::HitTest(touch->Position);
    }
    touchWindow.push_back({touch->Position, Time::Real()});
    DropOldSamples();
}

const Touch* SwipeDetector::TrackedTouch() {
    const std::vector<Touch>& touches = Input::Touches();
    if (touches.empty()) return nullptr;
    if (!fingerId) fingerId = touches.front().FingerId;
    const auto found = std::ranges::find(touches, *fingerId, &Touch::FingerId);
    return found == touches.end() ? &touches.front() : &*found;
}

void SwipeDetector::DropOldSamples() {
    while (touchWindow.size() > 1 && Time::Real() - touchWindow.front().Time > SwipeTime) {
        touchWindow.pop_front();
    }
}

void SwipeDetector::EvaluateWindow() {
    if (touchWindow.empty()) return;
    // This is the net travel, so a finger that circles back makes no swipe. From (100, 100) to
    // (140, 130) it is (40, 30), which is 50 long and just meets the default distance.
    const Swipe swipe{touchedObject, touchWindow.back().Position - touchWindow.front().Position};
    // Emptied before the signal, so later frames without a touch do not report the same swipe
    // again.
    touchWindow.clear();
    if (glm::length(swipe.RawDirection) >= SwipeDistance) OnSwipeAction.Invoke(swipe);
}

void DeviceInputDriver::Update() {
    const Vec2 movement(Input::GetAxis("Horizontal"), Input::GetAxis("Vertical"));
    Vec2 aim(Input::GetAxis("Ability Horizontal"), Input::GetAxis("Ability Vertical"));
    // Two keys together must not aim beyond the ability's range.
    aim /= std::max(glm::length(aim), 1.f);

    Moved.Invoke(movement);
    const bool aims = aim != Vec2(0);
    // Sent only on a change, and before AbilityAimed, so listeners hear of the start before the
    // first aim.
    if (std::exchange(aimingAbility, aims) != aims) (aims ? AbilityAimStarted : AbilityAimCancelled).Invoke();
    if (aims) AbilityAimed.Invoke(aim);

    if (Input::GetButtonDown("Ability")) AbilityUsed.Invoke(aims ? std::optional(aim) : std::nullopt);
    if (Input::GetButtonDown("Potion")) PotionUsed.Invoke();
    if (Input::GetButtonDown("Dodge")) Dodged.Invoke(movement);
}

}  // namespace vm
