/*
 * Advances the game by one frame in a fixed order: clock and input first, then due work, physics,
 * updates, and last layout and sound.
 */
#include "engine/Frame.h"

#include "core/Schedule.h"
#include "core/Time.h"
#include "engine/animation/Tween.h"
#include "engine/audio/Audio.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Stage.h"
#include "engine/ui/Ui.h"

namespace vm {

void StepFrame(double seconds) {
    Stage& stage = Stage::Current();
    Time::BeginFrame(seconds);
    Input::BeginFrame();
    Timers::RunDue();
    MainThread::Drain();
    Ui::DispatchInput();

    // Physics takes as many steps as the stage returns for this frame's time, possibly none.
    for (int steps = stage.TakeFixedSteps(Time::Delta()); steps > 0; --steps) {
        stage.FixedUpdate();
        Physics::Step();
    }
    stage.Update();
    Tween::StepAll();
    MainThread::Drain();

    stage.LateUpdate();
    stage.Sweep();
    Ui::UpdateLayout();
    Audio::Step();
}

}  // namespace vm
