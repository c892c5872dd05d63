#include "game/foundation/DevelopmentAids.h"

#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/EventManager.h"

namespace vm {

VM_DESCRIBE(TestViewsManager, PCGBehaviour) {
    VM_FIELDS(InitializationActions);
}

void TestViewsManager::OnStart() {
    EventManager::StartListening("PlayerInitialized", {this, &TestViewsManager::OnPlayerInitialized});
}

void TestViewsManager::OnPlayerInitialized() {
    InitializationActions.Invoke();
}

VM_DESCRIBE(TimeScaleOverride, PCGBehaviour) {
    VM_FIELDS(timeScale, overrideEnabled);
}

void TimeScaleOverride::Update() {
    if (overrideEnabled) Time::SetScale(timeScale);
}

VM_DESCRIBE(PCGDevSettingsSO, PCGSerializedAsset) {
    VM_FIELDS(OverrideURL);
}

std::optional<std::string> PCGDevSettingsSO::TryGetOverrideURL() {
    if (!ApplicationConstants::DevelopmentBuild) return std::nullopt;
    const auto settings = Assets::Find<PCGDevSettingsSO>(kAddress);
    if (!settings || settings->OverrideURL.empty()) return std::nullopt;
    return settings->OverrideURL;
}

}  // namespace vm
