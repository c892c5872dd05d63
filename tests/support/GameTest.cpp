/*
 * Drives the engine frame by frame on a virtual clock, with a fixed start time and random seed so
 * that runs repeat. The Run helpers all go through the virtual Step, so whatever an override steps
 * moves along too. Log messages are collected by level.
 */
#include "support/GameTest.h"

#include "core/ProcessState.h"
#include "core/Random.h"
#include "engine/Frame.h"

namespace vm {
namespace {

/// A Wednesday noon, well clear of any daily or weekly reset.
const DateTime kStartTime = DateTime::FromUnixSeconds(1'767'787'200);

}  // namespace

GameTest::GameTest() {
    Time::UseVirtualClock(kStartTime);
    Random::Shared() = Random(1);
    Log::MessageLogged().Add({this, &GameTest::Record});
    Assets::Mount(Assets::ShippedFolder());
}

GameTest::~GameTest() {
    ResetProcessState();
    Assets::Unmount();
    // Checked last, so an error recorded during the teardown counts too.
    EXPECT_THAT(errors, testing::IsEmpty()) << "These errors were logged and not taken";
}

Ref<GameObject> GameTest::Build(const std::string& yaml) {
    return Instantiate(Define<GameObject>(fmt::format("test/Built{}", ++builtCount), yaml));
}

void GameTest::Step() {
    Time::AdvanceVirtualClock(kFrameSeconds);
    StepFrame(kFrameSeconds);
}

void GameTest::RunFrames(int count) {
    for (int frame = 0; frame < count; ++frame) Step();
}

void GameTest::RunSeconds(double seconds) {
    // Rounded to whole frames: 0.5 seconds is 30 steps.
    RunFrames(RoundToInt(seconds / kFrameSeconds));
}

bool GameTest::RunUntil(const std::function<bool()>& isDone, double limitSeconds) {
    // The condition is tested before the limit, so a limit of 0 still checks once without
    // stepping.
    for (double waited = 0; !isDone(); waited += kFrameSeconds) {
        if (waited >= limitSeconds) return false;
        Step();
    }
    return true;
}

void GameTest::Record(LogLevel level, std::string_view message) {
    if (level == LogLevel::Error) errors.emplace_back(message);
    if (level == LogLevel::Warning) warnings.emplace_back(message);
}

}  // namespace vm
