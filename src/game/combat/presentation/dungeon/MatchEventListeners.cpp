/*
 * Waits for things to happen in a match and runs authored callback lists in answer. Trigger zones
 * hold back until the rooms have loaded, timers count down in Update, and client event listeners
 * subscribe while enabled and ask Accepts before they fire. The callbacks can in turn use the
 * actions registered on the base class, to send commands to the server or log a tutorial step.
 */
#include "game/combat/presentation/dungeon/MatchEventListeners.h"

#include "core/Text.h"
#include "game/combat/presentation/PlayerPawn.h"
#include "game/combat/presentation/dungeon/Pickups.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/MatchController.h"
#include "game/match/connection/RaidNetworkController.h"

namespace vm {

VM_DESCRIBE(BaseMatchEventListener, PCGBehaviour) {
    VM_ACTION_OVERLOAD(SendCommand, void(const std::string&));
    VM_ACTION_OVERLOAD(SendCommand, void(const std::string&, const CommandFields&));
    VM_ACTIONS(FireTutorialStepEvent);
}

VM_DESCRIBE(TriggerZoneListener, BaseMatchEventListener) {
    VM_FIELDS(FireOnce, EnterAction, ExitAction);
}

VM_DESCRIBE(TimeListener, BaseMatchEventListener) {
    VM_FIELDS(TimeToAction, Action);
}

VM_DESCRIBE(ClientEventListener, BaseMatchEventListener) {
    VM_FIELDS(FireOnce, Action);
}

VM_DESCRIBE(EnemyKilledListener, ClientEventListener) {
    VM_FIELDS(AnyEnemy, EnemyName);
}

VM_DESCRIBE(AbilityUsedListener, ClientEventListener) {}

VM_DESCRIBE(DodgeRollListener, ClientEventListener) {}

VM_DESCRIBE(LevelUpListener, ClientEventListener) {
    VM_FIELDS(TriggerLevel);
}

VM_DESCRIBE(ChoosePerkVisibleListener, ClientEventListener) {}

VM_DESCRIBE(ChoosePerkListener, ClientEventListener) {
    VM_FIELDS(MinLevel);
}

namespace {

void SendToServer(const std::string& command, const Dict& payload, std::string_view failureText) {
    // A std::exception from sending is logged and goes no further, so it does not reach the
    // callback that sent the command. Without a controller the command is dropped silently.
    try {
        if (RaidNetworkController::inst) RaidNetworkController::inst->Send(command, payload);
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, failureText);
    }
}

bool IsLocalPlayer(const Ref<Collider>& collider) {
    // The magnet reaches far ahead of the player whom it belongs to.
    if (collider->GetComponent<PickupController>()) return false;
    // The collider may sit on a part of the pawn, so the search goes up through its parents.
    const Ref<PlayerPawn> pawn = collider->GetComponentInParent<PlayerPawn>();
    return pawn && pawn->IsLocalPlayer();
}

}  // namespace

// Reads `room=2; step=dodge` as room with the text "2" and step with the text "dodge". Only the
// first equals sign of a field splits it, so `a=b=c` gives a the text "b=c".
void CommandFields::Read(const Value& authored, Reader&) {
    for (const std::string& field : Text::Split(authored.AsString(), ';')) {
        const size_t equals = field.find('=');
        if (equals == std::string::npos) throw Error("expected name=value, found \"{}\"", field);
        Payload.Set(Text::Trim(field.substr(0, equals)), Text::Trim(field.substr(equals + 1)));
    }
}

void BaseMatchEventListener::SendCommand(const std::string& command) {
    SendToServer(command, {}, "Exception with MatchEvent Command");
}

void BaseMatchEventListener::SendCommand(const std::string& command, const CommandFields& fields) {
    SendToServer(command, fields.Payload, "Exception with MatchEvent Command w/Params");
}

void BaseMatchEventListener::FireTutorialStepEvent(const std::string& stepName) {
    if (!stepName.empty()) AnalyticsManager::LogEvent("match_tutorial_step2", "step_name", stepName);
}

void TriggerZoneListener::OnStart() {
    EventManager::StartListening("RoomsLoaded", {this, &TriggerZoneListener::HandleRoomsLoaded});
    // The rooms may have loaded before this began to listen, and an active match is taken as the
    // sign of that.
    if (MatchController::inst && MatchController::inst->IsMatchActive) HandleRoomsLoaded();
}

void TriggerZoneListener::OnDisable() {
    EventManager::StopListening("RoomsLoaded", {this, &TriggerZoneListener::HandleRoomsLoaded});
}

void TriggerZoneListener::HandleRoomsLoaded() {
    hasInitialized = true;
    // The exchange also clears the note, so a second RoomsLoaded does not replay the same entry.
    if (std::exchange(pendingShow, false)) Fire(EnterAction, hasTriggeredEnter);
}

void TriggerZoneListener::OnTriggerEnter(const Ref<Collider>& other) {
    if (!IsLocalPlayer(other)) return;
    // An entry before the rooms have loaded is only noted, and HandleRoomsLoaded fires it later.
    pendingShow = !hasInitialized;
    if (hasInitialized) Fire(EnterAction, hasTriggeredEnter);
}

void TriggerZoneListener::OnTriggerExit(const Ref<Collider>& other) {
    if (!IsLocalPlayer(other)) return;
    // Whoever leaves before the rooms have loaded causes neither action, and the single firing of
    // each is not used up.
    pendingShow = false;
    if (hasInitialized) Fire(ExitAction, hasTriggeredExit);
}

void TriggerZoneListener::Fire(const BetterEvent& action, bool& hasTriggered) const {
    // The exchange stands first so that the flag is set whatever FireOnce says. It gives back the
    // old value: false on the first call, which runs the action, and true later, when only a
    // cleared FireOnce lets it run.
    if (!std::exchange(hasTriggered, true) || !FireOnce) action.Invoke();
}

// Each enabling starts the time anew and allows another firing, unlike ClientEventListener, whose
// hasTriggered outlasts being disabled.
void TimeListener::OnEnable() {
    timeRemaining = TimeToAction;
    hasTriggered = false;
}

void TimeListener::Update() {
    timeRemaining -= Time::UnscaledDelta();
    if (timeRemaining <= 0 && !std::exchange(hasTriggered, true)) Action.Invoke();
}

void ClientEventListener::OnEnable() {
    EventManager::StartListening(eventName, {this, &ClientEventListener::HandleEvent});
}

void ClientEventListener::OnDisable() {
    EventManager::StopListening(eventName, {this, &ClientEventListener::HandleEvent});
}

void ClientEventListener::HandleEvent(const EventData& data) {
    // A refused event leaves hasTriggered alone, so the listener goes on waiting for one that
    // fits.
    if (Accepts(data.GetValue())) Fire();
}

void ClientEventListener::Fire() {
    if (!std::exchange(hasTriggered, true) || !FireOnce) Action.Invoke();
}

void ChoosePerkVisibleListener::OnEnable() {
    ClientEventListener::OnEnable();
    // The offer may have been announced before this was listening. With FireOnce, the flag in Fire
    // keeps this check and the event from both running the action.
    if (MatchController::inst && MatchController::inst->IsPerkSelectVisible) Fire();
}

}  // namespace vm
