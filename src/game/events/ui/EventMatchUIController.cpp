/*
 * Drives the HUD of an event match from game events and server messages. HandleRoomsLoaded has to
 * come first: it stores the map, whose time limit the clock needs, and registers the message
 * handlers if it is an event map. The start message sets the clock's origin, and each state
 * message then works out the time left from the time it carries, so no local timer is kept.
 */
#include "game/events/ui/EventMatchUIController.h"

#include "engine/assets/Localization.h"
#include "engine/ui/Label.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/match/TierMapSO.h"
#include "game/match/connection/RaidNetworkController.h"
#include "game/social/PartyManager.h"

namespace vm {

VM_DESCRIBE(EventMatchUIController, MatchTimerUIController) {
    VM_FIELDS(onEventMatch, onWin, onLose, onLoseInParty, lossReasonText, lossTipText);
}

// The views point at string literals, so they stay valid after the call.
std::string_view EventMatchUIController::FailReasonTerm(int reason) {
    switch (reason) {
        case 1: return "Event_Fail_Time";
        case 2: return "Event_Fail_PlayerDeath";
        case 3: return "Event_Fail_TeammateDeath";
        default: return "";
    }
}

void EventMatchUIController::OnEnable() {
    EventManager::StartListening("RoomsLoaded", {this, &EventMatchUIController::HandleRoomsLoaded});
    EventManager::StartListening("EventMatchComplete",
                                 {this, &EventMatchUIController::HandleEventMatchComplete});
    EventManager::StartListening("EventMatchFail", {this, &EventMatchUIController::HandleEventMatchFail});
}

void EventMatchUIController::OnDisable() {
    EventManager::StopListening("RoomsLoaded", {this, &EventMatchUIController::HandleRoomsLoaded});
    EventManager::StopListening("EventMatchComplete",
                                {this, &EventMatchUIController::HandleEventMatchComplete});
    EventManager::StopListening("EventMatchFail", {this, &EventMatchUIController::HandleEventMatchFail});
    // Drops the handlers that HandleRoomsLoaded registered.
    if (RaidNetworkController::inst) RaidNetworkController::inst->DeregisterHandler(this);
}

void EventMatchUIController::HandleRoomsLoaded(const EventData& data) {
    const auto* map = data.TryAs<Asset<TierMapSO>>();
    // Anything but a map empties the field, so that the map of an earlier match is not kept.
    tierMap = map ? *map : Asset<TierMapSO>();
    if (!tierMap || !tierMap->isEventMap || !RaidNetworkController::inst) return;
    onEventMatch.Invoke();
    if (tierMap->eventTimeLimitSeconds > 0)
        RaidNetworkController::inst->RegisterCommandHandler(
            "ems", {this, &EventMatchUIController::HandleTimerStart});
    RaidNetworkController::inst->RegisterCommandHandler("s", {this, &EventMatchUIController::HandleState});
}

void EventMatchUIController::HandleTimerStart(const Dict& message) {
    startTimeMS = message["t"].AsFloat();
    onTimerMatch.Invoke();
}

void EventMatchUIController::HandleState(const Dict& message) {
    const double now = message["m"].AsFloat();
    // A start of 10000, a now of 25000 and a limit of 60 seconds leave 45000 ms; past the end the
    // result is held at 0.
    const double remaining = std::max(0.0, startTimeMS - now + tierMap->eventTimeLimitSeconds * 1000.0);
    ShowRemaining(remaining);
}

void EventMatchUIController::HandleEventMatchComplete() {
    onWin.Invoke();
}

void EventMatchUIController::HandleEventMatchFail(const EventData& data) {
    const int reason = data.GetValue()["reason"].AsInt();
    const bool isInParty = PartyManager::inst && PartyManager::inst->IsInParty();
    (isInParty ? onLoseInParty : onLose).Invoke();
    // Reason 2 gives the player-death term; an unknown reason leaves the label as it was.
    if (const std::string_view term = FailReasonTerm(reason); !term.empty())
        ShowText(lossReasonText, Localization::Translate(std::string(term)));
    if (tierMap) ShowText(lossTipText, tierMap->eventLossTip.Translate());
}

}  // namespace vm
