/*
 * Ends a match. Every over-message goes through one helper that sets the state flags at once and
 * then raises its own named event; HandleMatchOver alone also notes the winner and brings up the
 * victory stage after a delay. The end event waits for tierMap and the reward event waits for the
 * end event, so a reward that arrives early is still announced second.
 */
#include "game/match/MatchController.h"

#include "game/combat/presentation/PlayerPawn.h"
#include "game/foundation/EventManager.h"
#include "game/match/VictoryStage.h"
#include "game/match/control/PlayerControlManager.h"
#include "game/social/PartyManager.h"
#include "game/social/custom/CustomMatchManager.h"

namespace vm {
namespace {

/// The last blow and the banner play out in the dungeon before the victory stage takes over.
constexpr float kVictoryDelay = 3.2f;
constexpr float kRetryInterval = 0.1f;

}  // namespace

void MatchController::HandleMatchOver(const Dict& message) {
    matchOverHelper("MatchComplete", message);
    winningTeam = message.GetInt("winner", -1);
    handleVictoryScreenSetup();
}

void MatchController::HandleEventMatchComplete(const Dict& message) {
    matchOverHelper("EventMatchComplete", message);
}

void MatchController::HandleEventMatchFail(const Dict& message) {
    matchOverHelper("EventMatchFail", message);
}

void MatchController::HandleTournamentMatchComplete(const Dict& message) {
    matchOverHelper("TournamentMatchComplete", message);
}

void MatchController::HandleTournamentTimesUp(const Dict& message) {
    IsTournamentMatch = true;
    IsTournamentTimesUp = true;
    matchOverHelper("TournamentTimesUp", message);
}

void MatchController::matchOverHelper(const char* eventName, const Dict& message) {
    IsMatchActive = false;
    isMatchOver = true;
    if (PartyManager::inst) PartyManager::inst->SetStateLobby();
    if (CustomMatchManager::inst) CustomMatchManager::inst->SetStateLobby();
    StartRoutine(RaiseEndEvent(eventName, message));
}

// The message is taken by value because the wait can outlast the handler that got it. The event
// name stays a bare pointer, which holds only for text that lives as long as the routine, such as
// the literals passed here.
Routine MatchController::RaiseEndEvent(const char* eventName, Dict message) {
    while (!tierMap) co_await Seconds(kRetryInterval);
    matchCompleteCalled = true;
    EventManager::TriggerEvent(eventName, message);
}

void MatchController::HandleMatchRewards(const Dict& message) {
    StartRoutine(RaiseRewardEvent(message.At("reward").AsDict()));
}

Routine MatchController::RaiseRewardEvent(Dict reward) {
    while (!matchCompleteCalled) co_await Seconds(kRetryInterval);
    EventManager::TriggerEvent("MatchReward", reward);
}

void MatchController::handleVictoryScreenSetup() {
    for (const Ref<PlayerPawn>& player : playerList) {
        if (player) player->isMatchFinished = true;
    }
    After(kVictoryDelay, {this, &MatchController::VictoryScreen});
}

void MatchController::VictoryScreen() {
    VictoryStage::Team ownTeam;
    VictoryStage::Team otherTeam;
    // The loop walks a copy of entityMap, so that the erase below can't invalidate its iterator.
    // Players stay in the map; entries with no pawn match neither branch and stay too.
    for (const auto& [id, pawn] : ById<Ref<DynamicPawn>>(entityMap)) {
        if (const Ref<PlayerPawn> player = pawn.As<PlayerPawn>()) {
            (IsMyTeam(player->team) ? ownTeam : otherTeam).push_back(player);
        } else if (pawn) {
            Destroy(pawn->GetObject());
            entityMap.erase(id);
        }
    }
    inputManager->SetEnabled(false);
    using Outcome = VictoryStage::Outcome;
    // Any negative winner is a tie, and so is a message without one, as HandleMatchOver falls back
    // to -1.
    const Outcome outcome = winningTeam < 0         ? Outcome::Tie
                            : IsMyTeam(winningTeam) ? Outcome::Won
                                                    : Outcome::Lost;
    victoryStage->Show(std::move(ownTeam), std::move(otherTeam), outcome);
}

}  // namespace vm
