#include "engine/animation/Tween.h"

#include "core/ProcessState.h"
#include "engine/scene/GameObject.h"

namespace vm {

VM_ENUM(LoopType, Restart, Yoyo);

/// A running tween. Ending it cuts its handles.
struct TweenState : Object {
    void Advance(float seconds) {
        Elapsed += seconds;
        if (Elapsed < Delay) return;
        const double passes = Seconds > 0 ? (Elapsed - Delay) / Seconds : 0;
        if (Seconds <= 0 || (Passes != Tween::kForever && passes >= Passes)) return Complete();
        const auto progress = static_cast<float>(passes - std::floor(passes));
        Apply(Eased(Curve, RunsBackwards(static_cast<std::int64_t>(passes)) ? 1 - progress : progress));
    }

    bool RunsBackwards(std::int64_t pass) const { return Looping == LoopType::Yoyo && pass % 2 == 1; }

    void Complete() {
        End();
        Apply(RunsBackwards(Passes - 1) ? 0 : 1);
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
    int Passes = 1;
    LoopType Looping = LoopType::Restart;
    bool IsUnscaled = false;
    bool IsPunch = false;
};

namespace {

ProcessState<std::vector<Ptr<TweenState>>> tweens;

bool BelongsTo(const TweenState& tween, const Owner& owner) {
    return tween.IsAlive() && tween.OwnerLifeline.Id() == owner.GetLifeline().Id();
}

/// Tweens a property of an object from the value that it has at the first step.
template <class T, class Between>
Tween RunFromCurrent(const Ref<GameObject>& object, T (GameObject::*get)() const, void (GameObject::*set)(T),
                     float seconds, Between between) {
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

Tween Tween::RotateBy(const Ref<GameObject>& object, Vec3 degrees, float seconds) {
    return RunFromCurrent(
        object, &GameObject::LocalRotation, &GameObject::SetLocalRotation, seconds,
        [degrees](Quat start, float progress) { return start * Euler(degrees * progress); });
}

Tween Tween::Punch(const Ref<GameObject>& object, float strength, float seconds) {
    const auto earlier = std::ranges::find_if(
        *tweens, [&](const Ptr<TweenState>& tween) { return tween->IsPunch && BelongsTo(*tween, object); });
    if (earlier != tweens->end()) Tween(*earlier).Complete();

    const auto swing = [strength](Vec3 rest, float t) {
        // The factor brings the first and highest swing to 1.
        return rest * (1 + strength * 1.7f * std::sin(2 * kPi * t) * (1 - t) * (1 - t));
    };
    const Tween punch =
        RunFromCurrent(object, &GameObject::LocalScale, &GameObject::SetLocalScale, seconds, swing);
    punch.state->IsPunch = true;
    return punch.SetEase(Ease::Linear);
}

void Tween::KillAllOf(const Owner& owner) {
    for (const Ptr<TweenState>& tween : *tweens) {
        if (BelongsTo(*tween, owner)) tween->End();
    }
}

void Tween::StepAll() {
    // By index: a callback may start more tweens, which wait for the next step.
    for (size_t index = 0, count = tweens->size(); index < count; ++index) {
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

Tween Tween::SetLoops(int passes, LoopType type) const {
    if (state) {
        state->Passes = passes == kForever ? kForever : std::max(passes, 1);
        state->Looping = type;
    }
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
    return state && state->OwnerLifeline.Get();
}

void Tween::Kill() const {
    if (state) state->End();
}

void Tween::Complete() const {
    if (IsPlaying()) state->Complete();
}

}  // namespace vm
