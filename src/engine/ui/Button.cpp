/*
 * Turns pointer events into a press animation, a click or a long press for buttons and toggles. A
 * press sets isHeld and starts one routine, which both dips the scale and watches for the long
 * press; isSpent then tells the click that follows whether anything is left to do. What a click
 * means is left to Activate: a button runs its callbacks, a toggle changes its own state and that
 * of its radio siblings.
 */
#include "engine/ui/Button.h"

#include "core/Describe.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/View.h"

namespace vm {

VM_DESCRIBE(Control, UiComponent) {
    VM_FIELDS(Interactable, GreysOut, PressedScale, ClickSound);
    VM_ACTIONS(SetInteractable);
}
VM_DESCRIBE(Button, Control) {
    VM_FIELDS(OnClick, OnLongClick, ClosesView);
    VM_ACTIONS(Click);
}
VM_DESCRIBE(Toggle, Control) {
    VM_FIELDS(On, IsRadio, ShownWhenOn, ShownWhenOff, OnTurnedOn, OnTurnedOff);
    VM_ACTIONS(SetOn, SetOnWithoutNotify);
}

bool Control::IsInteractable() const {
    return Interactable && CanvasGroup::AllowInteraction(GetObject());
}

void Control::OnPointerDown(const PointerEvent&) {
    // A press that begins while the control is unusable is spent at once, so becoming usable
    // before the finger lifts yields no click.
    isSpent = !IsInteractable();
    if (isSpent) return;
    isHeld = true;
    pressedAt = Time::Unscaled();
    if (!animation) animation = StartRoutine(AnimatePress());
}

void Control::OnPointerUp(const PointerEvent&) {
    isHeld = false;
}

void Control::OnPointerClick(const PointerEvent&) {
    if (isSpent || !IsInteractable()) return;
    if (!ClickSound.empty()) Audio::PlayNamed("ui", ClickSound);
    Activate();
}

void Control::OnDisable() {
    isHeld = false;
    animation.Stop();
    dip.Set(*GetObject(), 1);
}

Routine Control::AnimatePress() {
    constexpr float kDipSeconds = 0.06f;
    while (isHeld || dip.Get() != 1) {
        // The speed follows the depth of the dip: 0.94 moves 0.06 in 0.06 s, so 0.016 in a 16 ms
        // frame. A PressedScale of 1 gives a step of 0, but the loop still runs while held and
        // times the long press.
        const float step = std::abs(1 - PressedScale) * Time::UnscaledDelta() / kDipSeconds;
        dip.Set(*GetObject(), MoveTowards(dip.Get(), isHeld ? PressedScale : 1, step));
        const bool isLong = Time::Unscaled() - pressedAt >= TouchDetector::kLongTapSeconds;
        if (isHeld && isLong && !isSpent) isSpent = ActivateLong();
        co_await NextFrame();
    }
}

void Button::Click() {
    if (IsInteractable()) Activate();
}

void Button::Activate() {
    const Ref<View> view = ClosesView ? GetComponentInParent<View>() : nullptr;
    // Hiding comes first, so that a listener may show the view again.
    if (view) view->Hide();
    OnClick.Invoke();
}

bool Button::ActivateLong() {
    if (OnLongClick.IsEmpty() || !IsInteractable()) return false;
    OnLongClick.Invoke();
    return true;
}

std::vector<Ref<Toggle>> Toggle::Rivals() const {
    std::vector<Ref<Toggle>> rivals;
    const Ref<GameObject> parent = GetObject()->Parent();
    if (!IsRadio || !parent) return rivals;
    for (const Ptr<GameObject>& sibling : parent->ChildList()) {
        const Ref<Toggle> toggle = sibling->GetComponent<Toggle>();
        if (toggle && toggle->IsRadio && toggle.Get() != this) rivals.push_back(toggle);
    }
    return rivals;
}

void Toggle::SetOn(bool isOn) {
    if (isOn == On) return;
    if (isOn) {
        // Rivals go through SetOn first, so that those that were on tell their listeners; the
        // silent pass in SetOnWithoutNotify would not.
        for (const Ref<Toggle>& rival : Rivals()) rival->SetOn(false);
    }
    SetOnWithoutNotify(isOn);
    (isOn ? OnTurnedOn : OnTurnedOff).Invoke();
    OnValueChanged.Invoke(isOn);
}

void Toggle::SetOnWithoutNotify(bool isOn) {
    On = isOn;
    if (ShownWhenOn) ShownWhenOn->SetActive(isOn);
    if (ShownWhenOff) ShownWhenOff->SetActive(!isOn);
    if (!isOn) return;
    for (const Ref<Toggle>& rival : Rivals()) rival->SetOnWithoutNotify(false);
}

}  // namespace vm
