#include "game/social/PartyManager.h"

#include "core/Text.h"
#include "engine/device/Preferences.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/connection/ShardingManager.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

constexpr const char* kPartyIdKey = "partyId";

std::string PlayerId() {
    return PlayerManager::inst->GetUID();
}

void StorePartyId(std::string_view partyId) {
    Preferences::SetString(kPartyIdKey, partyId);
    Preferences::Save();
}

}  // namespace

VM_DESCRIBE(PartyManager, PCGBehaviour) {}

void PartyManager::OnCreate() {
    ReplaceInstance(inst, this);
    DontDestroyOnLoad(GetObject());
}

bool PartyManager::IsPlayerLeader() const {
    return !PlayerId().empty() && PlayerId() == partyState.leaderUid;
}

std::string PartyManager::GetStoredPartyId() const {
    return Preferences::GetString(kPartyIdKey);
}

void PartyManager::Reconnect(Action connectAction, DisconnectCallback disconnectAction) {
    partyId = Text::ToUpper(GetStoredPartyId());
    onConnectAction = std::move(connectAction);
    onDisconnectAction = std::move(disconnectAction);
    partyState = {};
    listener.Stop();
    if (partyId.empty()) return;

    const ShardingManager& shards = *PlayerManager::inst->GetShardingManager();
    valueRef = shards.GetRealtimeDBInstanceForPartyGuid(partyId).Child("parties").Child(partyId);
    listener = valueRef->OnValue({this, &PartyManager::HandleValueChanged});
}

void PartyManager::HandleValueChanged(const RealtimeEvent& event) {
    if (!event.Error.empty()) {
        Log::Error("The party cannot be read: {}", event.Error);
        return DropOut(GameUtils::ErrorWithCode(ApplicationConstants::ErrorGenericConnection, "Party71."));
    }
    if (!event.Data.IsDict()) return DropOut("not found");

    partyState = {event.Data.AsDict().GetString("leaderUid")};
    if (const Action onConnect = std::exchange(onConnectAction, {})) {
        onConnect();
        StorePartyId(partyId);
    }
}

void PartyManager::DropOut(const std::string& reason) {
    if (!onDisconnectAction) return;
    onDisconnectAction(reason);
    LeaveParty();
}

void PartyManager::LeaveParty() {
    if (valueRef && !PlayerId().empty()) {
        listener.Stop();
        const RealtimeRef party = *std::exchange(valueRef, {});
        (IsPlayerLeader() ? party : party.Child("players").Child(PlayerId())).Remove().FireAndForget();
    }
    onConnectAction = {};
    onDisconnectAction = {};
    StorePartyId("");
}

void PartyManager::UpdateOwnRecord(const Dict& fields) const {
    if (!valueRef || PlayerId().empty()) return;
    valueRef->Child("players").Child(PlayerId()).Update(fields).FireAndForget();
}

void PartyManager::SetInMatch(bool inMatch) {
    const Dict fields{{"inMatch", inMatch}};
    if (inMatch) fields.Set("isReady", false);
    UpdateOwnRecord(fields);
}

void PartyManager::SetStateLobby() {
    if (!valueRef || !IsPlayerLeader()) return SetInMatch(false);
    UpdateOwnRecord({{"inMatch", false}, {"isReady", false}});
    const Dict lobby{{"state", static_cast<int>(PartySearchState::Lobby)},
                     {"matchId", ""},
                     {"matchHost", ""},
                     {"matchUIDs", List()}};
    valueRef->Update(lobby).FireAndForget();
}

}  // namespace vm
