// A party is at most three players who queue together. Its whole state is one node of the realtime database,
// "parties/<code>": each member writes its own record there, and the leader the party's own fields too. There
// is no party server: the leader matchmakes for everyone and publishes the match it found in the node.
#pragma once

#include <map>

#include "game/foundation/PCGBehaviour.h"
#include "online/Realtime.h"

namespace vm {

enum class PartySearchState { Lobby, Searching, Match };

/// One member's record in the party node.
struct PartyPlayerState {
    /// The local player's record, as the player data has it now.
    static PartyPlayerState Local();
    /// Takes the local player's name, guild, weapon, outfit, tier and trophies.
    void UpdateWithCurrentPlayerInfo();
    static PartyPlayerState FromDict(std::string uid, const Dict& record);
    /// The record as stored, without the uid, which is its key.
    Dict ToDictionary() const;

    std::string name;
    std::string guildName;
    std::string guildId;
    std::string weaponId;
    std::string head;
    std::string body;
    std::string trail;
    std::string attachment;
    int tier = 0;
    int trophies = 0;
    std::string seatToken;
    bool isReady = false;
    bool isConnected = true;
    bool inMatch = false;
    std::string uid;
};

/// A party's node, as it was last read. Members come in the order of their keys.
struct PartyState {
    /// The local player as leader and only member.
    static PartyState WithLeader(const PartyPlayerState& leader);
    static PartyState FromDict(const Dict& node);
    Dict ToDict() const;

    const PartyPlayerState* Find(const std::string& uid) const;

    std::string leaderUid;
    PartySearchState state = PartySearchState::Lobby;
    std::string matchId;
    std::string matchHost;
    std::vector<std::string> matchUIDs;
    std::string version;
    /// Members after the last join; a member who leaves is still counted.
    int size = 1;
    std::map<std::string, PartyPlayerState> players;
};

/// The player's place in a party, kept across scene loads.
class PartyManager : public PCGBehaviour {
public:
    using DisconnectCallback = Callback<void(std::string reason)>;
    using UpdateCallback = Callback<void(const PartyState&)>;

    static constexpr int MAX_PLAYERS = 3;
    static constexpr const char* kInvalidCode = "Invalid Party Code";

    static inline Ref<PartyManager> inst;

    bool IsInParty() const { return valueRef.has_value(); }
    bool IsPlayerInParty(const std::string& playerId) const;
    bool IsPlayerLeader() const;
    int GetPartySize() const;
    std::vector<std::string> GetOtherPartyMembersUIDs() const;
    /// True when alone.
    bool AreOtherPlayersReady() const;
    bool IsPlayerInMatchList(const std::string& playerId) const;
    const std::string& GetPartyId() const { return partyId; }
    const std::string& GetLeaderUid() const { return partyState.leaderUid; }
    const std::string& GetMatchMatchId() const { return partyState.matchId; }
    const std::string& GetMatchHost() const { return partyState.matchHost; }
    std::string GetMatchSeatToken() const;
    const PartyState& GetState() const { return partyState; }
    /// The code of the party that this device was last in; empty for none.
    std::string GetStoredPartyId() const;
    /// For activities that are played alone.
    void ShowInPartyNotAllowed() const;

    // `connectAction` runs on the first value read after joining, `updateAction` on every one,
    // `disconnectAction` with the reason when the party is lost, and `disbandAction` when the node goes.
    void CreateParty(Action connectAction, UpdateCallback updateAction, DisconnectCallback disconnectAction,
                     Action disbandAction);
    void JoinParty(const std::string& code, Action connectAction, UpdateCallback updateAction,
                   DisconnectCallback disconnectAction, Action disbandAction);
    /// Attaches to the stored party again. Without one, neither callback runs.
    void Reconnect(Action connectAction, DisconnectCallback disconnectAction);
    /// A leader's leaving disbands the party.
    void LeaveParty();
    /// An update callback receives the current state at once.
    void SetUpdateCallback(UpdateCallback update, Action disband);
    void ForceUpdate();

    // These do nothing outside a party. The two that answer tell whether the flag changed.
    bool SetReady(bool ready);
    bool SetConnected(bool connected);
    void SetInMatch(bool inMatch);
    void SetStateSearching();
    void SetMatchInfo(const std::string& host, const std::string& matchId);
    void SetStateLobby();
    void UpdateName();
    void UpdateGuildChanged();
    void UpdateWeapon();
    void UpdateTrophies();
    void UpdateOutfit();

private:
    void OnCreate() override;
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;

    RealtimeRef NodeFor(const std::string& code) const;
    void StopListening();
    void Listen();
    void FinishJoin(const Task<RealtimeOutcome>& transaction, const Ptr<int>& reasonCode, Action disband);
    void HandleValueChanged(const RealtimeEvent& event);
    void DropOut(const std::string& reason);
    void ArmDisconnectWrite() const;
    void UpdateOwnRecord(const Dict& fields) const;
    /// Sets fields of the party, only while it is still there.
    void UpdateParty(const Dict& fields) const;
    const PartyPlayerState* LocalRecord() const;

    std::optional<RealtimeRef> valueRef;
    Subscription listener;
    std::string partyId;
    PartyState partyState;
    Action onConnectAction;
    UpdateCallback onUpdateAction;
    DisconnectCallback onDisconnectAction;
    Action onDisbandAction;
    bool initialJoin = false;
    /// Until the first value after a reconnect.
    bool isReattaching = false;
};

}  // namespace vm
