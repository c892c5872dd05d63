#pragma once

#include "core/Signal.h"
#include "engine/animation/Tween.h"
#include "engine/ui/RectTransform.h"

namespace vm {

class Image;
class Label;

/// A value between a minimum and a maximum, which may be equal. Everything it drives is optional.
class ProgressBar final : public UiComponent {
public:
    /// Stretched over the part of its parent that is filled.
    Ref<RectTransform> Fill;
    Ref<Image> FillImage;
    Ref<Label> ValueLabel;
    /// {0} is the value, {1} the maximum and {2} the progress.
    std::string ValueFormat = "{0:n0}/{1:n0}";
    /// Of an animated change, in seconds.
    float Duration = 0.3f;
    /// The value shown, at every step of an animation.
    Signal<float> OnValueChanged;

    float GetMin() const { return Min; }
    float GetMax() const { return Max; }
    /// The value shown now, inside the range.
    float GetValue() const;
    /// From 0 to 1. With an empty range it is full once the value reaches a maximum above zero.
    float Progress() const;

    void SetMin(float min);
    void SetMax(float max);
    /// Animated, unless the bar is hidden.
    void SetValue(float value);
    void SetValueInstantly(float value);
    /// Animated, by its share of the range.
    void SetProgress(float progress);

private:
    friend struct detail::Description<ProgressBar>;

    void OnEnable() override { Refresh(); }
    void Show(float value);
    void Refresh();

    float Min = 0;
    float Max = 1;
    float Value = 0;
    float target = 0;
    Tween animation;
};

}  // namespace vm
