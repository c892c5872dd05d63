/*
 * Follows a tournament match through local events and raid commands. The start event registers for
 * "tms", whose message brings the duration and start time, and only then is "s" registered, so no
 * state is measured against an unset timer.
 */
#include "game/tournament/ui/TournamentMatchUIController.h"

#include "game/foundation/EventManager.h"
#include "game/match/connection/RaidNetworkController.h"

namespace vm {
namespace {

// OnEnable and OnDisable pick these by index, so a change of order must be made in both.
constexpr const char* kEvents[] = {"WeeklyTournamentStart", "TournamentMatchComplete", "TournamentTimesUp"};

}  // namespace

VM_DESCRIBE(TournamentMatchUIController, MatchTimerUIController) {
    VM_FIELDS(onTournamentMatch, onWin, onTimesUp);
}

void TournamentMatchUIController::OnEnable() {
    EventManager::StartListening(kEvents[0], {this, &TournamentMatchUIController::HandleTournamentStart});
    EventManager::StartListening(kEvents[1], {this, &TournamentMatchUIController::HandleComplete});
    EventManager::StartListening(kEvents[2], {this, &TournamentMatchUIController::HandleTimesUp});
}

void TournamentMatchUIController::OnDisable() {
    EventManager::StopListening(kEvents[0], {this, &TournamentMatchUIController::HandleTournamentStart});
    EventManager::StopListening(kEvents[1], {this, &TournamentMatchUIController::HandleComplete});
    EventManager::StopListening(kEvents[2], {this, &TournamentMatchUIController::HandleTimesUp});
    // The command handlers are bound to this object and must go with it; the controller may
    // already be gone by then.
    if (RaidNetworkController::inst) RaidNetworkController::inst->DeregisterHandler(this);
}

void TournamentMatchUIController::HandleTournamentStart(const EventData&) {
    onTournamentMatch.Invoke();
    if (RaidNetworkController::inst)
        RaidNetworkController::inst->RegisterCommandHandler(
            "tms", {this, &TournamentMatchUIController::HandleTimerStart});
}

void TournamentMatchUIController::HandleTimerStart(const Dict& message) {
    durationTimeS = message.GetDouble("d");
    startTimeMS = message.GetDouble("t");
    onTimerMatch.Invoke();
    RaidNetworkController::inst->RegisterCommandHandler("s",
                                                        {this, &TournamentMatchUIController::HandleState});
}

// The duration is in seconds, the times in milliseconds. With a duration of 180, a start of 5000
// and a message time of 65000, 120000 remain. Late messages stop at zero.
void TournamentMatchUIController::HandleState(const Dict& message) {
    const double remaining = std::max(0.0, durationTimeS * 1000 - (message.GetDouble("m") - startTimeMS));
    ShowRemaining(remaining);
}

}  // namespace vm
