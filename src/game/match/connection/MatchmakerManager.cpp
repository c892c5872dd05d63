/*
 * Runs a player's search for a match, and the screen that counts down to it. A request first waits
 * for the region report; then the ticket is made by a backend command or by writing the document
 * directly. A listener on that document updates the wait estimate, reports a lost ticket, or hands
 * the match to OnSuccess. The direct path also has a routine that asks for a forced match after
 * the time-out. A cancel competes with the match being made, so the outcome of its deletion
 * decides whether the search ends or goes on.
 */
#include "game/match/connection/MatchmakerManager.h"

#include "core/Codec.h"
#include "engine/device/Device.h"
#include "engine/ui/Label.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/DevelopmentAids.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/connection/GameController.h"
#include "game/match/connection/InternetAndGeoManager.h"
#include "game/player/PlayerManager.h"
#include "online/Documents.h"

namespace vm {
namespace {

constexpr const char* kTickets = "tickets";
constexpr const char* kDefaultRegion = "us-east-1";
constexpr double kListenerPollSeconds = 0.5;
constexpr double kSecondForceSeconds = 5;
constexpr int kNarrowBand = 50;
constexpr int kWideBand = 100;
/// A wait estimate that moves by less is the same one.
constexpr float kEstimateTolerance = 0.1f;

/// Empty while there is no player.
std::string PlayerId() {
    return PlayerManager::inst ? PlayerManager::inst->GetUID() : "";
}

void DeleteTicket() {
    Documents::Delete(kTickets, PlayerId()).FireAndForget();
}

// Runs as a transaction, so that a match written between the check and the deletion is not lost.
// False leaves a matched ticket in place for the listener to deliver.
bool DeleteUnlessMatched(DocumentTransaction& transaction) {
    if (!transaction.Snapshot.Data.GetString("matchId").empty()) return false;
    transaction.Delete();
    return true;
}

// Rounds to the nearest multiple of the width, caps that at the player's maximum, then adds a
// neighbour on each side. With a high enough maximum, 1234 trophies give 1200, 1250, 1300 at width
// 50 and 1100, 1200, 1300 at width 100.
List TrophyBand(int trophies, int width) {
    const auto step = static_cast<float>(width);
    const float middle = std::min(std::round(static_cast<float>(trophies) / step) * step,
                                  static_cast<float>(PlayerManager::inst->GetMaxTrophies()));
    return {middle - step, middle, middle + step};
}

// Keeps at least three characters: "1.24.3" gives "1.24", while "1.2" stays whole. So does a
// version without a dot, as rfind then returns the largest size and substr stops at the end.
std::string WithoutLastComponent(const std::string& version) {
    return version.substr(0, std::max<std::size_t>(version.rfind('.'), 3));
}

}  // namespace

VM_DESCRIBE(MatchmakerManager, PCGBehaviour) {}

void MatchmakerManager::OnCreate() {
    ReplaceInstance(inst, this);
    DontDestroyOnLoad(GetObject());
}

float MatchmakerManager::getMatchmakeTimeout(std::string_view matchmakeType) {
    // With zero, Escalate forces a solo match as soon as the ticket is being watched.
    return matchmakeType == "solo" ? 0 : PlayerManager::inst->GetMatchmakeTimeout();
}

Dict MatchmakerManager::JoinDataFor(const std::string& matchId) {
    return {{"uid", PlayerManager::inst ? PlayerId() : "DEBUG_UID"}, {"matchId", matchId}};
}

// Asking for a ticket.

void MatchmakerManager::CreateMatchRequest(MatchRequest newRequest) {
    estimatedWaitTimeSeconds = -1;
    // Built before the request is moved away, since its strings cannot be relied on afterwards.
    const Dict analytics{{"map", newRequest.MapName}, {"mm_type", newRequest.MatchmakeType}};
    Begin(std::move(newRequest), analytics, &MatchmakerManager::SendTicketCommand);
}

void MatchmakerManager::CreateForceMatchRequest(MatchRequest newRequest) {
    estimatedWaitTimeSeconds = getMatchmakeTimeout(newRequest.MatchmakeType);
    const Dict analytics{{"map", newRequest.MapName}};
    Begin(std::move(newRequest), analytics, &MatchmakerManager::WriteTicket);
}

void MatchmakerManager::Begin(MatchRequest newRequest, const Dict& analytics,
                              void (MatchmakerManager::*makeTicket)()) {
    request = std::move(newRequest);
    // Left over from the last search, attemptingToCancel would cancel this one at once, and the
    // other two would end its escalation early.
    matchForce = ticketConsumed = attemptingToCancel = false;
    // A routine from an earlier direct request could otherwise force or delete the new ticket.
    escalation.Stop();
    requestId = Value(static_cast<float>(Time::Now())).ToString();
    analytics.Set("req_id", requestId);
    AnalyticsManager::LogEvent("matchmake_request", analytics);
    GameUtils::LogProduction("MM: Start");

    const auto onRegionKnown = [this, makeTicket] {
        // The player may have cancelled while the region was being found, and then no ticket is
        // made.
        if (attemptingToCancel || PlayerId().empty()) return ReportCancel();
        (this->*makeTicket)();
    };
    InternetAndGeoManager::inst->GenerateInternetReport({this, onRegionKnown});
}

Dict MatchmakerManager::TicketFields() const {
    const InternetAndGeoManager& geo = *InternetAndGeoManager::inst;
    return {{"uids", List::From(request.Uids)},
            {"map", request.MapName},
            {"type", request.MatchmakeType},
            {"region", geo.HasBestRegion() ? geo.BestRegion : kDefaultRegion},
            {"options", request.Options}};
}

void MatchmakerManager::SendTicketCommand() {
    const Dict parameters = TicketFields();
    GameUtils::LogProduction("MM: R " + parameters.GetString("region"));
    parameters.Set("pings", InternetAndGeoManager::inst->RegionPingTimes);
    if (const std::optional<std::string> host = PCGDevSettingsSO::TryGetOverrideURL())
        parameters.Set("host", *host);
    PlayerManager::inst->CallUpdateCommand("createMatchTicket", true, parameters,
                                           kErrorCode_CreateMatchTicket,
                                           {this, &MatchmakerManager::HandleTicketReply});
}

void MatchmakerManager::HandleTicketReply(const Dict& reply) {
    isOkToListen = reply.GetBool("success");
    // The first cancel may have run before the backend made the ticket. It is repeated now, and
    // forced, because attemptingToCancel turns away an ordinary repeat.
    if (attemptingToCancel) return CancelMatchRequest(true);
    if (reply.Contains("cancel")) return ReportCancel();
    isOkToListen ? startTicketListener() : request.OnFail();
}

void MatchmakerManager::WriteTicket() {
    const Dict ticket = TicketFields();
    // The empty matchId marks the ticket as unmatched for HandleTicket and for a cancel. The force
    // key must be present, as HandleTicket ignores a ticket without it.
    ticket.SetAll({{"trophy", request.Trophies},
                   {"tropies", TrophyBand(request.Trophies, kNarrowBand)},
                   {"wideTrophies", TrophyBand(request.Trophies, kWideBand)},
                   {"tier", request.Tier},
                   {"fv", Application::Version()},
                   {"v", WithoutLastComponent(Application::Version())},
                   {"force", false},
                   {"host", ""},
                   {"matchId", ""},
                   {"ct", ServerTimestamp()},
                   {"reserved", false}});
    const auto listen = [this] {
        isOkToListen = true;  // After a failed write, the listener reports the missing ticket.
        startTicketListener();
    };
    Documents::Set(kTickets, PlayerId(), ticket).Then({this, listen});
    escalation = StartRoutine(Escalate());
}

Routine MatchmakerManager::Escalate() {
    const auto isSettled = [this] { return ticketConsumed || matchForce || attemptingToCancel; };
    // Once matchForce is set here it no longer tells whether the search is open. The listener
    // does: it is gone when the ticket has been consumed, lost or cancelled.
    const auto isStillWaiting = [this] { return !attemptingToCancel && ticketListener; };

    // With a time-out of 20 seconds and a running listener, the first force goes out after 20
    // seconds, the second 5 seconds after a refusal. A second refusal deletes the ticket, which
    // the listener reports through OnFail.
    co_await Seconds(getMatchmakeTimeout(request.MatchmakeType));
    while (!isSettled() && !ticketListener) co_await Seconds(kListenerPollSeconds);
    if (isSettled()) co_return;

    matchForce = true;
    GameUtils::LogProduction("MM: Force");
    if (co_await ForceTicket() || !isStillWaiting()) co_return;
    co_await Seconds(kSecondForceSeconds);
    if (!isStillWaiting()) co_return;
    GameUtils::LogProduction("MM: Force2");
    if (!co_await ForceTicket()) DeleteTicket();
}

Task<bool> MatchmakerManager::ForceTicket() const {
    // Turns the callback into a task that can be awaited. The lambda holds its own copy, because
    // the local one is gone when a late answer comes.
    const TaskSource<bool> answer;
    PlayerManager::inst->ForceMatchTicket(request.MapName, request.MatchmakeType,
                                          Unowned([answer](bool isForced) { answer.SetResult(isForced); }));
    return answer.GetTask();
}

// Watching it.

void MatchmakerManager::startTicketListener() {
    // Several paths lead here, so a call while already listening changes nothing.
    if (ticketListener || !isOkToListen || PlayerId().empty()) return;
    ticketListener = Documents::Listen(kTickets, PlayerId(), {this, &MatchmakerManager::HandleTicket});
}

void MatchmakerManager::stopTicketListener() {
    // Cleared even when nothing is being watched, so that startTicketListener does nothing until a
    // ticket is known again.
    isOkToListen = false;
    if (!ticketListener) return;
    GameUtils::LogProduction("MM: Stop");
    ticketListener.Stop();
    ticketConsumed = true;
}

void MatchmakerManager::HandleTicket(const DocumentSnapshot& ticket) {
    if (!ticket.Exists || PlayerId().empty()) {
        // The missing ticket is then taken for the cancel's own work, which FinishCancel reports.
        if (attemptingToCancel) return;
        stopTicketListener();
        return request.OnFail();
    }
    const Dict data = ticket.Data;
    if (ApplicationConstants::DevelopmentBuild) {
        GameUtils::LogDev(fmt::format("Document data for {} document: {}", ticket.Id, Json::Write(data)));
    }
    if (data.GetBool("reserved") || !data.Contains("force")) return;  // The matchmaker is not done with it.
    matchForce = data.GetBool("force");
    estimatedWaitTimeSeconds = data.GetFloat("waitTime", kDefaultWaitTimeSeconds);
    if (!data.GetString("matchId").empty()) ConsumeTicket(data);
}

void MatchmakerManager::ConsumeTicket(const Dict& ticket) {
    const std::string matchId = ticket.GetString("matchId");
    const Dict joinData = JoinDataFor(matchId);
    joinData.Set("options", ticket["options"]);
    GameUtils::LogProduction("MM: Consume");
    EventManager::TriggerEvent(kMatchFoundEvent);
    AnalyticsManager::LogEvent("matchmake_success", "req_id", requestId);
    // Must come before the deletion, or the listener could take the missing ticket for a failure
    // and call OnFail.
    stopTicketListener();
    DeleteTicket();
    // With the request goes its cancel callback: a late cancel finds no ticket, and must not pass for a
    // success.
    std::exchange(request, {}).OnSuccess(ticket.GetString("host"), matchId, joinData);
}

// Cancelling.

void MatchmakerManager::CancelMatchRequest(bool forced) {
    if (std::exchange(attemptingToCancel, true) && !forced) return;
    GameUtils::LogProduction("MM: Cancel Attempt");
    if (PlayerId().empty()) {
        stopTicketListener();
        return GameUtils::LogProduction("Empty Player");
    }
    Documents::RunTransaction(kTickets, PlayerId(), &DeleteUnlessMatched)
        .Then({this, &MatchmakerManager::FinishCancel});
}

void MatchmakerManager::FinishCancel(const Task<bool>& deletion) {
    // Either the transaction failed or the ticket already holds a match. In the second case the
    // listener, still running or started again below, delivers it.
    if (deletion.Failure() || !deletion.Result()) {
        GameUtils::LogProduction("MM: Cancel Failed");
        // The search goes on, and the player may cancel it again.
        attemptingToCancel = false;
        // A cancel that came before the ticket's reply has left nobody watching it.
        if (request.OnSuccess) startTicketListener();
        return;
    }
    AnalyticsManager::LogEvent("matchmake_cancel", "req_id", requestId);
    GameUtils::LogProduction("MM: Cancel Success");
    ReportCancel();
}

void MatchmakerManager::ReportCancel() {
    stopTicketListener();
    // The request is emptied before the callback runs, so OnCancel is called at most once for each
    // request.
    std::exchange(request, {}).OnCancel();
}

void MatchmakerManager::OnApplicationPause(bool isPaused) {
    if (isPaused) forceCancelMatchmake();
}

/// There may be no time left to wait for the backend's answer.
void MatchmakerManager::forceCancelMatchmake() {
    if (!ticketListener) return;
    // Reports the cancel and empties the request first. If the deletion sent after it fails,
    // FinishCancel finds no OnSuccess and does not listen again.
    ReportCancel();
    CancelMatchRequest(false);
}

VM_DESCRIBE(MatchmakerProgressUIController, PCGBehaviour) {
    VM_FIELDS(EstimatedWaitRemainingTexts, OnMatchFound, OnMatchCancelSuccess);
    VM_ACTIONS(CancelMatchmaking);
}

void MatchmakerProgressUIController::OnEnable() {
    EventManager::StartListening(MatchmakerManager::kMatchFoundEvent,
                                 {this, &MatchmakerProgressUIController::HandleMatchFound});
    lastSeenWaitTimeSeconds = 0;  // The next search may well bring the same estimate.
    ShowWait("--");
}

void MatchmakerProgressUIController::OnDisable() {
    EventManager::StopListening(MatchmakerManager::kMatchFoundEvent,
                                {this, &MatchmakerProgressUIController::HandleMatchFound});
}

void MatchmakerProgressUIController::HandleMatchFound() {
    OnMatchFound.Invoke();
    // Counting the current estimate as seen keeps Update from starting a new countdown, and the
    // zero below keeps the text at "Soon".
    lastSeenWaitTimeSeconds = MatchmakerManager::inst->EstimatedWaitTimeSeconds();
    predictedWaitTimeSeconds = 0;
    ShowWait(Localization::Translate("Soon"));
}

void MatchmakerProgressUIController::Update() {
    const float estimate = MatchmakerManager::inst->EstimatedWaitTimeSeconds();
    if (estimate <= 0) return;
    // An estimate of 30 starts the countdown at 30. A later 30.05 lets it run on, while 45
    // restarts it at 45.
    if (std::abs(estimate - lastSeenWaitTimeSeconds) > kEstimateTolerance) {
        predictedWaitTimeSeconds = lastSeenWaitTimeSeconds = estimate;
    }
    predictedWaitTimeSeconds -= Time::Delta();
    ShowWait(predictedWaitTimeSeconds >= 1 ? GameUtils::SpanToTimeString(predictedWaitTimeSeconds)
                                           : Localization::Translate("Soon"));
}

void MatchmakerProgressUIController::ShowWait(const std::string& text) const {
    for (const Ref<Label>& label : EstimatedWaitRemainingTexts) label->SetText(text);
}

void MatchmakerProgressUIController::CancelMatchmaking() {
    // Handed over before the cancel starts, so that it is in place when the outcome arrives.
    GameController::inst->OnMatchmakingCanceled = OnMatchCancelSuccess;
    MatchmakerManager::inst->CancelMatchRequest(false);
}

}  // namespace vm
