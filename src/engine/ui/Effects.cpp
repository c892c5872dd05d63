/*
 * Plays each effect as a routine that turns elapsed time into a pose from 0 to 1, which the
 * subclass applies as scale, rotation, opacity or offset. Play restarts from the beginning, and
 * both a natural end and Stop finish on Pose(1), the resting state.
 */
#include "engine/ui/Effects.h"

#include "core/Describe.h"
#include "engine/animation/Easing.h"
#include "engine/ui/Canvas.h"

namespace vm {

VM_DESCRIBE(UiEffect, Component) {
    VM_FIELDS(Duration, Delay, PlayOnEnable, Loops, OnFinished);
    VM_ACTIONS(Play, Stop);
}
VM_DESCRIBE(PunchEffect, UiEffect) {
    VM_FIELDS(Strength);
}
VM_DESCRIBE(PopEffect, UiEffect) {}
VM_DESCRIBE(PulseEffect, UiEffect) {
    VM_FIELDS(Strength);
}
VM_DESCRIBE(SpinEffect, UiEffect) {}
VM_DESCRIBE(FadeEffect, UiEffect) {
    VM_FIELDS(From, To);
}
VM_DESCRIBE(SlideEffect, UiEffect) {
    VM_FIELDS(From);
}

void UiEffect::OnEnable() {
    if (PlayOnEnable) Play();
}

void UiEffect::Play() {
    if (!IsActiveAndEnabled()) return;
    playing.Stop();
    playing = StartRoutine(Run());
}

void UiEffect::Stop() {
    playing.Stop();
    // Only a run that was cut short is still posed. Without the flag, stopping a fade that never
    // played would jump its opacity to To.
    if (std::exchange(isPosed, false)) Pose(1);
}

Routine UiEffect::Run() {
    isPosed = true;
    // Time starts below zero, so pose 0 holds through the Delay. Loops wrap: 1.65 s into a
    // Duration of 1.1 gives 0.5. A Duration of 0 ends at once, even with Loops.
    for (float elapsed = -Delay; Duration > 0 && (Loops || elapsed < Duration);
         elapsed += Time::UnscaledDelta()) {
        Pose(std::fmod(std::max(elapsed, 0.f) / Duration, 1.f));
        co_await NextFrame();
    }
    isPosed = false;
    Pose(1);
    OnFinished.Invoke();
}

void PunchEffect::Pose(float time) {
    // With a Strength of 0.25 it peaks near 1.24 at a quarter of the time and dips to about 0.92
    // at three quarters.
    SetScaleFactor(1 + Strength * std::sin(2 * kPi * time) * (1 - time) * 1.3f);
}

void PopEffect::Pose(float time) {
    SetScaleFactor(time < 1 ? Eased(Ease::OutBack, time) : 1);
}

PulseEffect::PulseEffect() {
    Duration = 1.1f;
    PlayOnEnable = Loops = true;
}

void PulseEffect::Pose(float time) {
    SetScaleFactor(1 + Strength * (1 - std::cos(2 * kPi * time)) / 2);
}

SpinEffect::SpinEffect() {
    Duration = 1;
    PlayOnEnable = Loops = true;
}

void SpinEffect::Pose(float time) {
    GetObject()->SetLocalRotation(Euler({0, 0, -360 * time}));
}

void FadeEffect::Pose(float time) {
    GetObject()->GetOrAddComponent<CanvasGroup>()->Alpha = Lerp(From, To, time);
}

void SlideEffect::Pose(float time) {
    RectTransform::Of(GetObject())->SetOffset(From * (1 - Eased(Ease::OutCubic, time)));
}

}  // namespace vm
