// A party held in a room of the game server, named "party". Nothing in the game uses it: the party in use is
// the realtime database's node, and the match server has no such room. It shares the stored "partyId" with
// the party manager, so the two must not be used at one time.
#pragma once

#include "game/match/connection/NetworkController.h"

namespace vm {

/// The client of a party room: connecting to one, and the messages that it sends there.
class PartyNetworkController : public NetworkController {
public:
    static constexpr const char* RoomName = "party";

    static inline Ref<PartyNetworkController> inst;

    std::string DefaultHostURL;

    /// Creates a room, and stores its id once it is joined.
    void ConnectToServer(const Dict& joinData, const std::string& hostURL, Action onConnect,
                         CloseCallback onClose);
    void ConnectToServerById(const Dict& joinData, const std::string& hostURL, const std::string& roomId,
                             Action onConnect, CloseCallback onClose);
    std::string GetStoredPartyId() const;
    void ClearStoredPartyId() const;
    std::string GetPrefPrefix() const { return RoomName; }

    void SendReady(bool ready);
    void SendInMatch(bool inMatch);
    void SendSearchingForMatch();
    void SendMatchInfo(const std::string& host, const List& seatReservations);
    void SendNewInfo(const Dict& info);
    void ReturnToLobby();

private:
    void OnCreate() override;
    void Connect(const Dict& joinData, const std::string& hostURL, const Value& roomData, Action onConnect,
                 CloseCallback onClose, ConnectionType connectionType);
};

}  // namespace vm
