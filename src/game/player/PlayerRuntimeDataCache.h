#pragma once

#include "core/Cancellation.h"
#include "game/foundation/content/UIConfigSO.h"

namespace vm {

class GlobalConfigSO;
class LoadedGlobalConfig;
class LoadedUIConfigGear;

/// The content that several screens await before they build. A new load cancels one that is still running.
class PlayerRuntimeDataCache {
public:
    void LoadUIConfigGear(std::vector<GearGroup> gear);
    void LoadGlobalConfig(const Asset<GlobalConfigSO>& config);

    // No task before the first load.
    const Task<Ptr<LoadedUIConfigGear>>& UIConfigGearTask() const { return uiConfigGearTask; }
    const Task<Ptr<LoadedGlobalConfig>>& GlobalConfigTask() const { return globalConfigTask; }

private:
    Task<Ptr<LoadedUIConfigGear>> uiConfigGearTask;
    CancellationToken uiConfigGearTaskCancellation;
    Task<Ptr<LoadedGlobalConfig>> globalConfigTask;
    CancellationToken globalConfigTaskCancellation;
};

}  // namespace vm
