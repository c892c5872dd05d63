#include "game/tournament/ui/TournamentMatchUIController.h"

#include <fmt/format.h>

#include "game/foundation/EventManager.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/match/MatchController.h"
#include "game/match/connection/RaidNetworkController.h"

namespace vm {
namespace {

constexpr const char* kEvents[] = {"WeeklyTournamentStart", "TournamentMatchComplete", "TournamentTimesUp"};

}  // namespace

VM_DESCRIBE(TournamentMatchUIController, PCGSerializedBehaviour) {
    VM_FIELDS(onTournamentMatch, onTimerMatch, timerText, countdownTimeRemainingValue, onTimerCountdown,
              countdownFinalTimeRemainingValue, onTimerCountdownFinal, onWin, onTimesUp);
    VM_ACTIONS(Retry, Exit);
}

std::string TournamentMatchUIController::FormatRemaining(double milliseconds) {
    const auto seconds = static_cast<std::int64_t>(std::max(0.0, milliseconds) / 1000);
    return fmt::format("{:02}:{:02}", (seconds / 60) % 60, seconds % 60);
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

void TournamentMatchUIController::HandleState(const Dict& message) {
    const double remaining = std::max(0.0, durationTimeS * 1000 - (message.GetDouble("m") - startTimeMS));
    ShowText(timerText, FormatRemaining(remaining));
    const double remainingSeconds = remaining / 1000;
    if (!hasTriggeredCountdown && remainingSeconds <= countdownTimeRemainingValue) {
        hasTriggeredCountdown = true;
        onTimerCountdown.Invoke();
    }
    if (!hasTriggeredCountdownFinal && remainingSeconds <= countdownFinalTimeRemainingValue) {
        hasTriggeredCountdownFinal = true;
        onTimerCountdownFinal.Invoke();
    }
}

void TournamentMatchUIController::Retry() {
    if (MatchController::inst) MatchController::inst->HandleOnRetry();
}

void TournamentMatchUIController::Exit() {
    if (MatchController::inst) MatchController::inst->HandleOnExit();
}

}  // namespace vm
