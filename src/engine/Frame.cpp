#include "engine/Frame.h"

#include "core/Schedule.h"
#include "core/Time.h"
#include "engine/scene/Stage.h"

namespace vm {

void StepFrame(double seconds) {
    Stage& stage = Stage::Current();
    Time::BeginFrame(seconds);
    Timers::RunDue();
    MainThread::Drain();

    for (int steps = stage.TakeFixedSteps(Time::Delta()); steps > 0; --steps) {
        stage.FixedUpdate();
    }
    stage.Update();
    MainThread::Drain();

    stage.LateUpdate();
    stage.Sweep();
}

}  // namespace vm
