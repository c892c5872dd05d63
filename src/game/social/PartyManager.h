#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "online/Realtime.h"

namespace vm {

enum class PartySearchState { Lobby, Searching, Match };

/// A party's node, as it was last read.
struct PartyState {
    std::string leaderUid;
};

/// The player's place in a party, whose whole state is one node of the realtime database. Each member writes
/// its own record there, and the leader the party's own fields too.
class PartyManager : public PCGBehaviour {
public:
    using DisconnectCallback = Callback<void(std::string reason)>;

    static inline Ref<PartyManager> inst;

    bool IsInParty() const { return valueRef.has_value(); }
    bool IsPlayerLeader() const;
    /// The code of the party that this device was last in; empty for none.
    std::string GetStoredPartyId() const;

    /// Attaches to the stored party again. Without one, neither callback runs.
    void Reconnect(Action connectAction, DisconnectCallback disconnectAction);
    /// A leader's leaving disbands the party.
    void LeaveParty();

    // These do nothing outside a party.
    void SetInMatch(bool inMatch);
    void SetStateLobby();

private:
    void OnCreate() override;
    void HandleValueChanged(const RealtimeEvent& event);
    void DropOut(const std::string& reason);
    void UpdateOwnRecord(const Dict& fields) const;

    std::optional<RealtimeRef> valueRef;
    Subscription listener;
    std::string partyId;
    PartyState partyState;
    Action onConnectAction;
    DisconnectCallback onDisconnectAction;
};

}  // namespace vm
