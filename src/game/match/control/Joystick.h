// A stick follows one finger at a time, from its press until it lifts or the press is cancelled.
#pragma once

#include "engine/ui/Pointer.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class RectTransform;

/// The axes that a stick keeps.
enum class AxisOptions { Both, Horizontal, Vertical };

/// An on-screen stick: a ring, and a knob that the finger pulls away from its centre.
class Joystick : public PCGBehaviour, public IPointerHandler, public IDragHandler {
public:
    /// A short press that did not travel. OnEndDrag follows it.
    Action OnTap;
    Action OnBeginDrag;
    /// After a release the stick still has its last direction during this call; after a cancel it has none.
    Callback<void(bool tapDetected)> OnEndDrag;

    BetterEvent OnDownEvent;
    BetterEvent OnUpEvent;
    BetterEvent OnLeaveDeadZoneEvent;
    BetterEvent OnEnterDeadZoneEvent;
    BetterEvent OnTapEvent;
    BetterEvent OnHoldStartEvent;
    BetterEvent OnHoldEndEvent;
    /// Despite its name: after a release outside the dead zone, and after a cancel.
    BetterEvent OnReleaseInDeadZoneEvent;
    /// Despite its name: after a release inside the dead zone that was no tap.
    BetterEvent OnReleaseOutDeadZoneEvent;

    /// The knob's travel, as a share of the ring's radius.
    float handleRange = 1;
    /// Up to this share of the travel, the input is zero.
    float deadZone = 0;
    AxisOptions axisOptions = AxisOptions::Both;
    /// The axis reads -1, 0 or 1.
    bool snapX = false;
    bool snapY = false;
    Ref<RectTransform> background;
    Ref<RectTransform> handle;

    float Horizontal() const;
    float Vertical() const;
    Vec2 Direction() const { return {Horizontal(), Vertical()}; }
    bool InDeadZone() const;
    /// How far the finger goes for a full input, in screen pixels.
    Vec2 Reach() const;

    /// A locked stick refuses new presses.
    void SetPositionLocked(bool locked) { isLocked = locked; }
    void SetIsHolding(bool holding);

protected:
    void OnEnable() override;
    /// Before a press is first measured against the ring.
    virtual void PrepareForPress(Vec2 screenPoint) {}
    void OnPointerDown(const PointerEvent& pointer) override;
    /// As a press ends, in whichever way.
    virtual void OnLetGo() {}

    bool AcceptsPress() const { return isUsable && !touchId && !isLocked; }

private:
    void OnDisable() override { Cancel(); }
    void OnApplicationPause(bool) override { Cancel(); }
    void OnDrag(const PointerEvent& pointer) override;
    void OnPointerUp(const PointerEvent& pointer) override;

    void HandleInput(Vec2 pull);
    Vec2 Radius() const;
    float DegreesFromUp() const;
    void Cancel();
    void Reset();

    /// At most 1 long.
    Vec2 input{0};
    bool inDeadZone = true;
    std::optional<int> touchId;
    double beginDragTime = 0;
    float longestDistance = 0;
    bool isUsable = false;
    bool isLocked = false;
    bool isHolding = false;
};

/// A stick whose ring stays where it was authored.
class FixedJoystick : public Joystick {};

/// A stick whose ring appears under the finger, wherever in its rectangle that lands.
class FloatingJoystick : public Joystick {
public:
    /// Shown while the ring is hidden. May be none.
    Ref<GameObject> shadowJoystick;
    float hideAfterUpDelay = 0.5f;

private:
    void OnEnable() override;
    void Update() override;
    void PrepareForPress(Vec2 screenPoint) override;
    void OnPointerDown(const PointerEvent& pointer) override;
    void OnLetGo() override { timeToHide = hideAfterUpDelay; }

    void ShowRing(bool isShown) const;

    std::optional<float> timeToHide;
};

}  // namespace vm
