/*
 * Runs the steps of start-up, which report through onInitialized, or through onAbort with a
 * message; the messages made here carry a code for the place that gave up. The work itself is done
 * by managers reached through their inst, and only some of the steps test that theirs exists.
 * CombinedInitializer chains config loading, links, sign-in and player data itself, and shares
 * TryStartConfigLoading and SignIn with the separate steps.
 */
#include "game/foundation/Initializers.h"

#include "engine/scene/Scenes.h"
#include "game/economy/AdsManager.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/services/DynamicLinkHandler.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerAuthManager.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

using ApplicationConstants::ErrorGeneric;
using ApplicationConstants::ErrorGenericConnection;
using GameUtils::ErrorWithCode;

/// Logs why, when it gives false.
bool TryStartConfigLoading() {
    try {
        PlayerManager::inst->StartConfigLoading();
        // Shows only that the call did not throw, not that the loading has finished.
        return true;
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "Exception trying to DownloadDependenciesAsync");
        return false;
    }
}

// The listener is set up before the login, so that it is in place for what the login brings about.
void SignIn(const Action& onSignedIn, const BaseInitializer::AbortCallback& onAbort) {
    if (!PlayerManager::inst) return onAbort(ErrorWithCode(ErrorGeneric, "Auth00."));
    PlayerManager::inst->InitializeAuthListener();
    PlayerAuthManager::inst->LoginPreviousUser(onSignedIn, onAbort);
}

}  // namespace

VM_DESCRIBE(BackendInitializer, BaseInitializer) {}

void BackendInitializer::Initialize(Action onInitialized, AbortCallback onAbort) {
    DynamicLinkHandler::inst->Initialize();
    Log::Info("Init - Backend Complete");
    onInitialized();
}

VM_DESCRIBE(AssetInitializer, BaseInitializer) {}

void AssetInitializer::Initialize(Action onInitialized, AbortCallback onAbort) {
    if (!TryStartConfigLoading()) return onAbort(ErrorWithCode(ErrorGenericConnection, "Asset00."));
    onInitialized();
}

VM_DESCRIBE(AuthInitializer, BaseInitializer) {}

void AuthInitializer::Initialize(Action onInitialized, AbortCallback onAbort) {
    SignIn(onInitialized, onAbort);
}

VM_DESCRIBE(PlayerInitializer, BaseInitializer) {}

void PlayerInitializer::Initialize(Action onInitialized, AbortCallback onAbort) {
    Log::Info("Init - Auth Complete");
    if (!PlayerManager::inst) return onAbort(ErrorWithCode(ErrorGeneric, "Initial05."));

    // Copies of this lambda share one flag through the pointer, so both callbacks below see the
    // same state. The first call swaps false for true and gives true; a later one finds true and
    // gives false. If the data arrives and an abort follows, only onInitialized has run. Each
    // Initialize makes a new flag, so a second run can answer again.
    const auto isFirstAnswer = [isAnswered = New<bool>(false)] { return !std::exchange(*isAnswered, true); };
    const auto tryComplete = [=] {
        if (isFirstAnswer()) onInitialized();
    };
    const auto tryAbort = [=](const std::string& message) {
        if (isFirstAnswer()) onAbort(message);
    };
    PlayerManager::inst->RetrievePlayerData({this, tryComplete}, {this, tryAbort});
}

VM_DESCRIBE(CombinedInitializer, BaseInitializer) {}

// GetProgress divides by 40, so the stages 37 to 40 show as 0.925, 0.95, 0.975 and 1. After an
// abort progress stays at the stage that was reached, until the next run sets it back to 37.
void CombinedInitializer::Initialize(Action onInitialized, AbortCallback onAbort) {
    progress = kStarted;
    if (!TryStartConfigLoading()) return onAbort(ErrorWithCode(ErrorGenericConnection, "Fire01."));

    DynamicLinkHandler::inst->Initialize();
    progress = kBackendReady;
    GameUtils::LogDev("Init - Backend Complete");
    SignIn({this, [=, this] { RetrievePlayer(onInitialized, onAbort); }}, onAbort);
}

void CombinedInitializer::RetrievePlayer(const Action& onInitialized, const AbortCallback& onAbort) {
    progress = kSignedIn;
    GameUtils::LogDev("Init - Auth Complete");
    const auto finish = [this, onInitialized] {
        // Set before the callback, so that whoever reads the progress from there sees a full bar.
        progress = kProgressMax;
        GameUtils::LogDev("Init - Player Complete");
        onInitialized();
    };
    PlayerManager::inst->RetrievePlayerData({this, finish}, onAbort);
}

VM_DESCRIBE(AnalyticsInitializer, BaseInitializer) {}

void AnalyticsInitializer::Initialize(Action onInitialized, AbortCallback onAbort) {
    // The menus started on their own have no advertising.
    if (!AdsManager::inst) return StartAnalytics(onInitialized, onAbort);
    AdsManager::inst->InitializeAndVerifyConsent(
        {this, [this, onInitialized, onAbort] { StartAnalytics(onInitialized, onAbort); }});
}

void AnalyticsInitializer::StartAnalytics(const Action& onInitialized, const AbortCallback& onAbort) {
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
    // Called outside the try, so that an exception from what follows is not taken for an analytics
    // failure.
    onInitialized();
}

VM_DESCRIBE(SceneInitializer, BaseInitializer) {
    VM_REQUIRED(SceneName);
}

void SceneInitializer::Initialize(Action onInitialized, AbortCallback onAbort) {
    ApplicationManager::inst->currentScene = SceneName;
    // The load is kept because GetProgress reads it; until then the step shows 0.
    load = Scenes::LoadAsync(SceneName);
    load->Completed.Add(std::move(onInitialized));
}

float SceneInitializer::GetProgress() const {
    return load ? load->Progress : 0;
}

}  // namespace vm
