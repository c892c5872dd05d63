#pragma once

#include <gmock/gmock.h>

#include "core/Describe.h"
#include "core/Log.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Scenes.h"

namespace vm {

/// A fresh process on the virtual clock, with the shipped content mounted and no scene loaded.
/// The test fails on any logged error that it has not taken with TakeErrors.
class GameTest : public testing::Test, public Object {
protected:
    static constexpr double kFrameSeconds = 1.0 / 60;

    GameTest();
    ~GameTest() override;

    /// Puts an object on the stage from YAML, written as in a template file.
    Ref<GameObject> Build(const std::string& yaml);
    /// Adds a definition from YAML, written as in its file.
    template <class T>
    Ref<T> Define(const std::string& address, const std::string& yaml) {
        Assets::Add(address, yaml);
        return Assets::Get<T>(address);
    }

    /// One frame. A fixture with more to step, such as a backend, overrides it.
    virtual void Step();
    void RunFrames(int count);
    void RunSeconds(double seconds);
    /// False if it is still not so after the limit.
    bool RunUntil(const std::function<bool()>& isDone, double limitSeconds = 30);
    /// Runs until the task ends; gives its value or throws its failure.
    template <class T>
    T Await(const Task<T>& task) {
        RunUntil([&] { return task.IsCompleted(); });
        return task.Result();
    }

    /// What was logged since the last call.
    std::vector<std::string> TakeErrors() { return std::exchange(errors, {}); }
    std::vector<std::string> TakeWarnings() { return std::exchange(warnings, {}); }

private:
    void Record(LogLevel level, std::string_view message);

    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    int builtCount = 0;
};

}  // namespace vm
