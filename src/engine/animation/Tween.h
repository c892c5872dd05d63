//   Tween::Scale(icon, Vec3(1), 0.3f).SetEase(Ease::OutBack).OnComplete({this, &Screen::Settle});
//   fade = Tween::To(this, alpha, 0.f, 0.2f, [this](float value) { SetAlpha(value); }).SetUnscaled();
//
// - A tween first moves in the next tween step, never inside the call, also when its duration is zero.
// - It ends with its owner, without completing; it runs on while the owner is merely inactive.
// - Tweens step in the order they were started, so of two on one value the later wins.
#pragma once

#include "core/Callback.h"
#include "core/Math.h"
#include "engine/animation/Easing.h"

namespace vm {

class GameObject;
struct TweenState;

/// A value that changes over time. The handle is safe to use after the tween has ended, and dropping it lets
/// the tween run on.
class Tween {
public:
    Tween() = default;

    /// Calls `apply` with the eased progress, from 0 to 1.
    static Tween Run(const Owner& owner, float seconds, Callback<void(float)> apply);
    /// Calls `set` with a float, a vector or a colour on the way between the two.
    template <class T, class Setter>
    static Tween To(const Owner& owner, T from, T to, float seconds, Setter set) {
        return Run(owner, seconds, {owner, [=](float progress) { set(Mix(from, to, progress)); }});
    }

    // These belong to the object, and start from where it is when their delay is over.
    static Tween Move(const Ref<GameObject>& object, Vec3 position, float seconds);
    static Tween LocalMove(const Ref<GameObject>& object, Vec3 localPosition, float seconds);
    static Tween Scale(const Ref<GameObject>& object, Vec3 localScale, float seconds);

    static void KillAllOf(const Owner& owner);
    /// Only the frame loop calls it.
    static void StepAll();

    /// OutQuad by default.
    Tween SetEase(Ease ease) const;
    Tween SetDelay(float seconds) const;
    /// Ignores the time scale.
    Tween SetUnscaled(bool isUnscaled = true) const;
    Tween OnComplete(Action action) const;

    bool IsPlaying() const;
    /// Stops where it is, without completing.
    void Kill() const;
    /// Jumps to the end and completes, inside the call.
    void Complete() const;

private:
    explicit Tween(Ref<TweenState> state) : state(std::move(state)) {}

    /// Unlike Lerp it does not clamp, so that eases can overshoot.
    template <class T>
    static T Mix(T from, T to, float progress) {
        return from * (1 - progress) + to * progress;
    }
    static Color Mix(Color from, Color to, float progress) { return Lerp(from, to, progress); }

    Ref<TweenState> state;
};

}  // namespace vm
