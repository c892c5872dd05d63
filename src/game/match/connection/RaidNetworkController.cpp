/*
 * Joins, rejoins and leaves the match room, and turns the match's commands into keyed messages for
 * it. One record says how to get back in: it is written when a room is set up or when the start-up
 * reply offers a seat, and Reconnect reads it. Two copies stand beside it: the seat joined last,
 * from which a replay restores the record, and a disallowed one in process state, which filters
 * later offers. Commands go out at once, except experience, which is summed up first and sent from
 * Update.
 */
#include "game/match/connection/RaidNetworkController.h"

#include "core/Codec.h"
#include "engine/scene/Scenes.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/connection/GameController.h"
#include "game/player/PlayerManager.h"
#include "online/Rooms.h"

namespace vm {
namespace {

constexpr float kXpBatchSeconds = 0.1f;
constexpr int kNoTarget = -1;

/// It outlasts the reload that brings the next offer.
ProcessState<std::optional<ReconnectionInfo>> disallowedReconnectInfo;

/// None for an offer that is incomplete or has run out.
std::optional<ReconnectionInfo> ReadOffer(const Dict& offer) {
    const DateTime ttl = offer.At("ttl").AsDateTime();
    // The session ID is not required. An offer without one still passes, and the start-up step
    // then joins by match ID instead of taking the seat again.
    const bool isComplete =
        offer["roomID"].HasValue() && offer["matchID"].HasValue() && offer["host"].HasValue();
    // The comparison uses the server's time, because the server set the limit. An offer counts as
    // run out at the very moment of its ttl, not just after it.
    if (!isComplete || PlayerManager::inst->ServerTime() >= ttl) return std::nullopt;
    return ReconnectionInfo{offer.GetString("matchID"), offer.GetString("host"), offer.GetString("roomID"),
                            offer.GetString("sessionID"), ttl};
}

// Runs on every change of the active scene and reports only the match scene. FinalizeRoomSetup
// reports the other half, the joined room, to the same GameController.
void WatchForMatchScene(const std::string&, const std::string& newScene) {
    if (newScene == SceneNames::kGame) GameController::NoteMatchSceneLoaded();
}

}  // namespace

std::string ReconnectionInfo::ToString() const {
    return fmt::format("MatchID: {}; Host: {}; RoomID: {}; SessionID: {}", MatchID, Host, RoomID,
                       SessionID.empty() ? "null" : "set");
}

// Lapses must stay out of this. A seat joined here has no lapse time, while the same seat offered
// by the server has one, so comparing it would let a disallowed seat slip through
// TrySetReconnectInfo.
bool ReconnectionInfo::operator==(const ReconnectionInfo& other) const {
    return std::tie(MatchID, Host, RoomID, SessionID) ==
           std::tie(other.MatchID, other.Host, other.RoomID, other.SessionID);
}

VM_DESCRIBE(RaidNetworkController, NetworkController) {}

void RaidNetworkController::OnCreate() {
    NetworkController::OnCreate();
    // The newest instance wins. The older object has to be destroyed before `inst` is overwritten,
    // since `inst` is what leads to it.
    if (inst) Destroy(inst->GetObject());
    inst = this;
    DontDestroyOnLoad(GetObject());
    Scenes::ActiveSceneChanged().Add({this, &WatchForMatchScene});
}

// Joining and leaving.

void RaidNetworkController::ConnectToServer(const Dict& connectData, const std::string& hostURL,
                                            Action onConnect, CloseCallback closeCallback) {
    Log::Info("Connecting to: {}", hostURL);
    // The parameters go in before the first attempt, so that both attempts below carry them.
    GameUtils::InsertGlobalRequestParams(connectData);
    // Captures copies, because the second attempt can run long after this method and its reference
    // parameters are gone.
    const auto connect = [=, this](ConnectionType type, const Action& onAuthError) {
        NetworkController::ConnectToServer(connectData, hostURL, RoomName, onConnect, closeCallback,
                                           onAuthError, type);
    };
    const Action giveUp = Unowned([closeCallback] { closeCallback("Opps, something went wrong.", false); });
    // An auth error on the first attempt leads to a second one that asks for a new room. An auth
    // error there runs giveUp, which reports to closeCallback, so there is no third attempt.
    connect(ConnectionType::JoinOrCreate, {this, [=] { connect(ConnectionType::Create, giveUp); }});
}

void RaidNetworkController::ConnectToServerWithSeatInfo(const Dict& connectData, const std::string& hostURL,
                                                        std::string_view seatInfo, Action onConnect,
                                                        CloseCallback closeCallback) {
    const Value reservation = Json::Parse(seatInfo);
    GameUtils::InsertGlobalRequestParams(connectData);
    // The parsed reservation takes the place of the room name. The auth-error action is left
    // empty, so unlike ConnectToServer this path sets up no second attempt.
    NetworkController::ConnectToServer(connectData, hostURL, reservation, std::move(onConnect),
                                       std::move(closeCallback), {}, ConnectionType::ConsumeSeat);
}

void RaidNetworkController::Reconnect(Action onConnect, CloseCallback closeCallback) {
    // Stored before the checks, so that a refusal here and a later failure in
    // HandleReconnectFailure reach the caller through the same callback.
    onClose = std::move(closeCallback);
    if (!currentReconnectInfo) return onClose("No reconnect info", false);
    // A copy, since the record can be cleared or replaced while the request is under way, and both
    // outcomes still need its values.
    const ReconnectionInfo info = *currentReconnectInfo;
    if (info.Host.empty()) return onClose("Invalid Host", false);
    // A stored record may lack its session ID, so callers have to look at it first and use
    // ConnectToServer in that case.
    if (info.SessionID.empty() || info.RoomID.empty()) {
        return onClose("Cannot Reconnect without having a roomId and sessionId", false);
    }

    const std::string address = SecureAddress("ws://" + info.Host);
    const auto finish = [=, this] {
        Log::Info("Reconnected into room successfully");
        FinalizeRoomSetup(onConnect, address, info.MatchID);
    };
    const auto fail = [=, this](const std::exception_ptr& failure) { HandleReconnectFailure(failure, info); };
    AwaitRoom(RoomClient(address).Reconnect(info.RoomID, info.SessionID), {this, finish}, {this, fail});
}

// Only logs and reports. The record stays in place, and the close callback decides its fate: at
// start-up that callback forgets it.
void RaidNetworkController::HandleReconnectFailure(const std::exception_ptr& failure,
                                                   const ReconnectionInfo& info) {
    GameUtils::LogException(failure, "Failed Reconnect Info: " + info.ToString());
    onClose("Cannot reconnect: " + MessageOf(failure), false);
}

void RaidNetworkController::FinalizeRoomSetup(const Action& onConnect, const std::string& hostURL,
                                              const std::string& matchID) {
    GameController::NoteRoomJoined();
    // The connection goes ahead even when a part is missing. Both stored seats then keep their
    // earlier values, which is why KeepSeatForReplay compares room IDs before it trusts
    // joinedSeat.
    if (matchID.empty() || hostURL.empty() || GetRoomId().empty()) {
        Log::Info("[~] Connected, but could not store reconnect info (missing match, host, or room ID)");
    } else {
        const std::string host = Text::Replace(Text::Replace(hostURL, "wss://", ""), "ws://", "");
        // Both copies start out equal, but only currentReconnectInfo is cleared later. Lapses
        // stays unset, so TryGetReconnectInfo does not expire this record by time.
        currentReconnectInfo = joinedSeat = ReconnectionInfo{matchID, host, room->Id(), room->SessionId()};
        Log::Info("[~] Connected, set reconnect info to {}", currentReconnectInfo->ToString());
    }
    // Comes last, so that the record is already in place when onConnect is handed on.
    NetworkController::FinalizeRoomSetup(onConnect, hostURL, matchID);
}

void RaidNetworkController::Disconnect(bool reconnect, bool clearCallbacks, bool force, Action onLeft) {
    // Passing false leaves the disallowed record as it is. joinedSeat also survives, so a replay
    // in the same room can still bring the record back.
    if (!reconnect) ClearReconnectInfo(false);
    NetworkController::Disconnect(reconnect, clearCallbacks, force, std::move(onLeft));
}

// The reconnect record.

void RaidNetworkController::TrySetReconnectInfo(const Value& serverData) {
    // Clearing first means that each early return below leaves no record, whether the entry is
    // missing, unreadable, run out or disallowed.
    ClearReconnectInfo(false);
    if (!serverData.HasValue()) return;
    std::optional<ReconnectionInfo> offered;
    Log::Guard("Could not read the reconnect info", [&] { offered = ReadOffer(serverData.AsDict()); });
    if (!offered) return;

    // The refusal works once. If seat A is disallowed, its next offer is dropped and the mark
    // removed, and a further offer of A is accepted. With nothing disallowed the right side is
    // empty and equals no offer.
    if (offered == *disallowedReconnectInfo) {
        Log::Info("[~] Trying to set DISALLOWED reconnect info with host {}", offered->Host);
        Log::Info("Ignoring and clearing disallowed reconnection info");
        return disallowedReconnectInfo->reset();
    }
    currentReconnectInfo = offered;
    Log::Info("[~] Set reconnect info: {}", offered->ToString());
}

// Without a current record there is nothing to disallow, so even a call with true takes the normal
// branch and an earlier disallowed seat stays marked.
void RaidNetworkController::ClearReconnectInfo(bool disallowCurrent) {
    if (disallowCurrent && currentReconnectInfo) {
        Log::Info("[~] Clearing reconnect info, setting disallowed ({})", currentReconnectInfo->Host);
        *disallowedReconnectInfo = currentReconnectInfo;
    } else {
        Log::Info("[~] Clearing reconnect info normally");
    }
    currentReconnectInfo.reset();
}

// A seat that the server has stopped holding is not tried: the room would turn the player away.
std::optional<ReconnectionInfo> RaidNetworkController::TryGetReconnectInfo() {
    // Asking can change the state: a lapsed record is dropped for good, also when the question
    // comes through DoWeHaveReconnectInfo. A record without a lapse time passes.
    const bool isLapsed = currentReconnectInfo && currentReconnectInfo->Lapses &&
                          PlayerManager::inst->ServerTime() >= *currentReconnectInfo->Lapses;
    if (isLapsed) currentReconnectInfo.reset();
    Log::Info("[~] Polling reconnect info: {}",
              currentReconnectInfo ? currentReconnectInfo->ToString() : "none");
    return currentReconnectInfo;
}

void RaidNetworkController::KeepSeatForReplay() {
    // joinedSeat can belong to an earlier room. If it names room A while room B is open, the
    // record is left alone.
    if (!joinedSeat || joinedSeat->RoomID != GetRoomId()) return;
    currentReconnectInfo = joinedSeat;
    Log::Info("[~] Kept reconnect info for a replay: {}", joinedSeat->ToString());
}

// Reads the record as it stands, without the lapse test of TryGetReconnectInfo.
std::string RaidNetworkController::GetLastHost() const {
    Log::Info("[~] Polling last host ({})", currentReconnectInfo ? currentReconnectInfo->Host : "none");
    return currentReconnectInfo ? currentReconnectInfo->Host : "";
}

// The match's commands.

void RaidNetworkController::UpdateDirection(bool isDodging, bool hadInput, float h, float v, float speed,
                                            float x, float z, int ticks) {
    Send("m", Dict{{"d", isDodging},
                   {"hadInput", hadInput},
                   {"h", h},
                   {"v", v},
                   {"s", speed},
                   {"x", x},
                   {"z", z},
                   {"t", ticks},
                   {"ts", Time::Scale()}});
}

void RaidNetworkController::PerformAbility(int ndx, float x, float z, float tx, float tz,
                                           const std::string& entityId, bool useLocation) {
    // The target travels as a number: "17" is sent as 17, and an empty ID as -1.
    const int target = entityId.empty() ? kNoTarget : Value(entityId).AsInt();
    Send("a",
         Dict{{"n", ndx}, {"x", x}, {"z", z}, {"tx", tx}, {"tz", tz}, {"l", useLocation}, {"e", target}});
}

void RaidNetworkController::MakePerkChoice(int ndx) {
    Send("pk", Dict{{"n", ndx}});
}

void RaidNetworkController::SendRelay(const std::string& message) {
    Send("relay", Dict{{"m", message}});
}

void RaidNetworkController::CollectXP(int xp) {
    // Only the first pickup of a batch starts the window, so a steady stream can't put off the
    // message. Pickups of 5 and, 0.06 seconds later, 3 go out as one message of 8 once 0.1 seconds
    // have passed since the first.
    if (xpCollected == 0) xpTimer = kXpBatchSeconds;
    xpCollected += xp;
}

void RaidNetworkController::Update() {
    // Unscaled time keeps the window the same length when the game is slowed or paused. Between
    // batches the timer runs on below zero, and the test of the sum keeps empty messages from
    // going out.
    xpTimer -= Time::UnscaledDelta();
    // The exchange reads the sum and sets it to zero in one step, so the next pickup finds zero
    // and opens a new window.
    if (xpTimer <= 0 && xpCollected > 0) Send("xp", Dict{{"v", std::exchange(xpCollected, 0)}});
}

void RaidNetworkController::CollectPowerup(const std::string& id, const std::string& type) {
    Send("pu", Dict{{"t", type}, {"i", id}});
}

void RaidNetworkController::ForceStartMatch() {
    Send("st", Dict{{"bots", false}});
}

void RaidNetworkController::ForceStartMatchWithBots() {
    Send("st", Dict{{"bots", true}});
}

void RaidNetworkController::CheatCommand(const std::string& command) {
    CheatCommandGeneric(Dict{{"command", command}});
}

void RaidNetworkController::CheatCommandGeneric(const Value& data) {
    Send("cheat", data);
}

// The three forced results share one message. A win sets `win`, a tie sets `tie`, and a loss
// leaves both false.
void RaidNetworkController::ForceWinMatch() {
    Send("fin", Dict{{"win", true}, {"tie", false}});
}

void RaidNetworkController::ForceLoseMatch() {
    Send("fin", Dict{{"win", false}, {"tie", false}});
}

void RaidNetworkController::ForceTieMatch() {
    Send("fin", Dict{{"win", false}, {"tie", true}});
}

void RaidNetworkController::ConcludeMatch() {
    Send("conclude", Dict());
}

}  // namespace vm
