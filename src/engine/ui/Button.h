#pragma once

#include "engine/scene/BetterEvent.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/RectTransform.h"

namespace vm {

/// What buttons and toggles share: they dip while pressed, click, and turn grey when they cannot be used.
class Control : public UiComponent, public IPointerHandler {
public:
    bool Interactable = true;
    bool GreysOut = true;
    /// 1 for no press animation.
    float PressedScale = 0.94f;
    /// The name of a clip in sounds/ui/; empty for none.
    std::string ClickSound = "Click";

    void SetInteractable(bool isInteractable) { Interactable = isInteractable; }
    /// Its own switch and those of the groups above.
    bool IsInteractable() const;

    void OnPointerDown(const PointerEvent& pointer) override;
    void OnPointerUp(const PointerEvent& pointer) override;
    void OnPointerClick(const PointerEvent& pointer) override;

protected:
    virtual void Activate() = 0;
    /// True if the long press did something, so that lifting the finger is no click.
    virtual bool ActivateLong() { return false; }
    void OnDisable() override;

private:
    Routine AnimatePress();

    RoutineHandle animation;
    double pressedAt = 0;
    ScaleFactor dip;
    bool isHeld = false;
    bool isSpent = false;
};

/// Runs its callback list when tapped.
class Button final : public Control {
public:
    BetterEvent OnClick;
    BetterEvent OnLongClick;
    /// A click also hides the view or popup that it is in.
    bool ClosesView = false;

    /// As a tap does, unless it is not interactable.
    void Click();

private:
    void Activate() override;
    bool ActivateLong() override;
};

/// On or off. With IsRadio, a tap only turns it on, which turns off the radio toggles beside it: tabs.
class Toggle final : public Control {
public:
    bool IsRadio = false;
    Ref<GameObject> ShownWhenOn;
    Ref<GameObject> ShownWhenOff;
    BetterEvent OnTurnedOn;
    BetterEvent OnTurnedOff;
    Signal<bool> OnValueChanged;

    bool IsOn() const { return On; }
    /// Tells the listeners if it is a change.
    void SetOn(bool isOn);
    void SetOnWithoutNotify(bool isOn);

private:
    friend struct detail::Description<Toggle>;

    void OnEnable() override { SetOnWithoutNotify(On); }
    void Activate() override { SetOn(IsRadio || !On); }
    std::vector<Ref<Toggle>> Rivals() const;

    bool On = false;
};

}  // namespace vm
