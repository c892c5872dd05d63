/*
 * Finds out whether the game can reach its services, fetches the start-up document and picks the
 * region with the shortest round trip. GenerateInternetReport queues the caller's callback and
 * starts at most one check for those waiting; RunCheck downloads the document, AcceptConfig stores
 * it, and one routine per region then measures in parallel. The routines share a RegionChoice, and
 * the first Report on it settles the result and answers the queue. The initializer at the end
 * waits only for the document, not for the measurements.
 */
#include "game/match/connection/InternetAndGeoManager.h"

#include "core/ProcessState.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/util/GameUtils.h"
#include "online/Online.h"

namespace vm {
namespace {

// In seconds since the document arrived; they are tested only when a measurement ends.
constexpr double PING_TIMEOUT = 4;
constexpr double FOLLOW_ON_ATTEMPT_PING_TIMEOUT = 1.5;
constexpr double PING_IF_BEST_TIMEOUT = 1.5;

constexpr int kPingsPerRegion = 4;
constexpr double kPingRequestSeconds = 3;

// Round trips that stand for failures.
constexpr float kFirstFailureTime = 9000;
// The failure values lie above kFirstFailureTime, so Report can log them and still leave
// BestRegion empty. A region whose pings all get an error status scores 9997, which beats the
// initial 9999 and is logged by name, but is not adopted.
constexpr float kErrorStatusTime = 9997;
constexpr float kNoDocumentTime = 9998;
constexpr float kNoAnswerTime = 9999;

/// How many checks have reached the download in this run.
ProcessState<int> attempt;

void LogCheckEvent(const std::string& event, const Dict& parameters) {
    parameters.Set("attempt", *attempt);
    AnalyticsManager::LogEvent(event, parameters);
}

void LogPhase(const char* state) {
    LogCheckEvent("internet_check_phase", {{"state", state}});
}

Task<float> MeasureHttpTime(std::string address) {
    const double start = Time::Real();
    const HttpResponse response = co_await Http::Get(address, kPingRequestSeconds);
    co_return response.IsSuccess() ? static_cast<float>((Time::Real() - start) * 1000) : kErrorStatusTime;
}

/// The best of several, since the first includes setting up the connection.
Task<float> PerformMeasureHttpTime(std::string address) {
    // One request that throws OnlineError ends the series, and the region counts as unanswered
    // whatever the earlier pings gave. An error status only spoils its own ping: 9997, 80, 75 and
    // 90 still give 75.
    try {
        std::vector<float> times;
        for (int ping = 0; ping < kPingsPerRegion; ++ping) times.push_back(co_await MeasureHttpTime(address));
        GameUtils::LogDev(fmt::format("{} {}", address, fmt::join(times, " ")));
        co_return std::min(kNoAnswerTime, std::ranges::min(times));
    } catch (const OnlineError& failure) {
        GameUtils::LogException(failure, "Exception measuring " + address);
        co_return kNoAnswerTime;
    }
}

}  // namespace

// The state of one round of measurements, held jointly by its routines. bestTime starts at
// kNoAnswerTime and must be beaten strictly, so a region without an answer is never chosen.
struct InternetAndGeoManager::RegionChoice {
    double startTime = Time::Now();
    int pending = 0;
    std::string bestRegion;
    float bestTime = kNoAnswerTime;
    bool isReported = false;
};

VM_DESCRIBE(InternetAndGeoManager, PCGBehaviour) {}

void InternetAndGeoManager::OnCreate() {
    ReplaceInstance(inst, this);
    DontDestroyOnLoad(GetObject());
}

void InternetAndGeoManager::OnStart() {
    // Even an empty action takes a place in the queue, and a non-empty queue is what marks a check
    // as running.
    GenerateInternetReport({});
}

bool InternetAndGeoManager::HasInternetAccess() {
    return !inst || inst->hasInternet;
}

bool InternetAndGeoManager::HasFetchedConfig() {
    return !inst || inst->RemoteStartupConfig;
}

void InternetAndGeoManager::GenerateInternetReport(Action completeAction) {
    onCompleteCallbacks.push_back(std::move(completeAction));
    const Reachability reachability = Online::GetReachability();
    hasInternet = reachability != Reachability::None;
    if (!hasInternet) {
        LogCheckEvent("internet_check_reachability", {{"reachability", "none"}});
        return CallWaiting();
    }
    // An earlier caller is still waiting, so its check will answer this one as well.
    if (onCompleteCallbacks.size() > 1) return;
    if (HasBestRegion() && RemoteStartupConfig) return CallWaiting();

    // Raised before the event is logged, so all events of a check carry its own number. Calls
    // answered without a download leave it alone.
    ++*attempt;
    LogCheckEvent("internet_check_reachability",
                  {{"reachability", reachability == Reachability::LocalNetwork ? "wifi" : "cell"}});
    StartRoutine(RunCheck());
}

Routine InternetAndGeoManager::RunCheck() {
    LogPhase("get_list");
    const std::optional<std::string> body = co_await DownloadConfig();
    LogCheckEvent("internet_check_download", {{"success", body ? "true" : "false"}});
    if (body) co_return AcceptConfig(*body);

    RemoteStartupConfig.reset();
    hasInternet = false;
    // A fresh choice has not been reported yet, so Report lets it through, empties BestRegion and
    // answers the queue.
    RegionChoice none;
    Report(none, "", kNoDocumentTime);
}

Task<std::optional<std::string>> InternetAndGeoManager::DownloadConfig() {
    using namespace ApplicationConstants;
    // The addresses are tried in order. An OnlineError moves on to the next one, and the first
    // response ends the search.
    for (const std::string address :
         {PCGRegionListURL, PCGRegionListURLBackup, PCGRegionListURLBackup2, PCGRegionListURLBackup3}) {
        GameUtils::LogProduction("Attempt: " + address);
        try {
            co_return (co_await Http::Get(address)).Body;
        } catch (const OnlineError&) {
            GameUtils::LogProduction("Failed: " + address);
        }
    }
    co_return std::nullopt;
}

void InternetAndGeoManager::AcceptConfig(const std::string& body) {
    GameUtils::LogDev("Web Response: " + body);
    ConfigResponse config;
    try {
        config = ConfigResponse::Parse(body);
    } catch (const Error& failure) {
        GameUtils::LogException(failure, "The start-up document cannot be read");
        config.message = ApplicationConstants::MessageMaintenance;
    }
    if (!config.message.empty()) return ShowMaintenance(config.message);
    RemoteStartupConfig = std::move(config);
    hasInternet = true;
    MeasureRegions();
}

void InternetAndGeoManager::ShowMaintenance(const std::string& message) {
    // The waiting callbacks are dropped without being called. Emptying the queue also lets a later
    // call start a new check.
    onCompleteCallbacks.clear();
    hasInternet = false;
    ApplicationManager::inst->ShowSimpleError(LocalizationUtilities::TryGetTranslation(message), true);
}

void InternetAndGeoManager::MeasureRegions() {
    LogPhase("ping_regions");
    const Dict regions = RemoteStartupConfig->regions;
    const Ptr<RegionChoice> choice = New<RegionChoice>();
    // The full count is set before any routine starts, so an early finisher cannot bring it to
    // zero while others have yet to begin.
    choice->pending = regions.Count();
    if (regions.IsEmpty()) Report(*choice, "", kNoAnswerTime);
    for (const auto& [region, address] : regions)
        StartRoutine(MeasureRegion(choice, region, address.ToString()));
}

Routine InternetAndGeoManager::MeasureRegion(Ptr<RegionChoice> choice, std::string region,
                                             std::string address) {
    const float time = co_await PerformMeasureHttpTime(address);
    GameUtils::LogDev(fmt::format("Region: {} Ping: {}", region, time));
    RegionPingTimes.Set(region, time);
    if (time > 0 && time < choice->bestTime) {
        choice->bestRegion = region;
        choice->bestTime = time;
    }

    const double elapsed = Time::Now() - choice->startTime;
    // Runs as each region finishes. Say there are three: the first ends after 0.3 s with 60 ms,
    // too early to decide; the second ends after 1.8 s with 400 ms, so the first is reported
    // without waiting for the third. The branch below is reached only while no usable best exists:
    // a first attempt then holds out for 4 s, later ones for 1.5 s.
    if (--choice->pending == 0 || (elapsed > PING_IF_BEST_TIMEOUT && choice->bestRegion.size() > 1)) {
        Report(*choice, choice->bestRegion, choice->bestTime);
    } else if (elapsed > (*attempt > 1 ? FOLLOW_ON_ATTEMPT_PING_TIMEOUT : PING_TIMEOUT)) {
        Report(*choice, "", kNoAnswerTime);
    }
}

void InternetAndGeoManager::Report(RegionChoice& choice, const std::string& region, float milliseconds) {
    // Regions that finish after the decision still record their ping times but change nothing
    // here.
    if (std::exchange(choice.isReported, true) || onCompleteCallbacks.empty()) return;
    LogPhase("complete");
    GameUtils::LogDev(fmt::format("BestRegion: {} Ping: {}", region, milliseconds));
    BestRegion = milliseconds < kFirstFailureTime ? region : "";
    LogCheckEvent("ping_test", {{"ping_region", region}, {"ping_time", static_cast<int>(milliseconds)}});
    CallWaiting();
}

void InternetAndGeoManager::CallWaiting() {
    // The queue is emptied before the calls, so a callback that asks for another report joins a
    // new queue instead of altering the one being walked.
    for (const Action& callback : std::exchange(onCompleteCallbacks, {})) callback();
}

VM_DESCRIBE(InternetAndShardingInitializer, BaseInitializer) {}

void InternetAndShardingInitializer::Initialize(Action onInitialized, AbortCallback) {
    onFetched = std::move(onInitialized);
    // A retry checks again, or the shell would go by the failed check once more.
    if (!InternetAndGeoManager::HasInternetAccess()) InternetAndGeoManager::inst->GenerateInternetReport({});
}

void InternetAndShardingInitializer::Update() {
    // Polling goes on through a failed download until a later check brings the document. onFetched
    // is taken out before the call, so each Initialize is answered once at most.
    if (InternetAndGeoManager::HasFetchedConfig()) std::exchange(onFetched, nullptr)();
}

}  // namespace vm
