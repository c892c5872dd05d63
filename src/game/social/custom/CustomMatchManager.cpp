/*
 * Runs the client's side of a custom match lobby, a shared database node that its members listen
 * to. Creating, joining or reconnecting attaches to the node, and after that HandleValueChanged
 * replaces the local state with each value and decides whether the player is still in. Setters
 * change the local copy first and then write the changed fields: members write their own record,
 * the leader the lobby's fields and the seats. Joining, removal and checks run as transactions,
 * whose late answers are dropped once the attachment number has moved on. Leaving clears the
 * callbacks for connection, updates and disconnection and forgets the stored id.
 */
#include "game/social/custom/CustomMatchManager.h"

#include <charconv>

#include "core/Text.h"
#include "engine/device/Preferences.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/connection/ShardingManager.h"
#include "game/player/PlayerManager.h"
#include "game/progression/WeaponSO.h"
#include "game/social/LobbyCode.h"
#include "game/social/custom/CustomMatchesSO.h"
#include "game/social/guilds/GuildManager.h"

namespace vm {
namespace {

constexpr const char* kCustomMatchIdKey = "customMatchId";

// Empty while there is no player service, so code that compares ids has to rule out the empty one.
std::string PlayerId() {
    return PlayerManager::inst ? PlayerManager::inst->GetUID() : "";
}

// Saved at once, so that the id is there for Reconnect after the app has been ended abruptly.
void StoreCustomMatchId(std::string_view id) {
    Preferences::SetString(kCustomMatchIdKey, id);
    Preferences::Save();
}

void ClearReturningId() {
    if (ApplicationManager::inst) ApplicationManager::inst->returningFromCustomMatchId.clear();
}

List ToList(const std::vector<std::string>& texts) {
    return List::From(texts);
}

/// A write that the lobby refused or that the network lost: the lobby's listener brings back what it holds.
template <class T>
void WarnIfLost(const Task<T>& write, std::string_view what) {
    // The text is captured as a view and read when the write finishes, so callers must pass
    // something that lives that long, such as a literal. A cancelled write is not reported, since
    // the test is for a fault.
    write.Then(Unowned([what](const Task<T>& done) {
        if (done.IsFaulted())
            Log::Warning("The custom match took no {}: {}", what, MessageOf(done.Failure()));
    }));
}

}  // namespace

VM_DESCRIBE(CustomMatchManager, PCGBehaviour) {
    VM_ACTIONS(LeaveCustomMatch, ForceUpdate);
}

void CustomMatchManager::OnCreate() {
    ReplaceInstance(inst, this);
    DontDestroyOnLoad(GetObject());
}

void CustomMatchManager::OnEnable() {
    EventManager::StartListening("PlayerInitialized", {this, &CustomMatchManager::OnPlayerInitialized});
}

void CustomMatchManager::OnDisable() {
    EventManager::StopListening("PlayerInitialized", {this, &CustomMatchManager::OnPlayerInitialized});
}

void CustomMatchManager::OnPlayerInitialized() {
    // CreateCustomMatch dereferences this configuration, so it must not be called before the
    // player has been initialized.
    customMatchesConfig = PlayerManager::inst->GetCustomMatchesConfig();
}

void CustomMatchManager::OnApplicationPause(bool isPaused) {
    // A pausing member stays in the lobby, shown as disconnected and not ready. The cast drops the
    // setter's result, as this method returns nothing.
    if (isPaused) return void(SetConnected(false));
    // The lobby may have closed or dropped the player during the pause, so the database is asked
    // again. The answer comes later; the two writes below do not wait for it, and do nothing when
    // the player has no record here.
    CheckIfCustomMatchExists();
    SetMarkedForRemoveAt(0);
    SetConnected(true);
}

void CustomMatchManager::OnApplicationQuit() {
    LeaveCustomMatch();
}

// Queries.

bool CustomMatchManager::IsPlayerInCustomMatch(const std::string& playerId) const {
    return IsInCustomMatch() && customMatchState.FindPlayer(playerId) != nullptr;
}

std::string CustomMatchManager::GetStoredCustomMatchId() const {
    return Preferences::GetString(kCustomMatchIdKey);
}

bool CustomMatchManager::IsPlayerLeader() const {
    // The first test matters: without a player and without a lobby both ids are empty, and
    // comparing them alone would make a leader of nobody.
    return !PlayerId().empty() && PlayerId() == customMatchState.leaderUid;
}

bool CustomMatchManager::IsPlayerInMatchList(const std::string& uid) const {
    return std::ranges::count(customMatchState.matchUIDs, uid) > 0;
}

int CustomMatchManager::GetCustomMatchSize() const {
    return IsInCustomMatch() ? static_cast<int>(customMatchState.players.size()) : 0;
}

std::vector<std::string> CustomMatchManager::GetOtherCustomMatchMembersUIDs() const {
    std::vector<std::string> others;
    for (const auto& [uid, record] : customMatchState.players) {
        if (uid != PlayerId()) others.push_back(uid);
    }
    return others;
}

// Entering and leaving.

RealtimeRef CustomMatchManager::NodeFor(const std::string& id) const {
    const ShardingManager& shards = *PlayerManager::inst->GetShardingManager();
    return shards.GetRealtimeDBInstanceForCustomMatchGuid(id).Child("matches").Child(id);
}

void CustomMatchManager::Attach(const std::string& id) {
    listener.Stop();
    customMatchId = id;
    valueRef = NodeFor(id);
    // Marks the answers of earlier requests as stale. If a join was sent under number 5 and the
    // player leaves, Detach makes it 6; the join's answer still carries 5 and is ignored. Both
    // Attach and Detach count up, so returning to the same lobby gives a new number too.
    ++attachment;
}

void CustomMatchManager::Detach() {
    listener.Stop();
    valueRef.reset();
    ++attachment;
}

void CustomMatchManager::StartListening() {
    // Needs a preceding Attach, which sets valueRef and has stopped the former listener.
    listener = valueRef->OnValue({this, &CustomMatchManager::HandleValueChanged});
}

void CustomMatchManager::CreateCustomMatch(Action connectAction, UpdateCallback updateAction,
                                           DisconnectCallback disconnectAction, Action disbandAction,
                                           Action kickAction) {
    onConnectAction = std::move(connectAction);
    onUpdateAction = std::move(updateAction);
    onDisconnectAction = std::move(disconnectAction);
    onDisbandAction = std::move(disbandAction);
    onKickAction = std::move(kickAction);
    const std::string id = Text::ToUpper(NewLobbyCode(PlayerId()));

    const CustomMatchesSO& config = *customMatchesConfig;
    vm::CustomMatchState created;
    const std::string uid = PlayerId();
    // The creator's own record, the leader's id and the order all name the same player, so the
    // first state written is complete for a lobby of one.
    created.players.emplace(uid, CustomMatchPlayerState::ForLocalPlayer());
    created.leaderUid = uid;
    created.playerOrder = {uid};
    created.version = GameUtils::GetCompatibilityVersion();
    // The player's tier may lie outside what custom matches allow, so it is brought into the
    // configured range before it becomes the lobby's setting.
    created.tierNum = config.ClampTier(PlayerManager::inst->GetCurrentTier());
    created.playerLevelMax = config.playerLevelMax;
    created.weaponLevelMax = config.weaponLevelMax;
    created.talentLevelMax = config.talentLevelMax;
    created.size = 1;
    // The creator takes one place, so one seat fewer than MAX_PLAYERS is made. Seats start as bots
    // that are not empty, positions 0 and 1 on team 0 and those from 2 up on team 1. The position
    // as text is the seat's id, which SetSlot reads back as an index.
    for (int position = 0; position < MAX_PLAYERS - 1; ++position) {
        created.slots.push_back(
            CustomMatchPlayerState::Seat(std::to_string(position), true, false, position < 2 ? 0 : 1));
    }
    // Set before anything is sent, so IsPlayerLeader already holds while the write is under way.
    customMatchState = created;

    Attach(id);
    // The creator knows that the lobby exists, so a missing node later means that it was disbanded
    // and not that it was not found.
    initialJoin = false;
    // The lobby is written before the listener opens, because a listener on a node without data
    // would take the lobby for closed.
    valueRef->Set(created.ToDictionary()).FireAndForget();
    // If the leader's connection drops, the database removes the whole lobby, as it does when the
    // leader leaves in the ordinary way.
    valueRef->RemoveOnDisconnect().FireAndForget();
    StartListening();
}

void CustomMatchManager::JoinCustomMatch(const std::string& joiningCustomMatchId, Action connectAction,
                                         UpdateCallback updateAction, DisconnectCallback disconnectAction,
                                         Action disbandAction, Action kickAction) {
    // A code becomes a path in the database, so only a well-formed one goes any further.
    if (!CustomMatchRules::IsLobbyCode(joiningCustomMatchId)) {
        // Tells the callback just passed in and touches nothing else, so a lobby the player is
        // already in goes on undisturbed.
        if (disconnectAction) disconnectAction("invalid code");
        return;
    }
    onConnectAction = std::move(connectAction);
    onUpdateAction = std::move(updateAction);
    onDisconnectAction = std::move(disconnectAction);
    // Kick and disband have no meaning until the join is confirmed, so the new callbacks travel
    // with the transaction and are set in its answer.
    onDisbandAction = {};
    onKickAction = {};
    const CustomMatchPlayerState me = CustomMatchPlayerState::ForLocalPlayer();
    // Clears the former lobby's state, its leader included, so that nothing of it is applied to
    // the new one while the join is pending.
    customMatchState = {};
    Attach(Text::ToUpper(joiningCustomMatchId));
    // Makes the first value count as part of joining: if the node is gone by then, the player
    // hears "not found" and not that the lobby was disbanded.
    initialJoin = true;

    // Shared between the transaction and its answer. The database may run the function several
    // times against newer data, and each run overwrites the result, so the last run's verdict
    // stands.
    const auto result = New<CustomMatchRules::JoinResult>(CustomMatchRules::JoinResult::NotFound);
    const Dict record = me.ToDictionary();
    const std::string uid = me.Uid();
    const std::string version = GameUtils::GetCompatibilityVersion();
    const auto join = Unowned([result, record, uid, version](Value& node) {
        *result = CustomMatchRules::Join(node, uid, record, version);
        // Returning false aborts, which the answer sees as not committed and reports as "full".
        // The other verdicts let the transaction through, and HandleJoined tells them apart by the
        // returned data.
        return *result != CustomMatchRules::JoinResult::Full;
    });
    valueRef->RunTransaction(join).Then(
        {this, [this, result, kicks = std::move(kickAction), disbands = std::move(disbandAction),
                at = attachment](const Task<RealtimeOutcome>& task) {
             if (at != attachment) return;
             // Being committed is not enough, since a lobby of another version also commits
             // without taking the player in. The two callbacks are set once the player is found
             // among the members.
             if (task.IsSucceeded() && task.Result().IsCommitted && task.Result().Data.IsDict() &&
                 task.Result().Data.AsDict().GetDict("players").Contains(PlayerId())) {
                 onKickAction = kicks;
                 onDisbandAction = disbands;
             }
             HandleJoined(task, result);
         }});
}

void CustomMatchManager::HandleJoined(const Task<RealtimeOutcome>& task,
                                      const Ptr<CustomMatchRules::JoinResult>& result) {
    using CustomMatchRules::JoinResult;
    // The order of these tests carries the meaning: a failed call, an aborted one, a missing node,
    // and last a node without this player. In that last case the verdict separates a wrong version
    // from a lobby without room.
    if (!task.IsSucceeded()) return Disconnect("cancel");
    const RealtimeOutcome& outcome = task.Result();
    if (!outcome.IsCommitted) return Disconnect("full");
    if (!outcome.Data.IsDict()) return Disconnect("not found");
    if (!outcome.Data.AsDict().GetDict("players").Contains(PlayerId())) {
        return Disconnect(*result == JoinResult::OtherVersion ? "version" : "full");
    }
    // The leader may close the lobby, or let the player go, before this arrives: it is then refused, and the
    // listener tells the rest.
    const Dict leaving{{"isReady", false},
                       {"isMarkedForRemoveAt", PlayerManager::inst->ServerTimeInSeconds()}};
    WarnIfLost(valueRef->Child("players").Child(PlayerId()).UpdateOnDisconnect(leaving),
               "mark for this player's leaving");
    // Opened after the join is confirmed, so the first value should already name the player.
    // Opened earlier, HandleValueChanged could take the missing record for a removal.
    StartListening();
}

void CustomMatchManager::Reconnect(Action connectAction, DisconnectCallback disconnectAction) {
    const std::string id = Text::ToUpper(GetStoredCustomMatchId());
    onConnectAction = std::move(connectAction);
    onDisconnectAction = std::move(disconnectAction);
    // Reconnecting asks for two callbacks; the rest are handed over through SetUpdateCallback,
    // which passes on the current state right away.
    onUpdateAction = {};
    customMatchState = {};
    listener.Stop();
    if (id.empty()) return;
    // A stored text that is not a lobby code must not become a database path, so it is forgotten
    // and no attempt is made.
    if (!CustomMatchRules::IsLobbyCode(id)) return StoreCustomMatchId("");
    Attach(id);

    const std::string uid = PlayerId();
    const auto found = New<bool>(false);
    const auto unmark = Unowned([uid, found](Value& node) {
        *found = node.IsDict();
        // Three outcomes: a missing node commits untouched and is reported as "not found" through
        // the flag, a lobby that has dropped the player aborts and becomes "cancel", and otherwise
        // the removal mark is set back to 0, which stands for none.
        if (!*found) return true;
        const Dict people = node.AsDict().GetDict("players");
        if (!people.Contains(uid)) return false;
        people.GetDict(uid).Set("isMarkedForRemoveAt", 0);
        return true;
    });
    valueRef->RunTransaction(unmark).Then(
        {this, [this, found, at = attachment](const Task<RealtimeOutcome>& task) {
             if (at != attachment) return;
             if (!task.IsSucceeded() || !task.Result().IsCommitted) return Disconnect("cancel");
             if (!*found) return Disconnect("not found");
             // The committed data decides, so the listener opens just when the lobby still lists
             // the player.
             if (!task.Result().Data.AsDict().GetDict("players").Contains(PlayerId()))
                 return Disconnect("cancel");
             StartListening();
         }});
}

void CustomMatchManager::SetUpdateCallback(UpdateCallback updateAction, DisconnectCallback disconnectAction,
                                           Action disbandAction, Action kickAction) {
    onUpdateAction = std::move(updateAction);
    onDisconnectAction = std::move(disconnectAction);
    onDisbandAction = std::move(disbandAction);
    onKickAction = std::move(kickAction);
    // A newly opened screen gets the state at once and need not wait for the next change in the
    // lobby.
    if (onUpdateAction) onUpdateAction(customMatchState);
}

void CustomMatchManager::LeaveCustomMatch() {
    Log::Guard("Leaving the custom match", [&] {
        // This return leaves the guarded block and not the method, so the callbacks and the stored
        // id below are cleared even without a lobby.
        if (!IsInCustomMatch()) return;
        listener.Stop();
        // Must go before the record or the lobby is removed. Otherwise the on-disconnect write
        // would remain, and could later put a fragment of this player back under the node.
        CancelDisconnectWrites();
        // Removing the node is how a leader disbands: the other members' listeners then receive no
        // data and treat the lobby as closed. An ordinary member takes out just their own record,
        // and Detach follows when that transaction is answered.
        if (IsPlayerLeader()) {
            valueRef->Remove().FireAndForget();
            Detach();
        } else {
            RemovePlayerFromCustomMatch(PlayerId());
        }
    });
    onUpdateAction = {};
    onDisconnectAction = {};
    onConnectAction = {};
    // Without a stored id a later Reconnect finds nothing, so a lobby left on purpose is not
    // entered again.
    StoreCustomMatchId("");
    ClearReturningId();
}

void CustomMatchManager::CancelDisconnectWrites() const {
    // There may be no node yet when leaving or a refusal calls this, hence the test.
    if (valueRef) valueRef->CancelOnDisconnect().FireAndForget();
}

void CustomMatchManager::KickPlayer(const std::string& uid) {
    if (!IsPlayerLeader() || uid == PlayerId()) return;
    // The order matters. AddKickedPlayer accepts just ids still among the players, and the kicked
    // client looks for itself in that list to tell a kick from a plain removal.
    AddKickedPlayer(uid);
    RemovePlayerFromCustomMatch(uid);
}

// The id is taken by value because the caller's string may belong to the very record that is
// erased below.
void CustomMatchManager::RemovePlayerFromCustomMatch(std::string uid) {
    const bool isMe = uid == PlayerId();
    if (!IsInCustomMatch() || uid.empty() || !customMatchState.FindPlayer(uid)) {
        // With nothing to take out, the local player still has to be detached, while for others
        // there is nothing to do.
        if (isMe) {
            Detach();
            ClearReturningId();
        }
        return;
    }
    // Has to come before the erase, since the setter works through the player's own record and
    // does nothing once that is gone.
    if (isMe) SetMarkedForRemoveAt(PlayerManager::inst->ServerTimeInSeconds());
    customMatchState.players.erase(uid);

    const auto remove = Unowned([uid](Value& node) {
        // A lobby that has closed meanwhile is committed as it is; the removal has then become
        // pointless and is no error.
        if (!node.IsDict()) return true;
        return CustomMatchRules::RemoveMember(node, uid);
    });
    valueRef->RunTransaction(remove).Then(
        {this, [this, isMe, at = attachment](const Task<RealtimeOutcome>& task) {
             if (task.IsFaulted())
                 Log::Error("A player was not taken out of the custom match: {}", MessageOf(task.Failure()));
             // The player may be in another lobby by now.
             if (!isMe || at != attachment) return;
             Detach();
             ClearReturningId();
         }});
}

void CustomMatchManager::CheckIfCustomMatchExists() {
    if (!IsInCustomMatch()) return;
    const std::string uid = PlayerId();
    const auto found = New<bool>(false);
    // Changes nothing in the node; the transaction serves to ask the database and not the local
    // copy. A missing lobby commits and is told by the flag, while a lobby without this player
    // aborts and ends in "cancel".
    const auto check = Unowned([uid, found](Value& node) {
        *found = node.IsDict();
        return !*found || node.AsDict().GetDict("players").Contains(uid);
    });
    valueRef->RunTransaction(check).Then(
        {this, [this, found, at = attachment](const Task<RealtimeOutcome>& task) {
             if (at != attachment) return;
             if (!task.IsSucceeded() || !task.Result().IsCommitted) return Disconnect("cancel");
             if (!*found) Disconnect("not found");
         }});
}

void CustomMatchManager::ForceUpdate() {
    if (onUpdateAction) onUpdateAction(customMatchState);
}

void CustomMatchManager::Disconnect(const std::string& reason) {
    // The callback goes first, as LeaveCustomMatch clears it and the reason would then reach
    // nobody.
    if (onDisconnectAction) onDisconnectAction(reason);
    LeaveCustomMatch();
}

void CustomMatchManager::HandleValueChanged(const RealtimeEvent& event) {
    // Read and reset in one step, so the first event alone counts as the initial one, even when it
    // brings an error.
    const bool wasInitialJoin = std::exchange(initialJoin, false);
    if (!event.Error.empty()) {
        Log::Error("The custom match cannot be read: {}", event.Error);
        return Disconnect(
            GameUtils::ErrorWithCode(ApplicationConstants::ErrorGenericConnection, "CustomMatch71."));
    }
    if (!event.Data.IsDict()) {
        // The leader has left. A write to the player's record, the on-disconnect mark among them, would only
        // make a stray node, so leaving writes nothing.
        CancelDisconnectWrites();
        customMatchState = {};
        // A lobby that vanishes after the first value was disbanded. If it is missing on the first
        // value, or nobody handles disbanding, it is reported as "not found", provided there is a
        // callback to tell.
        if (onDisbandAction && !wasInitialJoin) {
            onDisbandAction();
            return LeaveCustomMatch();
        }
        if (onDisconnectAction) Disconnect("not found");
        return;
    }

    customMatchState = vm::CustomMatchState::FromDictionary(event.Data.AsDict());
    // Taken out before it is called, so it runs once per connection and not on later values. The
    // state is already filled in at this point, and the id is stored here so that just a lobby
    // which has really answered can be reconnected to.
    if (const Action onConnect = std::exchange(onConnectAction, {})) {
        onConnect();
        StoreCustomMatchId(customMatchId);
    }
    if (onUpdateAction) onUpdateAction(customMatchState);
    // The usual end: the player is still listed. Everything below deals with a lobby that goes on
    // without them.
    if (customMatchState.FindPlayer(PlayerId())) return;

    // The record is gone, and the pending on-disconnect write would bring part of it back.
    CancelDisconnectWrites();
    // A removed player may have been kicked or merely dropped, for example after a mark ran out;
    // the kicked list tells which callback is due.
    if (std::ranges::count(customMatchState.kickedPlayers, PlayerId()) > 0) {
        if (!onKickAction) return;
        Log::Info("kicked from custom match");
        onKickAction();
        return LeaveCustomMatch();
    }
    // With no callback set the removal has no one to go to, and the state is left as it was
    // received.
    if (!onDisconnectAction) return;
    Log::Info("removed from custom match");
    Disconnect("cancel");
}

// Writes.

CustomMatchPlayerState* CustomMatchManager::MyRecord() {
    const auto found = customMatchState.players.find(PlayerId());
    return !valueRef || found == customMatchState.players.end() ? nullptr : &found->second;
}

// A pausing member's record must go out at once, so this is no transaction. The lobby may have closed or let
// the player go meanwhile: it then refuses the write, and its listener tells the rest.
void CustomMatchManager::WriteMine(const Dict& fields) const {
    WarnIfLost(valueRef->Child("players").Child(PlayerId()).Update(fields), "write of this player");
}

// Only the leader writes the lobby's own fields and the others' seats. The lobby may have closed since this
// client last heard of it, and a transaction fails while the network is down.
void CustomMatchManager::UpdateLobby(TreePath part, const Dict& fields) const {
    // Other members' calls end here without a write, so methods that members share need no check
    // of their own before calling.
    if (!IsPlayerLeader()) return;
    WarnIfLost(valueRef->UpdateExisting(std::move(part), fields), "change of its leader");
}

bool CustomMatchManager::WriteSetting(int& field, int value, std::string_view key) {
    if (!valueRef) return false;
    // An unchanged value is not written, but the update callback still runs so that a screen can
    // set its control back to what the lobby holds. With tierNum at 3, asking for 3 gives false
    // and a refresh; asking for 4 sets the field, sends {"tierNum": 4} and gives true.
    if (field == value) {
        ForceUpdate();
        return false;
    }
    field = value;
    // The empty path means the lobby node itself, and the key must be the name under which the
    // state is read back.
    UpdateLobby({}, {{std::string(key), value}});
    return true;
}

bool CustomMatchManager::WriteSetting(std::string& field, const std::string& value, std::string_view key) {
    if (!valueRef) return false;
    // Same rules as for numbers: an equal text refreshes the screen, a different one is set
    // locally and then sent.
    if (field == value) {
        ForceUpdate();
        return false;
    }
    field = value;
    UpdateLobby({}, {{std::string(key), value}});
    return true;
}

bool CustomMatchManager::SetTierNum(int tierNum) {
    return WriteSetting(customMatchState.tierNum, tierNum, "tierNum");
}

bool CustomMatchManager::SetPlayerLevelMax(int value) {
    return WriteSetting(customMatchState.playerLevelMax, value, "playerLevelMax");
}

bool CustomMatchManager::SetWeaponLevelMax(int value) {
    return WriteSetting(customMatchState.weaponLevelMax, value, "weaponLevelMax");
}

bool CustomMatchManager::SetTalentLevelMax(int value) {
    return WriteSetting(customMatchState.talentLevelMax, value, "talentLevelMax");
}

bool CustomMatchManager::SetBonusModifier(const std::string& name) {
    return WriteSetting(customMatchState.bonusModifier, name, "bonusModifier");
}

bool CustomMatchManager::SetChallengeModifier(const std::string& name) {
    return WriteSetting(customMatchState.challengeModifier, name, "challengeModifier");
}

bool CustomMatchManager::SetReady(bool ready) {
    CustomMatchPlayerState* mine = MyRecord();
    if (!mine) return false;
    // Pressing ready again while already ready sends nothing and just refreshes the screen.
    if (mine->isReady == ready) {
        ForceUpdate();
        return false;
    }
    mine->isReady = ready;
    WriteMine({{"isReady", ready}});
    return true;
}

bool CustomMatchManager::SetConnected(bool connected) {
    CustomMatchPlayerState* mine = MyRecord();
    if (!mine) return false;
    if (mine->isConnected == connected) {
        ForceUpdate();
        return false;
    }
    // Readiness is dropped in both directions, so a player who returns has to declare it anew.
    mine->isReady = false;
    mine->isConnected = connected;
    WriteMine({{"isReady", false}, {"isConnected", connected}});
    return true;
}

bool CustomMatchManager::SetMarkedForRemoveAt(double time) {
    CustomMatchPlayerState* mine = MyRecord();
    if (!mine) return false;
    // The time is compared exactly, which suits its main use: 0 stands for no mark, and clearing a
    // mark that is not set sends nothing.
    if (mine->isMarkedForRemoveAt == time) {
        ForceUpdate();
        return false;
    }
    mine->isMarkedForRemoveAt = time;
    WriteMine({{"isReady", false}, {"isMarkedForRemoveAt", time}});
    return true;
}

bool CustomMatchManager::SetInMatch(bool inMatch) {
    CustomMatchPlayerState* mine = MyRecord();
    // Unlike the setters above, an unchanged value ends here without a refresh.
    if (!mine || mine->inMatch == inMatch) return false;
    mine->isReady = false;
    mine->inMatch = inMatch;
    WriteMine({{"isReady", false}, {"inMatch", inMatch}});
    return true;
}

bool CustomMatchManager::SetTeam(const std::string& id, int team) {
    const auto found = customMatchState.players.find(id);
    if (!valueRef || found == customMatchState.players.end()) return false;
    // A move that breaks the team limit is refused like an unchanged one: the refresh puts the
    // screen back to the present team.
    if (found->second.team == team || !KeepsTeamLimitWithTeam(id, team)) {
        ForceUpdate();
        return false;
    }
    found->second.team = team;
    UpdateLobby({"players", id}, {{"team", team}});
    return true;
}

bool CustomMatchManager::KeepsTeamLimitWithTeam(const std::string& id, int team) const {
    // Tried on a copy, so a refused move leaves the real state untouched.
    CustomMatchState next = customMatchState;
    if (const auto found = next.players.find(id); found != next.players.end()) found->second.team = team;
    return CustomMatchRules::KeepsTeamLimit(next);
}

bool CustomMatchManager::SetSlot(const std::string& id, bool isBot, bool isEmpty, int team) {
    int position = -1;
    const auto [end, failure] = std::from_chars(id.data(), id.data() + id.size(), position);
    // The whole text has to be a number. "2" passes, "2x" stops before its end, an empty text
    // fails to parse, and "-1" parses but falls to the range test below.
    const bool isPosition = failure == std::errc() && end == id.data() + id.size();
    if (!valueRef || !isPosition || position < 0 || position >= std::ssize(customMatchState.slots))
        return false;
    CustomMatchPlayerState& seat = customMatchState.slots[position];
    const bool isSame = seat.isBot == isBot && seat.isEmpty == isEmpty && seat.team == team;
    // Built with the seat's own id, so the limit is checked with this seat replaced and not with
    // one added.
    const CustomMatchPlayerState wanted = CustomMatchPlayerState::Seat(seat.Uid(), isBot, isEmpty, team);
    if (isSame || !CustomMatchRules::KeepsTeamLimit(CustomMatchRules::WithSeat(customMatchState, wanted))) {
        ForceUpdate();
        return false;
    }
    seat.isBot = isBot;
    seat.isEmpty = isEmpty;
    seat.team = team;
    // One write carries all three fields, so other members do not see a half-changed seat.
    UpdateLobby({"slots", id}, {{"isBot", isBot}, {"isEmpty", isEmpty}, {"team", team}});
    return true;
}

bool CustomMatchManager::AddKickedPlayer(const std::string& id) {
    std::vector<std::string>& kicked = customMatchState.kickedPlayers;
    // Refuses unknown players and duplicates, so an id stands in the list once at most.
    if (!valueRef || !customMatchState.FindPlayer(id) || std::ranges::count(kicked, id) > 0) return false;
    kicked.push_back(id);
    // Sends the entire list, because the field is replaced as a whole and a single id would wipe
    // out the earlier ones.
    UpdateLobby({}, {{"kickedPlayers", ToList(kicked)}});
    return true;
}

void CustomMatchManager::UpdateName() {
    CustomMatchPlayerState* mine = MyRecord();
    const std::string name = PlayerManager::inst->GetNickname();
    // Compares before writing, so this can be called freely whenever the nickname might have
    // changed.
    if (!mine || mine->name == name) return;
    mine->name = name;
    WriteMine({{"name", name}});
}

void CustomMatchManager::UpdateGuildName() {
    CustomMatchPlayerState* mine = MyRecord();
    const Ptr<GuildManager>& guilds = PlayerManager::inst->GetGuildManager();
    // No guild manager counts as no guild, and an empty name then replaces one shown earlier.
    const std::string guildName = guilds ? guilds->GetMyGuildName() : "";
    if (!mine || mine->guildName == guildName) return;
    mine->guildName = guildName;
    WriteMine({{"guildName", guildName}});
}

void CustomMatchManager::UpdateWeapon() {
    CustomMatchPlayerState* mine = MyRecord();
    const std::string weaponId = PlayerManager::inst->GetCurrentEquippedWeapon();
    if (!mine || mine->weaponId == weaponId) return;
    const Asset<WeaponSO> weapon = PlayerManager::inst->GetCurrentEquippedWeaponSO();
    mine->weaponId = weaponId;
    // Without the weapon's asset the level is sent as 0, so the others do not go on seeing the
    // former weapon's level beside the new id.
    mine->weaponLevel = weapon ? weapon->displayLevel() : 0;
    WriteMine({{"weaponId", weaponId}, {"weaponLevel", mine->weaponLevel}});
}

void CustomMatchManager::SetStateLobby() {
    if (!valueRef || PlayerId().empty()) return;
    // The leader resets the match for the whole lobby. The step after this block applies to
    // members too, since each client clears its own in-match flag.
    if (IsPlayerLeader()) {
        customMatchState.state = CustomMatchSearchState::Lobby;
        customMatchState.matchId.clear();
        customMatchState.matchHost.clear();
        customMatchState.matchUIDs.clear();
        UpdateLobby({}, {{"state", static_cast<int>(CustomMatchSearchState::Lobby)},
                         {"matchId", ""},
                         {"matchHost", ""},
                         {"matchUIDs", List()}});
    }
    SetInMatch(false);
}

void CustomMatchManager::SetStateSearching() {
    if (!valueRef || !IsPlayerLeader()) return;
    customMatchState.state = CustomMatchSearchState::Searching;
    // The list leaves the leader out: with leader A and members B and C it holds B and C.
    // IsPlayerInMatchList is therefore false for the leader who started the search.
    customMatchState.matchUIDs = GetOtherCustomMatchMembersUIDs();
    UpdateLobby({}, {{"state", static_cast<int>(CustomMatchSearchState::Searching)},
                     {"matchUIDs", ToList(customMatchState.matchUIDs)}});
}

void CustomMatchManager::SetMatchInfo(const std::string& host, const std::string& matchId) {
    if (!valueRef) return;
    // A member may call this as well and then keeps the match details locally, while the lobby
    // receives them from the leader alone.
    customMatchState.state = CustomMatchSearchState::Match;
    customMatchState.matchHost = host;
    customMatchState.matchId = matchId;
    UpdateLobby({}, {{"matchId", matchId},
                     {"matchHost", host},
                     {"state", static_cast<int>(CustomMatchSearchState::Match)}});
}

}  // namespace vm
