#pragma once

#include "core/Time.h"
#include "game/match/connection/NetworkController.h"

namespace vm {

/// What it takes to get back into a match. It lives in memory only.
struct ReconnectionInfo {
    /// For the log: it tells only whether there is a session id.
    std::string ToString() const;
    /// The same seat, whenever it lapses.
    bool operator==(const ReconnectionInfo& other) const;

    std::string MatchID;
    /// Without a scheme.
    std::string Host;
    std::string RoomID;
    /// The player's seat. May be empty.
    std::string SessionID;
    /// When the server stops holding the seat, for a record that it offered; a room joined here has none.
    std::optional<DateTime> Lapses;
};

/// The connection to the match room: joining and rejoining it, and every command that the client sends there.
/// It never retries; the play flow decides that.
class RaidNetworkController : public NetworkController {
public:
    static constexpr const char* RoomName = "raid";

    static inline Ref<RaidNetworkController> inst;

    /// Adds the global request parameters to `connectData`. The address starts with "ws://".
    void ConnectToServer(const Dict& connectData, const std::string& hostURL, Action onConnect,
                         CloseCallback closeCallback);
    /// `seatInfo` is a seat reservation in JSON.
    void ConnectToServerWithSeatInfo(const Dict& connectData, const std::string& hostURL,
                                     std::string_view seatInfo, Action onConnect,
                                     CloseCallback closeCallback);
    /// Takes the seat of the stored record again.
    void Reconnect(Action onConnect, CloseCallback closeCallback);
    /// Without `reconnect` it also forgets the record.
    void Disconnect(bool reconnect, bool clearCallbacks, bool force = false, Action onLeft = {}) override;

    /// Replaces the record by the "reconnect" entry of the start-up reply, if that is still of use.
    void TrySetReconnectInfo(const Value& serverData);
    /// A disallowed record is turned down the next time that the server offers it.
    void ClearReconnectInfo(bool disallowCurrent);
    bool DoWeHaveReconnectInfo() { return TryGetReconnectInfo().has_value(); }
    std::optional<ReconnectionInfo> TryGetReconnectInfo();
    /// Without a scheme; empty without a record.
    std::string GetLastHost() const;
    /// A match played again in the open room is rejoined by the seat of that room, which the end of the last
    /// match forgot.
    void KeepSeatForReplay();

    void UpdateDirection(bool isDodging, bool hadInput, float h, float v, float speed, float x, float z,
                         int ticks);
    /// `entityId` is the target's, or empty.
    void PerformAbility(int ndx, float x, float z, float tx, float tz, const std::string& entityId,
                        bool useLocation);
    void MakePerkChoice(int ndx);
    void SendRelay(const std::string& message);
    /// Pickups that follow each other closely travel as one message.
    void CollectXP(int xp);
    void CollectPowerup(const std::string& id, const std::string& type);

    // For development.
    void ForceStartMatch();
    void ForceStartMatchWithBots();
    void CheatCommand(const std::string& command);
    void CheatCommandGeneric(const Value& data);
    void ForceWinMatch();
    void ForceLoseMatch();
    void ForceTieMatch();
    void ConcludeMatch();

private:
    void OnCreate() override;
    void Update() override;
    void FinalizeRoomSetup(const Action& onConnect, const std::string& hostURL,
                           const std::string& matchID) override;

    void HandleReconnectFailure(const std::exception_ptr& failure, const ReconnectionInfo& info);

    std::optional<ReconnectionInfo> currentReconnectInfo;
    /// The seat of the room joined last, kept when the record is forgotten.
    std::optional<ReconnectionInfo> joinedSeat;
    int xpCollected = 0;
    /// What is left of the batch's window, in unscaled seconds.
    float xpTimer = 0;
};

}  // namespace vm
