/*
 * Lets content react when objects are enabled, disabled or created, by running event lists,
 * showing other objects, laying out again or playing sounds. The components work independently and
 * keep their state in their own fields. Several act over time: some poll in Update, others wait in
 * a routine or a delayed action.
 */
#include "game/foundation/ui/ActivationBehaviours.h"

#include "engine/scene/Scenes.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/GameOperationsDirector.h"

namespace vm {

VM_DESCRIBE(BetterEventInvoker, PCGBehaviour) {
    VM_FIELDS(OnInvokeEvent);
    VM_ACTIONS(Invoke);
}

VM_DESCRIBE(LifecycleEventInvoker, Component) {
    VM_FIELDS(OnStartEvent, OnEnableEvent, OnDisableEvent, OnDestroyEvent);
    VM_ACTIONS(Destroy);
}

VM_DESCRIBE(SetActiveEventHandler, Component) {
    VM_FIELDS(OnEnableActions, OnDisableActions, DisableDelayTime);
}

void SetActiveEventHandler::OnEnable() {
    if (okToDoActions) OnEnableActions.Invoke();
}

void SetActiveEventHandler::OnDisable() {
    if (!okToDoActions) {  // The delay is over, or was cut short.
        okToDoActions = true;
        return;
    }
    // It cannot stay when it is destroyed, or goes with an object above it.
    const bool lingers = DisableDelayTime > 0 && !GetObject()->IsActiveSelf();
    if (lingers) {
        // Cleared before the object is switched on again, so the OnEnable that this causes does
        // not run the enable actions. The flag is set again by the next OnDisable, whether it
        // comes from Linger or from someone switching the object off during the wait.
        okToDoActions = false;
        GetObject()->SetActive(true);
    }
    OnDisableActions.Invoke();
    if (lingers) StartRoutine(Linger());
}

Routine SetActiveEventHandler::Linger() {
    co_await Seconds(DisableDelayTime);
    GetObject()->SetActive(false);
}

VM_DESCRIBE(DelayedShowUIController, PCGBehaviour) {
    VM_FIELDS(ActiveAfterDelayObjects, DelayTimeSeconds, OnTrigger);
}

void DelayedShowUIController::OnEnable() {
    triggerTime.reset();
    hasTriggered = false;
    SetObjectsActive(false);
}

void DelayedShowUIController::Update() {
    if (!triggerTime) {
        // The delay counts from the first frame, not from OnEnable. With a delay of 2 and a first
        // frame at 10, a frame at exactly 12 still waits and the next one shows the objects.
        triggerTime = Time::Now() + DelayTimeSeconds;
        SetObjectsActive(false);
    } else if (!hasTriggered && Time::Now() > *triggerTime) {
        hasTriggered = true;
        // The list runs while the objects are still hidden.
        OnTrigger.Invoke();
        SetObjectsActive(true);
    }
}

void DelayedShowUIController::SetObjectsActive(bool isActive) {
    for (const Ref<GameObject>& object : ActiveAfterDelayObjects) object->SetActive(isActive);
}

VM_DESCRIBE(RelayoutOnDelayController, PCGBehaviour) {
    VM_FIELDS(DelaySeconds, RelayoutRecTransforms);
}

void RelayoutOnDelayController::OnCreate() {
    GameOperationsDirector::inst->DelayedAction(GetObject(), DelaySeconds,
                                                {this, &RelayoutOnDelayController::Relayout});
}

void RelayoutOnDelayController::Relayout() {
    for (const Ref<RectTransform>& rect : RelayoutRecTransforms) rect->RebuildLayout();
}

VM_DESCRIBE(CanvasEnabler, Component) {}

void CanvasEnabler::OnEnable() {
    canvasToTrack = GetComponent<Canvas>();
}

void CanvasEnabler::Update() {
    // Looks at the children's own switches, since the canvas may be off itself. An object without
    // children also turns it off.
    canvasToTrack->SetEnabled(std::ranges::any_of(GetObject()->ChildList(), &GameObject::IsActiveSelf));
}

VM_DESCRIBE(CanvasHunter, Component) {
    VM_FIELDS(canvasName);
}

void CanvasHunter::OnCreate() {
    if (canvasName.empty()) return;
    const Ref<GameObject> canvas = Scenes::Find(canvasName);
    // Looked up once, at creation. If the named object is not found or has no child, enabling and
    // disabling do nothing.
    if (canvas && canvas->ChildCount() > 0) canvasRef = canvas->Child(0);
}

void CanvasHunter::OnEnable() {
    if (canvasRef) canvasRef->SetActive(true);
}

void CanvasHunter::OnDisable() {
    if (canvasRef) canvasRef->SetActive(false);
}

VM_DESCRIBE(UISoundPlayer, Component) {
    VM_REQUIRED(SoundName);
    VM_FIELDS(PlayWhenEnabled, PlayOnce, StopAllOtherSound, SoundDatabaseName, OutputAudioMixerGroup);
    VM_ACTIONS(Play, Stop);
}

void UISoundPlayer::OnEnable() {
    // PlayOnce limits only this automatic start; a direct call of Play neither checks nor sets the
    // flag.
    if (!PlayWhenEnabled || (played && PlayOnce)) return;
    played = true;
    Play();
}

void UISoundPlayer::Play() {
    // Must come before the new sound starts, or it would be stopped as well.
    if (StopAllOtherSound) Audio::StopAllNamed();
    controller = Audio::PlayNamed(SoundDatabaseName, SoundName);
    if (OutputAudioMixerGroup) controller.SetGroup(OutputAudioMixerGroup);
}

}  // namespace vm
