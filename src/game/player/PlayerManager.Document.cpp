/*
 * Fetches the player's data at start-up and puts it to use. RetrievePlayerData calls the backend,
 * ProcessRetrievedPlayerData obeys control replies and adopts the user, shop and popups, and
 * ensureConfigLoad waits for the configuration before it raises PlayerInitialized and completes.
 * Exceptions caught on the way go to onFailure with a code that tells the stage. The same data
 * sets the server clock, which runs on from local time, and fills the popups manager that
 * ShowPopups draws from.
 */
#include "game/player/PlayerManager.h"

#include "core/Codec.h"
#include "game/economy/ShopManager.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/ControlReplies.h"
#include "game/player/PlayerAuthManager.h"
#include "game/player/PopupsManager.h"

namespace vm {
namespace {

// Serves both the failed call and the failed adoption, so both show Initial06. A failure after the
// configuration has loaded shows Initial04. instead.
void FailRetrieval(const std::exception_ptr& failure, const Callback<void(std::string)>& onFailure) {
    GameUtils::LogException(failure, "Exception retrieving player data");
    onFailure(GameUtils::ErrorWithCode(ApplicationConstants::ErrorGenericConnection, "Initial06."));
}

void ShowPopup(const PopupsManager::Popup& popup) {
    const std::string text = LocalizationUtilities::TryGetTranslation(popup.Id.value_or(""));
    switch (popup.Type) {
        case PopupType::Rate: return EventManager::TriggerEvent("ShowPromptToRate");
        case PopupType::Message: return ApplicationManager::inst->QueueSimpleMessage(text);
        case PopupType::AccountReminder: return EventManager::TriggerEvent("EVENT_SHOW_ACCOUNT_REMINDER");
        case PopupType::Error: return ApplicationManager::inst->QueueSimpleError(text, true);
        // Shows nothing, yet ShowPopupsAsync hands such a popup to MarkSeenAsync along with the
        // others.
        case PopupType::Unrecognized: return;
    }
}

}  // namespace

void PlayerManager::RetrievePlayerData(Action onComplete, MessageCallback onFailure) {
    CallBackend("getUserInitData", {}).Then({this, [this, onComplete, onFailure](const Task<Value>& call) {
                                                 Dict reply;
                                                 try {
                                                     // Read inside the try, so that whatever reading the
                                                     // result throws reaches onFailure.
                                                     reply = call.Result().AsDict();
                                                 } catch (const std::exception&) {
                                                     return FailRetrieval(std::current_exception(),
                                                                          onFailure);
                                                 }
                                                 // Stands outside the try, because this method
                                                 // catches its own exceptions. Inside it, one failure
                                                 // could call onFailure twice.
                                                 ProcessRetrievedPlayerData(reply, onComplete, onFailure);
                                             }});
}

void PlayerManager::ProcessRetrievedPlayerData(const Dict& retrievedData, Action onComplete,
                                               MessageCallback onFailure) {
    try {
        retrievedData.Remove("message");  // A reload that is asked for here happens at once, without a popup.
        // When this returns true the exit has taken over, and neither callback is called.
        if (ControlReplies::HandleExit(retrievedData, "while retrieving player data")) return;
        ControlReplies::ShowPopup(retrievedData);
        AdoptPlayerData(retrievedData);
    } catch (const std::exception&) {
        return FailRetrieval(std::current_exception(), onFailure);
    }
    // The callbacks are moved only here, since the catch above still needs onFailure. The routine
    // reports its later failures itself.
    StartRoutine(ensureConfigLoad(retrievedData, std::move(onComplete), std::move(onFailure)));
}

void PlayerManager::AdoptPlayerData(const Dict& retrievedData) {
    GameUtils::LogProduction("Got Player Data");
    // Must come first, because ReportUserProperties reads the document through GetRawData. From
    // here on checkInitialized also finds player data.
    rawPlayerData = retrievedData.At("user").AsDict();
    ReportUserProperties();
    // The local reading and the server time below belong together: ServerTimeInSeconds adds the
    // local time passed since this moment. The tms value is in milliseconds, so 1500 becomes 1.5
    // seconds.
    timeWhenLastGotServerTime = Time::Real();
    LastTimeFromServerSeconds = rawPlayerData->At("tms").AsDouble() / 1000;

    const Dict shop = retrievedData.At("shop").AsDict();
    ProcessRetrievedShopData(shop);
    shopManager = New<ShopManager>();
    shopManager->AssignRaw(shop);
    // The popups manager sends through QueueUpdateAsync, so its updates share the counters and the
    // queue of the other commands.
    popupsManager = New<PopupsManager>(QueueUpdateDelegate{this, &PlayerManager::QueueUpdateAsync});
    popupsManager->AssignRaw(retrievedData["popups"]);
}

void PlayerManager::ReportUserProperties() const {
    const Dict document = GetRawData();
    for (const char* key : {"tier", "trophies", "level", "r", "w"}) {
        AnalyticsManager::SetUserProperty(key, std::to_string(document.GetInt(key)));
    }
    AnalyticsManager::SetUserProperty("created_at", std::to_string(document["ct"]["_seconds"].AsLong()));
    ReportCurrentWeapon();
}

void PlayerManager::ReportCurrentWeapon() const {
    const std::string weapon = GetCurrentEquippedWeapon();
    AnalyticsManager::SetUserProperty("current_weapon", weapon);
    AnalyticsManager::SetUserProperty("current_weapon_level",
                                      std::to_string(GetRawData()["weapons"][weapon]["level"].AsInt()));
}

void PlayerManager::ProcessRetrievedShopData(const Dict& retrievedData) {
    ShopState().Set("lastShopId", retrievedData["shopId"]);
    // Fills the entry that MarkShopSeen sets to false, so each fetch of the shop brings the
    // backend's value back.
    ShopState().Set("bundles", retrievedData["bundles"]);
    shopVersion = retrievedData.GetString("version");
    if (ApplicationConstants::DevelopmentBuild)
        GameUtils::LogDev(Json::Write(retrievedData, Json::Layout::Indented));
}

// The parameters are taken by value because the routine is suspended while it waits. References
// could outlive what the caller passed.
Routine PlayerManager::ensureConfigLoad(Dict retrievedData, Action onComplete, MessageCallback onFailure) {
    const Ptr<bool> isFetched = New<bool>(false);
    // The flag lives on the heap and the callback holds its own pointer, so it does not depend on
    // the routine's frame. The loop below polls until the fetch has called back and both uiConfig
    // and contentRoot are there.
    remoteConfigManager->FetchLatestConfig(Unowned([isFetched] { *isFetched = true; }));
    while (!*isFetched || !uiConfig || !contentRoot) co_await Seconds(kReadinessPollSeconds);
    try {
        co_await handlePostConfigAndPlayerInitialization(retrievedData);
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "Exception post config and player initialization");
        co_return onFailure(
            GameUtils::ErrorWithCode(ApplicationConstants::ErrorGenericConnection, "Initial04."));
    }
    // Outside the try, so an exception from here on, such as one from onComplete, is not reported
    // as Initial04. Listeners of PlayerInitialized run before onComplete.
    if (PlayerAuthManager::inst) PlayerAuthManager::inst->UpdateLastConnectedAt();
    EventManager::TriggerEvent("PlayerInitialized");
    onComplete();
}

double PlayerManager::ServerTimeInSeconds() const {
    // With a server time of 1000 received at local time 20, local time 25.25 gives 1005.25.
    // ServerTime rounds that to the whole second 1005.
    return LastTimeFromServerSeconds + (Time::Real() - timeWhenLastGotServerTime);
}

DateTime PlayerManager::ServerTime() const {
    return DateTime::FromUnixSeconds(std::nearbyint(ServerTimeInSeconds()));
}

void PlayerManager::ShowPopups(PopupLocation location) {
    ShowPopupsAsync(location).FireAndForget();
}

Task<> PlayerManager::ShowPopupsAsync(PopupLocation location) {
    try {
        const std::vector<PopupsManager::Popup> unseen = popupsManager->GetUnseen(location);
        // Called before the popups are shown but awaited only after them, so that showing them
        // does not wait for the marking to finish.
        const Task<> marking = popupsManager->MarkSeenAsync(unseen);
        for (const PopupsManager::Popup& popup : unseen) ShowPopup(popup);
        co_await marking;
    } catch (const TaskCanceled&) {  // NOLINT(bugprone-empty-catch): the shell has taken over.
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "Failed to show popups");
    }
}

void PlayerManager::GetAllPopups(Action onComplete) {
    if (!checkInitialized(onComplete)) return;
    popupsManager->RefreshAllPopupsAsync().Then(Unowned([onComplete](const Task<>& refresh) {
        if (refresh.IsSucceeded()) onComplete();
    }));
}

}  // namespace vm
