// A press goes to the nearest object at or above the one touched that has a handler, and stays with it until
// the finger lifts. So does a drag. A drag that another component takes cancels the press.
#pragma once

#include "core/Signal.h"
#include "engine/scene/GameObject.h"

namespace vm {

/// One finger, or the mouse, from touching to lifting. Positions are screen pixels, y up.
struct PointerEvent {
    /// From 0.
    int Id = 0;
    Vec2 Position{0};
    /// Since the last event.
    Vec2 Delta{0};
    Vec2 StartPosition{0};
    /// On the unscaled clock.
    double StartTime = 0;
    /// The topmost object where it touched; may be none.
    Ref<GameObject> Target;
    /// It has gone further than a resting finger wanders.
    bool HasMoved = false;
    /// It ended without being lifted, or a drag took it over.
    bool IsCancelled = false;
};

/// A component that takes presses anywhere in its object's rectangle.
class IPointerHandler {
public:
    virtual ~IPointerHandler() = default;
    virtual void OnPointerDown(const PointerEvent& pointer) {}
    virtual void OnPointerUp(const PointerEvent& pointer) {}
    /// After OnPointerUp, when it was lifted over the object and not cancelled.
    virtual void OnPointerClick(const PointerEvent& pointer) {}
};

/// A component that takes drags. One that also takes the press is dragged from the first pixel.
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    /// False leaves the drag to a handler further up.
    virtual bool WantsDrag(const PointerEvent& pointer) const { return true; }
    virtual void OnBeginDrag(const PointerEvent& pointer) {}
    virtual void OnDrag(const PointerEvent& pointer) {}
    virtual void OnEndDrag(const PointerEvent& pointer) {}
    /// The mouse wheel, positive away from the user. False leaves it to a handler further up.
    virtual bool OnWheel(float notches) { return false; }
};

/// Tells of every touch, whatever it lands on. A long tap suppresses nothing.
struct TouchDetector {
    static constexpr float kLongTapSeconds = 0.4f;
    /// The shortest travel that is a swipe and no tap, as a share of a stick's reach.
    static constexpr float kSwipeLength = 0.25f;
    /// How far a resting finger may wander, in canvas units.
    static constexpr float kMoveThreshold = 10;

    static TouchDetector& Get();

    Signal<const PointerEvent&> OnPointerDown;
    /// Only once the finger has passed the threshold.
    Signal<const PointerEvent&> OnPointerMove;
    Signal<const PointerEvent&> OnPointerUp;
    Signal<const PointerEvent&> OnLongTap;
    /// The fingers that are down, the primary one first. One that lifts is still here during OnPointerUp.
    std::vector<PointerEvent> Touches;

    /// Stops every listener of that owner, whichever of the four it listens to.
    void RemoveAllOf(const Owner& owner) {
        for (auto* signal : {&OnPointerDown, &OnPointerMove, &OnPointerUp, &OnLongTap})
            signal->RemoveAllOf(owner);
    }
    int TouchCount() const { return static_cast<int>(Touches.size()); }
    bool IsPrimary(const PointerEvent& pointer) const {
        return !Touches.empty() && Touches[0].Id == pointer.Id;
    }
};

}  // namespace vm
