/*
 * Lets components react while the tutorial is at a chosen step. TutorialListener compares the
 * current step on enable, and each update after that, with its own step; it schedules
 * HandleActivated for the next frame on entry and calls HandleDeactivated on exit. The activation
 * number changes on entry and on exit, so a delayed call can tell whether the visit it was
 * scheduled for is over.
 */
#include "game/menu/tutorial/TutorialListener.h"

#include "engine/ui/Label.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/localization/LocalizationUtilities.h"

namespace vm {

using TutorialStep = TutorialStateManager::TutorialStep;

VM_DESCRIBE(TutorialListener, PCGBehaviour) {
    VM_FIELDS(ActivationTutorialStep);
}

void TutorialListener::OnEnable() {
    EventManager::StartListening(TutorialStateManager::EVENT_TUTORIAL_STATE_UPDATE,
                                 {this, &TutorialListener::HandleStepEvent});
    // A listener enabled in the middle of its step has missed the update that began it, so it asks
    // for the step here.
    if (TutorialStateManager::inst) HandleStep(TutorialStateManager::inst->GetCurrentPriorityStep());
}

void TutorialListener::OnDisable() {
    // Leaves the step as well when the object is disabled during it, so that HandleDeactivated
    // still runs.
    Deactivate();
    EventManager::StopListening(TutorialStateManager::EVENT_TUTORIAL_STATE_UPDATE,
                                {this, &TutorialListener::HandleStepEvent});
}

void TutorialListener::HandleStepEvent(const EventData& data) {
    HandleStep(static_cast<TutorialStep>(data.GetValue().AsInt()));
}

void TutorialListener::HandleStep(TutorialStep step) {
    if (step != ActivationTutorialStep) return Deactivate();
    // A repeated update for the same step neither restarts the activation nor schedules a second
    // call.
    if (activated) return;
    activated = true;
    // If entering makes this 1, leaving makes it 2 and entering again 3. The callback of the first
    // entry still holds 1 and does nothing, although activated is true again.
    const int current = ++activation;
    // A step that goes again before the next frame never shows.
    GameOperationsDirector::inst->DelaySingleFrame({this,
                                                    [this, current] {
                                                        if (activated && activation == current)
                                                            HandleActivated();
                                                    }},
                                                   GetObject());
}

void TutorialListener::Deactivate() {
    if (!std::exchange(activated, false)) return;
    ++activation;
    // This can run without a HandleActivated before it, when the step goes within the frame, so
    // overrides must cope with that.
    HandleDeactivated();
}

VM_DESCRIBE(TutorialInvokerUIController, TutorialListener) {
    VM_FIELDS(OnStepActivated, OnStepDeactivated, OnStepActivatedUE, OnStepDeactivatedUE, Delay);
}

void TutorialInvokerUIController::HandleActivated() {
    if (Delay <= 0) return Invoke();
    const int current = Activation();
    // Dropped when the step has gone meanwhile, so a highlight cannot outlive its step.
    GameOperationsDirector::inst->DelayedAction(GetObject(), Delay,
                                                {this, [this, current] {
                                                     if (IsActivated() && Activation() == current) Invoke();
                                                 }});
}

void TutorialInvokerUIController::Invoke() {
    OnStepActivated.Invoke();
    OnStepActivatedUE.Invoke();
}

void TutorialInvokerUIController::HandleDeactivated() {
    OnStepDeactivated.Invoke();
    OnStepDeactivatedUE.Invoke();
}

VM_DESCRIBE(TutorialTextSetterUIController, TutorialListener) {
    VM_FIELDS(TargetText, LocString);
}

void TutorialTextSetterUIController::HandleActivated() {
    if (TargetText) TargetText->SetText(LocalizationUtilities::TryGetTranslation(LocString));
}

VM_DESCRIBE(TutorialStateSetter, PCGBehaviour) {
    VM_ACTIONS(SetStepComplete);
}

void TutorialStateSetter::SetStepComplete(TutorialStep step) {
    if (TutorialStateManager::inst) TutorialStateManager::inst->SetStepComplete(step);
}

}  // namespace vm
