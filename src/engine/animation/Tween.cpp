/*
 * Moves values over time. Starting a tween appends a state to one process-wide list, and each step
 * walks that list in order, adds the frame's delta to a state's elapsed time and hands eased
 * progress to its callback. Killing, completing, losing the owner or throwing only cuts the
 * state's lifeline; the end of the step erases it. Setters on a handle write into the state that
 * the list holds, so they can be chained after the start.
 */
#include "engine/animation/Tween.h"

#include "core/ProcessState.h"
#include "engine/scene/GameObject.h"

namespace vm {

/// A running tween. Ending it cuts its handles.
struct TweenState : Object {
    void Advance(float seconds) {
        Elapsed += seconds;
        if (Elapsed < Delay) return;
        // A duration of zero or less is finished as soon as the delay is over. With a delay of 0.5
        // and a duration of 2, an elapsed time of 1.5 gives (1.5 - 0.5) / 2 = 0.5.
        const double progress = Seconds > 0 ? (Elapsed - Delay) / Seconds : 1;
        if (progress >= 1) return Complete();
        Apply(Eased(Curve, static_cast<float>(progress)));
    }

    void Complete() {
        // Ends first, so a callback that kills or completes this tween again finds it over. Apply
        // then gets exactly 1, without the curve.
        End();
        Apply(1);
        Completed();
    }

    void End() { CutLifeline(); }

    Lifeline OwnerLifeline;
    Callback<void(float)> Apply;
    Action Completed;
    float Seconds = 0;
    float Delay = 0;
    double Elapsed = 0;
    Ease Curve = Ease::OutQuad;
    bool IsUnscaled = false;
};

namespace {

ProcessState<std::vector<Ptr<TweenState>>> tweens;

bool BelongsTo(const TweenState& tween, const Owner& owner) {
    // Ended tweens stay in the list until the step is over, so they have to be ruled out here.
    return tween.IsAlive() && tween.OwnerLifeline.Id() == owner.GetLifeline().Id();
}

/// Tweens a property of an object from the value that it has at the first step.
template <class T, class Between>
Tween RunFromCurrent(const Ref<GameObject>& object, T (GameObject::*get)() const, void (GameObject::*set)(T),
                     float seconds, Between between) {
    // The lambda keeps the start value between calls. It is read in the first call, so a delayed
    // tween sees where the object is by then.
    return Tween::Run(object, seconds, {object, [=, start = std::optional<T>()](float progress) mutable {
                                            if (!start) start = ((*object).*get)();
                                            ((*object).*set)(between(*start, progress));
                                        }});
}

auto Towards(Vec3 end) {
    return [end](Vec3 start, float progress) { return glm::mix(start, end, progress); };
}

}  // namespace

Tween Tween::Run(const Owner& owner, float seconds, Callback<void(float)> apply) {
    const Ptr<TweenState> tween = New<TweenState>();
    tween->OwnerLifeline = owner.GetLifeline();
    tween->Seconds = seconds;
    tween->Apply = std::move(apply);
    tweens->push_back(tween);
    return Tween(tween);
}

Tween Tween::Move(const Ref<GameObject>& object, Vec3 position, float seconds) {
    return RunFromCurrent(object, &GameObject::Position, &GameObject::SetPosition, seconds,
                          Towards(position));
}

Tween Tween::LocalMove(const Ref<GameObject>& object, Vec3 localPosition, float seconds) {
    return RunFromCurrent(object, &GameObject::LocalPosition, &GameObject::SetLocalPosition, seconds,
                          Towards(localPosition));
}

Tween Tween::Scale(const Ref<GameObject>& object, Vec3 localScale, float seconds) {
    return RunFromCurrent(object, &GameObject::LocalScale, &GameObject::SetLocalScale, seconds,
                          Towards(localScale));
}

void Tween::KillAllOf(const Owner& owner) {
    for (const Ptr<TweenState>& tween : *tweens) {
        // Only ends the tween and leaves the list alone, so a tween's callback may call this
        // during a step.
        if (BelongsTo(*tween, owner)) tween->End();
    }
}

void Tween::StepAll() {
    // By index: a callback may start more tweens, which wait for the next step.
    for (size_t index = 0, count = tweens->size(); index < count; ++index) {
        // The reference is to the state, not to the list's slot, so it holds when a callback
        // starts a tween and the vector reallocates.
        TweenState& tween = *(*tweens)[index];
        if (!tween.IsAlive()) continue;
        try {
            if (!tween.OwnerLifeline.Get()) {
                tween.End();
            } else {
                tween.Advance(tween.IsUnscaled ? Time::UnscaledDelta() : Time::Delta());
            }
        } catch (const std::exception& failure) {
            Log::Error("A tween failed: {}", failure.what());
            // Ending it keeps the same failure from coming back each frame. If the completion
            // action threw, the tween has ended already.
            if (tween.IsAlive()) tween.End();
        }
    }
    std::erase_if(*tweens, [](const Ptr<TweenState>& tween) { return !tween->IsAlive(); });
}

Tween Tween::SetEase(Ease ease) const {
    if (state) state->Curve = ease;
    return *this;
}

Tween Tween::SetDelay(float seconds) const {
    if (state) state->Delay = seconds;
    return *this;
}

Tween Tween::SetUnscaled(bool isUnscaled) const {
    if (state) state->IsUnscaled = isUnscaled;
    return *this;
}

Tween Tween::OnComplete(Action action) const {
    if (state) state->Completed = std::move(action);
    return *this;
}

bool Tween::IsPlaying() const {
    // An owner that is gone counts at once, even before the next step ends the tween, so Complete
    // does nothing then.
    return state && state->OwnerLifeline.Get();
}

void Tween::Kill() const {
    if (state) state->End();
}

void Tween::Complete() const {
    if (IsPlaying()) state->Complete();
}

}  // namespace vm
