/*
 * Runs the player service from creation through loading to pause and resume. Creation sets up
 * remote config and notifications, which the pause handling depends on. Two asset loads then fill
 * the UI config and the content root, and the feature managers are built from these together with
 * the player document. The build therefore needs both assets and a document in place first. A long
 * enough absence, or a missing document, ends in a reload of the game with the reconnect info
 * cleared.
 */
#include "game/player/PlayerManager.h"

#include "game/daily/DailyRewardManager.h"
#include "game/economy/ShopManager.h"
#include "game/events/EventsManager.h"
#include "game/events/LeaderboardManager.h"
#include "game/events/ScheduleManager.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/foundation/localization/RemoteLocalization.h"
#include "game/foundation/services/NotificationsManager.h"
#include "game/foundation/util/GameUtils.h"
#include "game/guidance/LocalNotificationScheduler.h"
#include "game/liveops/season/BattlePassManager.h"
#include "game/liveops/season/QuestManager.h"
#include "game/liveops/season/TokenPoolManager.h"
#include "game/mail/MailManager.h"
#include "game/match/connection/InternetAndGeoManager.h"
#include "game/match/connection/RaidNetworkController.h"
#include "game/match/connection/ShardingManager.h"
#include "game/player/PlayerRuntimeDataCache.h"
#include "game/player/PopupsManager.h"
#include "game/progression/TalentsManager.h"
#include "game/promo/PromoCodeManager.h"
#include "game/social/guilds/GuildManager.h"
#include "game/tournament/WeeklyTournamentManager.h"
#include "online/Auth.h"

namespace vm {
namespace {

// 48 * 60 * 60 = 172800. Both notification defaults below use it, one stored as an integer and the
// other as a double.
constexpr int kTwoDaysInSeconds = 48 * 60 * 60;
constexpr int kNotificationsCanceledAtStart[] = {200, 300};
/// Compared with the minutes part of the time away, whole hours aside.
constexpr int kMostMinutesAway = 5;

Dict RemoteConfigDefaults() {
    Dict defaults{{"NOTIF_REENGAGE_SECONDS", kTwoDaysInSeconds},
                  {"NOTIF_SEASON_ENDING_LEAD_TIME_SECONDS", double{kTwoDaysInSeconds}},
                  {"SOCIAL_MAX_TRACKING_FRIEND", 50},
                  {"SOCIAL_MAX_TRACKING_GUILD", 50},
                  {"MATCHMAKE_TROPHY_SAFETY_NET", 50},
                  {"MAX_MATCH_START_LERP_DISTANCE_SQ", 75}};
    defaults.SetAll(RemoteLocalization::Defaults());
    return defaults;
}

// The reconnect info is cleared before the reload starts. The network controller may not exist
// yet, so it is checked; the application manager has to exist.
void ReloadWithoutMatch(bool disallowCurrent) {
    if (RaidNetworkController::inst) RaidNetworkController::inst->ClearReconnectInfo(disallowCurrent);
    ApplicationManager::inst->ReloadGame();
}

}  // namespace

VM_DESCRIBE(PlayerManager, PCGBehaviour) {
    VM_REQUIRED(UIConfigRef, ContentRootRef);
    VM_FIELDS(headlessMode, ContentTestMode, fixedRemoteConfig);
}

// The cache exists from construction because both asset loads write to it without a check.
PlayerManager::PlayerManager() : runtimeDataCache(New<PlayerRuntimeDataCache>()) {}

// The headless start comes last, since the managers it builds are handed the remote config and
// notifications managers created here.
void PlayerManager::OnCreate() {
    ReplaceInstance(inst, this);
    DontDestroyOnLoad(GetObject());
    InitializeRemoteConfig();
    notificationsManager = New<NotificationsManager>();
    notificationsManager->Initialize("QTV");
    for (const int id : kNotificationsCanceledAtStart) notificationsManager->RemovePendingNotification(id);
    if (headlessMode) StartRoutine(StartHeadless());
}

void PlayerManager::InitializeRemoteConfig() {
    remoteConfigManager = New<RemoteConfigManager>();
    remoteConfigManager->Initialize(ApplicationConstants::DevelopmentBuild, RemoteConfigDefaults(),
                                    fixedRemoteConfig);
}

// Stands in for the sign-in and fetch of a normal start. Setting the empty document already makes
// IsInitialized true, before any feature manager exists; code that needs the managers should wait
// for the PlayerInitialized event instead.
Routine PlayerManager::StartHeadless() {
    popupsManager = New<PopupsManager>(QueueUpdateDelegate{this, &PlayerManager::QueueUpdateAsync});
    shopManager = New<ShopManager>();
    rawPlayerData = Dict();
    // The loads run on their own, so the two assets are polled every 0.1 seconds. Both must be
    // present, because the manager build dereferences them.
    StartConfigLoading();
    while (!uiConfig || !contentRoot) co_await Seconds(kReadinessPollSeconds);
    rawPlayerData->Set("pSeason", "");
    // The manager build reads "schedule" as a dictionary, so the empty document gets one with no
    // events.
    rawPlayerData->Set("schedule", Dict{{"events", List()}});
    // An exception stops the build at the manager that threw: those assigned before it stay set,
    // those after it stay unset. The event below is raised either way, so its listeners can't
    // assume that every manager exists in headless mode.
    try {
        co_await handlePostConfigAndPlayerInitialization({});
    } catch (const std::exception& failure) {
        GameUtils::LogDev(failure.what());  // An empty document is not enough for every manager.
    }
    EventManager::TriggerEvent("PlayerInitialized");
}

// The UI handle guards both loads, which is enough because the two are always started together
// here.
void PlayerManager::StartConfigLoading() {
    GameUtils::LogDev(fmt::format("ConfigLoad Start - {:.2f}", Time::Real()));
    if (uiConfigLoadHandle) {
        GameUtils::LogDev("Skipping UIConfig load, load already in progress");
        GameUtils::LogDev("Skipping global config load, load already in progress");
        return;
    }
    uiConfigLoadHandle = LoadUIConfig();
    contentRootLoadHandle = LoadContentRoot();
}

// A failed load is logged and leaves uiConfig as none, with the gear cache unfilled. Callers learn
// the outcome from uiConfig, not from an exception raised here.
Task<> PlayerManager::LoadUIConfig() {
    uiConfig = (co_await UIConfigRef.LoadOrDefaultAsync()).Asset();
    if (!uiConfig) co_return Log::Error("Failed to load UI config");
    runtimeDataCache->LoadUIConfigGear(uiConfig->Gear);
    GameUtils::LogDev(fmt::format("ConfigLoad UI - {:.2f}", Time::Real()));
}

// Works like the UI load, and also tags analytics with the content's modification time. The check
// must come before the global config is read.
Task<> PlayerManager::LoadContentRoot() {
    contentRoot = (co_await ContentRootRef.LoadOrDefaultAsync()).Asset();
    if (!contentRoot) co_return Log::Error("Failed to load Global config");
    AnalyticsManager::SetUserProperty("config_date", contentRoot->global->lastModifiedTime);
    runtimeDataCache->LoadGlobalConfig(contentRoot->global);
    GameUtils::LogDev(fmt::format("ConfigLoad Global - {:.2f}", Time::Real()));
}

// Needs the startup config to hold a value and the user to be set already, since GetUID gives an
// empty string without one.
void PlayerManager::handlePostUserInitialization() {
    shardingManager =
        New<ShardingManager>(InternetAndGeoManager::inst->RemoteStartupConfig.value(), GetUID());
}

// Builds the managers in dependency order. Most read the stored document; the tournament and guild
// managers also take values from the reply itself. The two preloads suspend the build, so other
// code can run while only some of the managers have been replaced.
Task<> PlayerManager::handlePostConfigAndPlayerInitialization(Dict retrievedData) {
    const Dict document = GetRawData();
    scheduleManager = New<ScheduleManager>(*contentRoot, document.At("schedule").AsDict());
    battlePassManager =
        New<BattlePassManager>(*contentRoot, BattlePassManager::ServerValues(document), document);
    co_await battlePassManager->PreloadAssets();
    weeklyTournamentManager = New<WeeklyTournamentManager>(
        *contentRoot, WeeklyTournamentManager::ServerValues(retrievedData, document));
    co_await weeklyTournamentManager->PreloadAssets();
    dailyRewardManager =
        New<DailyRewardManager>(contentRoot->dailyRewards, DailyRewardManager::ServerValues(document));
    talentsManager = New<TalentsManager>(*contentRoot, *uiConfig, TalentsManager::ServerValues(document));
    guildManager = New<GuildManager>(*contentRoot, GuildManager::ServerValues(retrievedData, document));
    questManager = New<QuestManager>(*contentRoot);
    tokenPoolManager = New<TokenPoolManager>(*contentRoot, document);
    mailManager = New<MailManager>(document);
    // Takes the schedule manager by reference, so that one has to be built first.
    eventsManager = New<EventsManager>(*contentRoot, *scheduleManager, document["events"]);
    leaderboardManager = New<LeaderboardManager>();
    promoCodeManager = New<PromoCodeManager>(document.GetDict("promoCodes"), document.GetDict("promoGroups"));
    // Not awaited: the promo groups may still be loading when this build finishes.
    promoCodeManager->LoadGroups(contentRoot->promoGroups).FireAndForget();
    // Receives the managers themselves, so it must follow their construction and be rebuilt along
    // with them. The shop manager is the one not made in this method.
    localNotifScheduler = New<LocalNotificationScheduler>(
        contentRoot, notificationsManager, remoteConfigManager,
        LocalNotificationScheduler::Features{.Shop = shopManager,
                                             .BattlePass = battlePassManager,
                                             .Quests = questManager,
                                             .TokenPool = tokenPoolManager,
                                             .Schedule = scheduleManager,
                                             .DailyRewards = dailyRewardManager,
                                             .Tournament = weeklyTournamentManager},
        ServerTimeInSeconds());
    perfAnalysisManager.Configure(document["perf"]);
    if (RaidNetworkController::inst)
        RaidNetworkController::inst->TrySetReconnectInfo(retrievedData["reconnect"]);
    if (battlePassManager->HasCurrentSeason()) battlePassManager->MarkProgressSeen();
    co_return;
}

// Does nothing until OnCreate has made both managers. The scheduler is checked separately because
// it only appears once the feature managers are built.
void PlayerManager::Pause(bool pauseStatus) {
    if (!notificationsManager || !remoteConfigManager) return;
    if (pauseStatus) {
        if (localNotifScheduler) localNotifScheduler->OnPause(GetCurrentTier(), ServerTimeInSeconds());
        lastPauseTime = Time::UtcNow();
        return;
    }
    // Runs before the time check, so the scheduler hears of the return even when a reload follows.
    if (localNotifScheduler) localNotifScheduler->OnUnpause();
    const auto minutesAway = static_cast<std::int64_t>(Time::UtcNow().SecondsSince(lastPauseTime) / 60);
    if (minutesAway % 60 > kMostMinutesAway) ReloadWithoutMatch(false);
}

// A true result tells the caller to stop, and holds in content test mode too, where only the
// reload is skipped.
bool PlayerManager::CheckBadContent() const {
    if (rawPlayerData && inst) return false;
    if (!ContentTestMode) ReloadWithoutMatch(true);
    return true;
}

// Tests the instance first, so it can be called before any service has been created.
bool PlayerManager::IsInitialized() {
    return inst && inst->rawPlayerData;
}

// The test override wins over everything, headless mode included; the signed-in user is consulted
// last.
std::string PlayerManager::GetUID() const {
    if (!overrideUID.empty()) return overrideUID;
    if (headlessMode) return "DEBUG_UID";
    return user ? user->UserId : "";
}

Dict PlayerManager::GetRawData() const {
    if (!rawPlayerData) throw PlayerDataUnavailableException();
    return *rawPlayerData;
}

// Call only after the UI config has loaded, as it is dereferenced without a check.
Asset<CostsConfigSO> PlayerManager::GetCostsConfig() const {
    return uiConfig->Costs;
}

}  // namespace vm
