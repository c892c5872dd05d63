// Small components for trying things out in a scene.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// Runs its callback list whenever the player has been initialised.
class TestViewsManager : public PCGBehaviour {
public:
    BetterEvent InitializationActions;

private:
    void OnStart() override;
    void OnPlayerInitialized();
};

/// Holds the game's time scale at a value, whatever else sets it.
class TimeScaleOverride : public PCGBehaviour {
public:
    float timeScale = 1;
    bool overrideEnabled = false;

private:
    void Update() override;
};

/// A developer's own settings. They are optional, and only development builds look for them.
class PCGDevSettingsSO : public PCGSerializedAsset {
public:
    static constexpr const char* kAddress = "Design/DevSettings";

    /// The game server to use instead of the matchmaker's.
    std::string OverrideURL;

    static std::optional<std::string> TryGetOverrideURL();
};

/// Watches the log for types that a serializer lacks ahead-of-time support for, and tells the crash reporter.
namespace AotErrorMonitor {

/// Only the first call counts.
void Begin();

}  // namespace AotErrorMonitor
}  // namespace vm
