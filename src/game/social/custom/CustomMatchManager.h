#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "game/social/custom/CustomMatchRules.h"
#include "online/Realtime.h"

namespace vm {

class CustomMatchesSO;

/// The player's place in a custom match, whose whole lobby is one node of the realtime database. Every member
/// listens to the node and writes its own record; the leader also writes the settings, the seats and the
/// match. The screen that registered hears every new state.
class CustomMatchManager : public PCGBehaviour {
public:
    using SetupValidation = vm::SetupValidation;
    using UpdateCallback = Callback<void(const CustomMatchState& state)>;
    using DisconnectCallback = Callback<void(std::string reason)>;

    static constexpr int MAX_PLAYERS = CustomMatchRules::kMaxPlayers;
    static constexpr int MAX_PLAYERS_PER_TEAM = CustomMatchRules::kMaxPlayersPerTeam;
    static constexpr int NUM_TEAMS = CustomMatchRules::kNumTeams;

    static inline Ref<CustomMatchManager> inst;

    /// The settings asset, once the player is initialized.
    Asset<CustomMatchesSO> customMatchesConfig;
    /// The lobby's code; "" when none.
    std::string customMatchId;

    // Queries.
    bool IsInCustomMatch() const { return valueRef.has_value(); }
    bool IsPlayerInCustomMatch(const std::string& playerId) const;
    /// The code of the lobby that this device was last in; "" for none.
    std::string GetStoredCustomMatchId() const;
    const std::string& GetLeaderUid() const { return customMatchState.leaderUid; }
    bool IsPlayerLeader() const;
    const std::string& GetCustomMatchId() const { return customMatchId; }
    const std::string& GetMatchMatchId() const { return customMatchState.matchId; }
    const std::string& GetMatchHost() const { return customMatchState.matchHost; }
    CustomMatchSearchState GetSearchState() const { return customMatchState.state; }
    bool IsPlayerInMatchList(const std::string& uid) const;
    int GetCustomMatchSize() const;
    std::vector<std::string> GetOtherCustomMatchMembersUIDs() const;
    const Asset<CustomMatchesSO>& Config() const { return customMatchesConfig; }
    const vm::CustomMatchState& GetState() const { return customMatchState; }
    static SetupValidation IsSetupValid(const vm::CustomMatchState& state) {
        return CustomMatchRules::IsSetupValid(state);
    }
    static bool CanMatchStart(const vm::CustomMatchState& state) {
        return CustomMatchRules::CanMatchStart(state);
    }

    // Entering and leaving.
    void CreateCustomMatch(Action connectAction, UpdateCallback updateAction,
                           DisconnectCallback disconnectAction, Action disbandAction, Action kickAction);
    void JoinCustomMatch(const std::string& joiningCustomMatchId, Action connectAction,
                         UpdateCallback updateAction, DisconnectCallback disconnectAction,
                         Action disbandAction, Action kickAction);
    /// Attaches to the stored lobby again after a restart. Without one, neither callback runs.
    void Reconnect(Action connectAction, DisconnectCallback disconnectAction);
    /// Hands the current state to the new update callback at once.
    void SetUpdateCallback(UpdateCallback updateAction, DisconnectCallback disconnectAction,
                           Action disbandAction, Action kickAction);
    /// The leader's leaving disbands the lobby.
    void LeaveCustomMatch();
    /// The leader's, and never of the leader.
    void KickPlayer(const std::string& uid);
    /// Takes the uid by value, since a caller's may be a key of the state that this changes.
    void RemovePlayerFromCustomMatch(std::string uid);
    /// After a resume: leaves a lobby that is gone or no longer lists the player.
    void CheckIfCustomMatchExists();
    void ForceUpdate();

    // Writes of one value. Each answers false, writing nothing, when the value is so already.
    bool SetTierNum(int tierNum);
    bool SetPlayerLevelMax(int value);
    bool SetWeaponLevelMax(int value);
    bool SetTalentLevelMax(int value);
    bool SetBonusModifier(const std::string& name);
    bool SetChallengeModifier(const std::string& name);
    bool SetReady(bool ready);
    bool SetConnected(bool connected);
    bool SetMarkedForRemoveAt(double time);
    bool SetInMatch(bool inMatch);
    /// A change that would put more than three in a team is refused, as the backend refuses it.
    bool SetTeam(const std::string& id, int team);
    bool KeepsTeamLimitWithTeam(const std::string& id, int team) const;
    bool SetSlot(const std::string& id, bool isBot, bool isEmpty, int team);
    bool AddKickedPlayer(const std::string& id);
    void UpdateName();
    void UpdateGuildName();
    void UpdateWeapon();
    /// At a match's end: the leader puts the lobby back, and everyone marks themselves out of the match.
    void SetStateLobby();
    void SetStateSearching();
    void SetMatchInfo(const std::string& host, const std::string& matchId);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;
    void OnPlayerInitialized();

    RealtimeRef NodeFor(const std::string& id) const;
    /// Names the node, and forgets any earlier one.
    void Attach(const std::string& id);
    void Detach();
    void StartListening();
    void HandleValueChanged(const RealtimeEvent& event);
    void HandleJoined(const Task<RealtimeOutcome>& task, const Ptr<CustomMatchRules::JoinResult>& result);
    void Disconnect(const std::string& reason);
    void CancelDisconnectWrites() const;
    /// The local player's record, when the lobby lists it.
    CustomMatchPlayerState* MyRecord();
    bool WriteSetting(int& field, int value, std::string_view key);
    bool WriteSetting(std::string& field, const std::string& value, std::string_view key);
    void WriteMine(const Dict& fields) const;
    /// The leader's: sets fields of the lobby, or of the part of it at that path, only while that part is
    /// there.
    void UpdateLobby(TreePath part, const Dict& fields) const;

    std::optional<RealtimeRef> valueRef;
    /// Counts the nodes named, so that a late completion for an earlier one leaves a later one alone.
    int attachment = 0;
    Subscription listener;
    vm::CustomMatchState customMatchState;
    Action onConnectAction;
    UpdateCallback onUpdateAction;
    DisconnectCallback onDisconnectAction;
    Action onDisbandAction;
    Action onKickAction;
    bool initialJoin = false;
};

}  // namespace vm
