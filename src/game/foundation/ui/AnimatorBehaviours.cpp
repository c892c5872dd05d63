/*
 * Connects animators to code in both directions: one component polls for a state and calls back,
 * one sets bool parameters, and one logs the states passed through. They share no data.
 */
#include "game/foundation/ui/AnimatorBehaviours.h"

#include "engine/animation/Animator.h"

namespace vm {

VM_DESCRIBE(AnimatorStateEventInvoker, PCGBehaviour) {
    VM_FIELDS(animator, stateName);
}

void AnimatorStateEventInvoker::OnDisable() {
    isInvoked = false;
    // The owner must call Initialize again after every disabling, or the next activation reports
    // nothing.
    onStateCallback = nullptr;
}

void AnimatorStateEventInvoker::Update() {
    if (isInvoked || !animator || !onStateCallback || animator->CurrentStateName() != stateName) return;
    // Set before the call, because the callback may disable this component. OnDisable then clears
    // the flag, and setting it afterwards would block the next activation.
    isInvoked = true;
    onStateCallback(GetObject());
}

VM_DESCRIBE(AnimatorEventHelper, Component) {
    VM_REQUIRED(animator);
    VM_ACTIONS(SetBoolTrue, SetBoolFalse);
}

void AnimatorEventHelper::SetBoolTrue(const std::string& parameter) {
    animator->SetBool(parameter, true);
}

void AnimatorEventHelper::SetBoolFalse(const std::string& parameter) {
    animator->SetBool(parameter, false);
}

VM_DESCRIBE(AnimatorStateLogger, AnimatorStateBehaviour) {
    VM_FIELDS(message, logOnEnter, logOnExit, logOnUpdate);
}

void AnimatorStateLogger::OnStateEnter(Animator& animator) const {
    if (logOnEnter) LogState("OnEnter", animator);
}

void AnimatorStateLogger::OnStateUpdate(Animator& animator) const {
    if (logOnUpdate) LogState("OnUpdate", animator);
}

void AnimatorStateLogger::OnStateExit(Animator& animator) const {
    if (logOnExit) LogState("OnExit", animator);
}

void AnimatorStateLogger::LogState(std::string_view moment, const Animator& animator) const {
    // The layer is fixed text in the message, not a value read from the animator.
    Log::Info("[{}][{}] Animator: {}, Current: {}, Next: {}, N-Time: {}, layer: 0", message, moment,
              animator.Name(), animator.CurrentStateName(), animator.NextStateName(),
              animator.NormalizedTime());
}

}  // namespace vm
