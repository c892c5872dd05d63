// Small animations for callback lists to Play. They run on the unscaled clock and leave the object as they
// found it, except that a fade stays where it ends.
#pragma once

#include "engine/scene/BetterEvent.h"
#include "engine/ui/RectTransform.h"

namespace vm {

/// The base of the effects: a pose for every moment from 0 to 1.
class UiEffect : public Component {
public:
    float Duration = 0.3f;
    float Delay = 0;
    bool PlayOnEnable = false;
    bool Loops = false;
    BetterEvent OnFinished;

    /// From the start. Does nothing on an inactive object.
    void Play();
    void Stop();
    bool IsPlaying() const { return static_cast<bool>(playing); }

protected:
    virtual void Pose(float time) = 0;
    /// Scales the object by a factor on top of whatever else scales it.
    void SetScaleFactor(float factor) { scale.Set(*GetObject(), factor); }

private:
    void OnEnable() override;
    void OnDisable() override { Stop(); }
    Routine Run();

    RoutineHandle playing;
    ScaleFactor scale;
    bool isPosed = false;
};

/// Swells and springs back: a counter that changed.
class PunchEffect final : public UiEffect {
public:
    float Strength = 0.25f;

private:
    void Pose(float time) override;
};

/// Grows from nothing, a little too far: something that appears.
class PopEffect final : public UiEffect {
public:
    PopEffect() { PlayOnEnable = true; }

private:
    void Pose(float time) override;
};

/// Breathes, to draw the eye.
class PulseEffect final : public UiEffect {
public:
    PulseEffect();
    float Strength = 0.06f;

private:
    void Pose(float time) override;
};

/// Turns clockwise, once in its Duration.
class SpinEffect final : public UiEffect {
public:
    SpinEffect();

private:
    void Pose(float time) override;
};

/// Changes the opacity of everything at and below the object.
class FadeEffect final : public UiEffect {
public:
    float From = 0;
    float To = 1;

private:
    void Pose(float time) override;
};

/// Comes to its place from a distance.
class SlideEffect final : public UiEffect {
public:
    Vec2 From{0, -60};

private:
    void Pose(float time) override;
};

}  // namespace vm
