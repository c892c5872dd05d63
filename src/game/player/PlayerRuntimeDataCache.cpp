#include "game/player/PlayerRuntimeDataCache.h"

#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/progression/LoadedUIConfigGear.h"

namespace vm {
namespace {

/// Cancels the load that holds the token, which is nothing to one that has ended, and gives a new token.
CancellationToken Renew(CancellationToken& token) {
    std::exchange(token, {}).Cancel();
    return token;
}

Task<Ptr<LoadedGlobalConfig>> LoadUnlessCanceled(Asset<GlobalConfigSO> config, CancellationToken token) {
    Ptr<LoadedGlobalConfig> loaded = co_await config->LoadAsync();
    token.ThrowIfCancellationRequested();
    co_return loaded;
}

}  // namespace

void PlayerRuntimeDataCache::LoadUIConfigGear(std::vector<GearGroup> gear) {
    uiConfigGearTask =
        LoadedUIConfigGear::FromConfigAsync(std::move(gear), Renew(uiConfigGearTaskCancellation));
}

void PlayerRuntimeDataCache::LoadGlobalConfig(const Asset<GlobalConfigSO>& config) {
    globalConfigTask = LoadUnlessCanceled(config, Renew(globalConfigTaskCancellation));
}

}  // namespace vm
