// The foundation's start-up steps. content/scenes/Load.yaml lists those that run, and says what their order
// must respect.
#pragma once

#include "game/foundation/BaseInitializer.h"

namespace vm {

struct SceneLoad;

/// Starts the services that need the backend's client library.
class BackendInitializer : public BaseInitializer {
public:
    void Initialize(Action onInitialized, AbortCallback onAbort) override;
};

/// Tells analytics who is playing, and that the game was opened.
class AnalyticsInitializer : public BaseInitializer {
public:
    bool SetCurrentAnalyticsScreen() const override { return false; }
    void Initialize(Action onInitialized, AbortCallback onAbort) override;
};

/// Leaves "Load" for another scene.
class SceneInitializer : public BaseInitializer {
public:
    std::string SceneName;

    void Initialize(Action onInitialized, AbortCallback onAbort) override;
    float GetProgress() const override;

private:
    Ptr<SceneLoad> load;
};

}  // namespace vm
