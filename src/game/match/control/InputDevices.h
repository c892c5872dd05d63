#pragma once

#include <deque>

#include "game/foundation/PCGBehaviour.h"

namespace vm {

struct Touch;

/// A finger that was moving fast as it lifted.
struct Swipe {
    /// The topmost UI object where it touched down. May be none.
    Ref<GameObject> Target;
    /// The last stretch of its way, in screen pixels.
    Vec2 RawDirection{0};
};

/// Watches one finger for swipes, whatever it lands on.
class SwipeDetector : public PCGBehaviour {
public:
    /// A swipe covers `SwipeDistance` screen pixels in its last `SwipeTime` seconds.
    float SwipeTime = 0.3f;
    float SwipeDistance = 50;
    Signal<const Swipe&> OnSwipeAction;

    void SetSwipeDistance(float pixels) { SwipeDistance = pixels; }
    void SetSwipeTime(float seconds) { SwipeTime = seconds; }

private:
    /// Where the finger was, on the real clock.
    struct Sample {
        Vec2 Position;
        double Time;
    };

    void Update() override;

    const Touch* TrackedTouch();
    void DropOldSamples();
    void EvaluateWindow();

    std::deque<Sample> touchWindow;
    std::optional<int> fingerId;
    Ref<GameObject> touchedObject;
};

/// Turns the named axes and buttons of keyboard and controller into events.
class DeviceInputDriver {
public:
    /// Every frame.
    Signal<Vec2> Moved;
    Signal<> AbilityAimStarted;
    Signal<Vec2> AbilityAimed;
    Signal<> AbilityAimCancelled;
    /// With the aim, if there is one.
    Signal<std::optional<Vec2>> AbilityUsed;
    Signal<> PotionUsed;
    /// With the movement axes.
    Signal<Vec2> Dodged;

    /// Once a frame.
    void Update();

private:
    bool aimingAbility = false;
};

}  // namespace vm
