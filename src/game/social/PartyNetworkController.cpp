/*
 * Runs the client side of a party room: it opens or joins one through NetworkController and sends
 * short named messages to it. Both ways of connecting pass through Connect, which forgets the
 * stored room id at the start and saves the new one once connected. The send methods hold no state
 * of their own, so a connection has to be made before they are of use.
 */
#include "game/social/PartyNetworkController.h"

#include "engine/device/Preferences.h"
#include "game/foundation/ApplicationConstants.h"

namespace vm {
namespace {

constexpr const char* kPartyIdKey = "partyId";

void StorePartyId(std::string_view partyId) {
    Preferences::SetString(kPartyIdKey, partyId);
    Preferences::Save();
}

}  // namespace

VM_DESCRIBE(PartyNetworkController, NetworkController) {
    VM_FIELDS(DefaultHostURL);
}

void PartyNetworkController::OnCreate() {
    NetworkController::OnCreate();
    DefaultHostURL = ApplicationConstants::DefaultURL;
    // The newest instance wins: an earlier one is destroyed and this one takes its place across
    // scene loads.
    if (inst && inst.Get() != this) Destroy(inst->GetObject());
    inst = this;
    DontDestroyOnLoad(GetObject());
}

void PartyNetworkController::ConnectToServer(const Dict& joinData, const std::string& hostURL,
                                             Action onConnect, CloseCallback onClose) {
    // Creating passes the room's name where joining passes a room id; the connection type tells
    // the base class which of the two it was given.
    Connect(joinData, hostURL, RoomName, std::move(onConnect), std::move(onClose), ConnectionType::Create);
}

void PartyNetworkController::ConnectToServerById(const Dict& joinData, const std::string& hostURL,
                                                 const std::string& roomId, Action onConnect,
                                                 CloseCallback onClose) {
    Connect(joinData, hostURL, roomId, std::move(onConnect), std::move(onClose), ConnectionType::JoinById);
}

void PartyNetworkController::Connect(const Dict& joinData, const std::string& hostURL, const Value& roomData,
                                     Action onConnect, CloseCallback onClose, ConnectionType connectionType) {
    // Cleared before the attempt, so a connection that fails leaves no id of an earlier room
    // behind.
    StorePartyId("");
    Log::Info("Connecting to: {}", hostURL);
    const auto connected = [this, onConnect] {
        // The id is known only after connecting. It is stored before the caller's callback, which
        // can therefore already read it back.
        StorePartyId(GetRoomId());
        if (onConnect) onConnect();
    };
    NetworkController::ConnectToServer(
        joinData, hostURL, roomData, {this, connected}, std::move(onClose), [] {}, connectionType);
}

std::string PartyNetworkController::GetStoredPartyId() const {
    return Preferences::GetString(kPartyIdKey);
}

void PartyNetworkController::ClearStoredPartyId() const {
    StorePartyId("");
}

void PartyNetworkController::SendReady(bool ready) {
    Send("ready", Dict{{"r", ready}});
}

void PartyNetworkController::SendInMatch(bool inMatch) {
    Send("match", Dict{{"m", inMatch}});
}

void PartyNetworkController::SendSearchingForMatch() {
    Send("search");
}

void PartyNetworkController::SendMatchInfo(const std::string& host, const List& seatReservations) {
    Send("info", Dict{{"host", host}, {"seats", seatReservations}});
}

void PartyNetworkController::SendNewInfo(const Dict& info) {
    Send("update", info);
}

void PartyNetworkController::ReturnToLobby() {
    Send("lobby");
}

}  // namespace vm
