/*
 * Shows a number as a stretched rectangle, an image fill and a label, each skipped when it is not
 * set. SetProgress goes through SetValue, which either starts a tween or sets the value at once;
 * both end in Show, which stores the value, redraws and then signals. SetMin and SetMax redraw
 * without a signal.
 */
#include "engine/ui/ProgressBar.h"

#include "core/Describe.h"
#include "engine/ui/Label.h"

namespace vm {

VM_DESCRIBE(ProgressBar, UiComponent) {
    VM_FIELDS(Fill, FillImage, ValueLabel, ValueFormat, Duration, Min, Max, Value);
    VM_ACTIONS(SetMin, SetMax, SetValue, SetValueInstantly, SetProgress);
}

float ProgressBar::GetValue() const {
    return std::clamp(Value, Min, std::max(Min, Max));
}

float ProgressBar::Progress() const {
    if (Max <= Min) return Max > 0 && Value >= Max ? 1 : 0;
    return InverseLerp(Min, Max, Value);
}

void ProgressBar::SetMin(float min) {
    if (std::exchange(Min, min) != min) Refresh();
}

void ProgressBar::SetMax(float max) {
    if (std::exchange(Max, max) != max) Refresh();
}

void ProgressBar::SetValue(float value) {
    if (!IsActiveAndEnabled() || Duration <= 0) return SetValueInstantly(value);
    // A running tween is judged by its target, so that asking for the same value every frame does
    // not restart it.
    if (value == (animation.IsPlaying() ? target : Value)) return;
    target = value;
    animation.Kill();
    animation = Tween::To(this, GetValue(), value, Duration, [this](float step) { Show(step); });
}

void ProgressBar::SetValueInstantly(float value) {
    animation.Kill();
    Show(value);
}

void ProgressBar::SetProgress(float progress) {
    SetValue(Lerp(Min, Max, progress));
}

void ProgressBar::Show(float value) {
    Value = std::isnan(value) ? Min : value;
    Refresh();
    OnValueChanged.Invoke(GetValue());
}

void ProgressBar::Refresh() {
    if (Fill) Fill->SetAnchors({0, 0}, {Progress(), 1});
    if (FillImage) FillImage->FillAmount = Progress();
    if (ValueLabel) ValueLabel->SetText(Text::Format(ValueFormat, GetValue(), Max, Progress()));
}

}  // namespace vm
