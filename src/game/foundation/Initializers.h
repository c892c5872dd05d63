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

/// Starts loading the root assets. It is the player document that waits for them.
class AssetInitializer : public BaseInitializer {
public:
    void Initialize(Action onInitialized, AbortCallback onAbort) override;
};

/// Signs in the account that the device remembers, or a new guest.
class AuthInitializer : public BaseInitializer {
public:
    void Initialize(Action onInitialized, AbortCallback onAbort) override;
};

/// Fetches the player document. The first answer of a run, of either kind, is the only one.
class PlayerInitializer : public BaseInitializer {
public:
    void Initialize(Action onInitialized, AbortCallback onAbort) override;
};

/// The four steps above in one.
class CombinedInitializer : public BaseInitializer {
public:
    void Initialize(Action onInitialized, AbortCallback onAbort) override;
    float GetProgress() const override { return static_cast<float>(progress) / float{kProgressMax}; }

private:
    /// The step's stages are the last four fortieths of its share of the bar.
    enum Progress { kIdle = 0, kStarted = 37, kBackendReady, kSignedIn, kProgressMax };

    void RetrievePlayer(const Action& onInitialized, const AbortCallback& onAbort);

    int progress = kIdle;
};

/// Tells analytics who is playing, and that the game was opened.
class AnalyticsInitializer : public BaseInitializer {
public:
    bool SetCurrentAnalyticsScreen() const override { return false; }
    /// Once the advertising service has started.
    void Initialize(Action onInitialized, AbortCallback onAbort) override;

private:
    void StartAnalytics(const Action& onInitialized, const AbortCallback& onAbort);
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
