#include "game/foundation/Initializers.h"

#include "engine/scene/Scenes.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/services/DynamicLinkHandler.h"
#include "game/foundation/util/GameUtils.h"

namespace vm {

using ApplicationConstants::ErrorGeneric;
using GameUtils::ErrorWithCode;

VM_DESCRIBE(BackendInitializer, BaseInitializer) {}

void BackendInitializer::Initialize(Action onInitialized, AbortCallback onAbort) {
    DynamicLinkHandler::inst->Initialize();
    Log::Info("Init - Backend Complete");
    onInitialized();
}

VM_DESCRIBE(AnalyticsInitializer, BaseInitializer) {}

void AnalyticsInitializer::Initialize(Action onInitialized, AbortCallback onAbort) {
    try {
        AnalyticsManager::SetCurrentScreen("Loading Screen", "Startup");
        AnalyticsManager::SetUserProperty("lang", Localization::CurrentLanguageCode());
        AnalyticsManager::SetUserProperty("plat", ApplicationConstants::Platform);
        AnalyticsManager::LogEvent(Analytics::kAppOpenEvent);
        AnalyticsManager::SetCurrentScreen("Loading Screen", "Initialize");
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "Exception setting up analytics");
        return onAbort(ErrorWithCode(ErrorGeneric, "Tracking00"));
    }
    onInitialized();
}

VM_DESCRIBE(SceneInitializer, BaseInitializer) {
    VM_REQUIRED(SceneName);
}

void SceneInitializer::Initialize(Action onInitialized, AbortCallback onAbort) {
    ApplicationManager::inst->currentScene = SceneName;
    load = Scenes::LoadAsync(SceneName);
    load->Completed.Add(std::move(onInitialized));
}

float SceneInitializer::GetProgress() const {
    return load ? load->Progress : 0;
}

}  // namespace vm
