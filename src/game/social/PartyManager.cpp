/*
 * Keeps the local player's place in a party by mirroring one database node into partyState.
 * Creating writes the node outright, joining goes through a transaction, and reconnecting only
 * listens; in each case values then arrive in HandleValueChanged, which replaces partyState and
 * runs the stored callbacks. The setters write to the node and leave partyState alone, so a change
 * shows up once the listener brings it back. Leadership is read from partyState, so that must be
 * filled before a disconnect removal is armed, and still be there when LeaveParty picks what to
 * delete.
 */
#include "game/social/PartyManager.h"

#include "core/Text.h"
#include "engine/device/Preferences.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/connection/ShardingManager.h"
#include "game/player/PlayerManager.h"
#include "game/progression/CosmeticSO.h"
#include "game/social/LobbyCode.h"
#include "game/social/guilds/GuildManager.h"

namespace vm {
namespace {

constexpr const char* kPartyIdKey = "partyId";
// What the join transaction leaves behind for its completion.
constexpr int kNoParty = 0;
constexpr int kOtherVersion = 1;
constexpr int kJoinable = 2;

std::string PlayerId() {
    return PlayerManager::inst ? PlayerManager::inst->GetUID() : "";
}

void StorePartyId(std::string_view partyId) {
    Preferences::SetString(kPartyIdKey, partyId);
    Preferences::Save();
}

std::string NewCode() {
    return NewLobbyCode(PlayerId());
}

std::string CosmeticName(const Asset<CosmeticSO>& cosmetic) {
    return cosmetic ? cosmetic->Name() : "";
}

/// The join: adds the local record unless the party is missing, of another version or full. It touches only
/// what it was given.
bool AddMember(Value& node, const std::string& uid, const Dict& record, const std::string& version,
               int& reasonCode) {
    // A missing node is left as it is and the transaction still commits; the code tells FinishJoin
    // that there was nothing to join. Each path sets the code before it returns, so if this runs
    // again on newer data, the last run's answer stands.
    if (!node.IsDict()) {
        reasonCode = kNoParty;
        return true;
    }
    const Dict party = node.AsDict();
    if (party.GetString("version") != version || !party.Contains("version")) {
        reasonCode = kOtherVersion;
        return true;
    }
    // Set before the seats are counted, so a full party also leaves this code behind. FinishJoin
    // tells that case by the transaction not being committed.
    reasonCode = kJoinable;
    // Works on a clone, so that returning false leaves the party's own list untouched. With three
    // players listed, a fourth uid is turned away, while one of the three may join again.
    const Dict players = party.GetDict("players").Clone();
    // A player who is listed already keeps the seat.
    if (!players.Contains(uid) && std::ssize(players.Keys()) >= PartyManager::MAX_PLAYERS) return false;
    // For a player already listed this replaces the whole record, so isReady and inMatch go back
    // to false.
    players.Set(uid, record);
    party.Set("players", players);
    // The size only grows: a second player raises 1 to 2, and if that player leaves and another
    // joins, two records against a size of 2 change nothing.
    if (std::ssize(players.Keys()) > party.GetInt("size", 1)) party.Set("size", std::ssize(players.Keys()));
    return true;
}

}  // namespace

// The records.

PartyPlayerState PartyPlayerState::Local() {
    PartyPlayerState local{.uid = PlayerId()};
    local.UpdateWithCurrentPlayerInfo();
    return local;
}

// Needs a living PlayerManager. The uid and the ready, connected and match flags are left alone;
// without a guild manager both guild fields become empty.
void PartyPlayerState::UpdateWithCurrentPlayerInfo() {
    const PlayerManager& player = *PlayerManager::inst;
    const Ptr<GuildManager>& guild = player.GetGuildManager();
    name = player.GetNickname();
    guildName = guild ? guild->GetMyGuildName() : "";
    guildId = guild ? guild->GetMyGuildID() : "";
    weaponId = player.GetCurrentEquippedWeapon();
    head = CosmeticName(player.GetCurrentCosmeticForType(CosmeticSO::kHead));
    body = CosmeticName(player.GetCurrentCosmeticForType(CosmeticSO::kBody));
    trail = CosmeticName(player.GetCurrentCosmeticForType(CosmeticSO::kTrail));
    attachment = CosmeticName(player.GetCurrentAttachmentCosmetic());
    tier = player.GetCurrentTier();
    trophies = player.GetTrophies();
}

// The uid comes from the record's key, not from its fields. A record without isConnected counts as
// connected.
PartyPlayerState PartyPlayerState::FromDict(std::string uid, const Dict& record) {
    return {.name = record.GetString("name"),
            .guildName = record.GetString("guildName"),
            .guildId = record.GetString("guildId"),
            .weaponId = record.GetString("weaponId"),
            .head = record.GetString("head"),
            .body = record.GetString("body"),
            .trail = record.GetString("trail"),
            .attachment = record.GetString("attachment"),
            .tier = record.GetInt("tier"),
            .trophies = record.GetInt("trophies"),
            .seatToken = record.GetString("seatToken"),
            .isReady = record.GetBool("isReady"),
            .isConnected = record.GetBool("isConnected", true),
            .inMatch = record.GetBool("inMatch"),
            .uid = std::move(uid)};
}

// The seat token is written empty whatever the field holds, so creating or joining stores a record
// without one. Updates of single fields do not touch a token already stored.
Dict PartyPlayerState::ToDictionary() const {
    return {{"name", name},
            {"guildName", guildName},
            {"guildId", guildId},
            {"weaponId", weaponId},
            {"head", head},
            {"body", body},
            {"trail", trail},
            {"attachment", attachment},
            {"tier", tier},
            {"trophies", trophies},
            {"seatToken", ""},
            {"isReady", isReady},
            {"isConnected", isConnected},
            {"inMatch", inMatch}};
}

PartyState PartyState::WithLeader(const PartyPlayerState& leader) {
    return {.leaderUid = leader.uid,
            .version = GameUtils::GetCompatibilityVersion(),
            .players = {{leader.uid, leader}}};
}

// Entries under "players" that are not records are skipped, so the player map can be smaller than
// the node's list.
PartyState PartyState::FromDict(const Dict& node) {
    PartyState party{.leaderUid = node.GetString("leaderUid"),
                     .state = static_cast<PartySearchState>(node.GetInt("state")),
                     .matchId = node.GetString("matchId"),
                     .matchHost = node.GetString("matchHost"),
                     .matchUIDs = node.GetList("matchUIDs").ToStrings(),
                     .version = node.GetString("version"),
                     .size = node.GetInt("size", 1)};
    for (const auto& [uid, record] : node.GetDict("players")) {
        if (record.IsDict()) party.players.emplace(uid, PartyPlayerState::FromDict(uid, record.AsDict()));
    }
    return party;
}

// The state is stored as its number, Lobby 0, Searching 1 and Match 2, so reordering
// PartySearchState would change the meaning of nodes that other clients read.
Dict PartyState::ToDict() const {
    const Dict records;
    for (const auto& [uid, record] : players) records.Set(uid, record.ToDictionary());
    return {{"leaderUid", leaderUid},
            {"state", static_cast<int>(state)},
            {"matchId", matchId},
            {"matchHost", matchHost},
            {"matchUIDs", List::From(matchUIDs)},
            {"version", version},
            {"size", size},
            {"players", records}};
}

// The pointer leads into the player map and does not outlast the next value, when
// HandleValueChanged replaces partyState. Don't keep it.
const PartyPlayerState* PartyState::Find(const std::string& uid) const {
    const auto found = players.find(uid);
    return found == players.end() ? nullptr : &found->second;
}

// The manager.

VM_DESCRIBE(PartyManager, PCGBehaviour) {}

void PartyManager::OnCreate() {
    ReplaceInstance(inst, this);
    DontDestroyOnLoad(GetObject());
}

void PartyManager::OnApplicationPause(bool isPaused) {
    SetConnected(!isPaused);
}

// Only marks the member as away. The stored party id stays, so Reconnect can try that party later.
void PartyManager::OnApplicationQuit() {
    SetConnected(false);
}

// Being in a party starts when valueRef is set, which for a join is before any value was read.
// Until then partyState is empty, and this is false even for the local player.
bool PartyManager::IsPlayerInParty(const std::string& playerId) const {
    return IsInParty() && partyState.Find(playerId) != nullptr;
}

bool PartyManager::IsPlayerLeader() const {
    // Without the check for an empty uid, a player who has none yet would match the empty
    // leaderUid of a cleared state and pass for the leader.
    return !PlayerId().empty() && PlayerId() == partyState.leaderUid;
}

// Counts the records last read, not the stored size, which does not shrink. It is 0 while a join
// still waits for its first value.
int PartyManager::GetPartySize() const {
    return IsInParty() ? static_cast<int>(partyState.players.size()) : 0;
}

std::vector<std::string> PartyManager::GetOtherPartyMembersUIDs() const {
    std::vector<std::string> others;
    for (const auto& [uid, record] : partyState.players) {
        if (uid != PlayerId()) others.push_back(uid);
    }
    return others;
}

bool PartyManager::AreOtherPlayersReady() const {
    return std::ranges::all_of(partyState.players, [](const auto& member) {
        return member.first == PlayerId() || member.second.isReady;
    });
}

bool PartyManager::IsPlayerInMatchList(const std::string& playerId) const {
    return std::ranges::count(partyState.matchUIDs, playerId) > 0;
}

std::string PartyManager::GetMatchSeatToken() const {
    const PartyPlayerState* local = LocalRecord();
    return local ? local->seatToken : "";
}

std::string PartyManager::GetStoredPartyId() const {
    return Preferences::GetString(kPartyIdKey);
}

void PartyManager::ShowInPartyNotAllowed() const {
    ApplicationManager::inst->ShowSimpleMessage("solo_only_no_party_allowed");
}

const PartyPlayerState* PartyManager::LocalRecord() const {
    return partyState.Find(PlayerId());
}

// Creating, joining and leaving.

RealtimeRef PartyManager::NodeFor(const std::string& code) const {
    // The code picks the database shard as well as the path, so all members must use the same
    // spelling of it; JoinParty and Reconnect turn it to upper case first.
    const ShardingManager& shards = *PlayerManager::inst->GetShardingManager();
    return shards.GetRealtimeDBInstanceForPartyGuid(code).Child("parties").Child(code);
}

void PartyManager::StopListening() {
    listener.Stop();
}

void PartyManager::Listen() {
    listener = valueRef->OnValue({this, &PartyManager::HandleValueChanged});
}

void PartyManager::CreateParty(Action connectAction, UpdateCallback updateAction,
                               DisconnectCallback disconnectAction, Action disbandAction) {
    onConnectAction = std::move(connectAction);
    onUpdateAction = std::move(updateAction);
    onDisconnectAction = std::move(disconnectAction);
    onDisbandAction = std::move(disbandAction);
    partyId = NewCode();
    // Filled before the node is written and the disconnect removal armed: ArmDisconnectWrite must
    // already see this player as leader to cover the whole party.
    partyState = PartyState::WithLeader(PartyPlayerState::Local());
    // Values of an earlier party must not reach HandleValueChanged once the state and callbacks
    // belong to the new one.
    StopListening();

    valueRef = NodeFor(partyId);
    // Nobody waits for this write. The connect callback runs when the listener delivers the first
    // value.
    valueRef->Set(partyState.ToDict()).FireAndForget();
    ArmDisconnectWrite();
    Listen();
}

void PartyManager::JoinParty(const std::string& code, Action connectAction, UpdateCallback updateAction,
                             DisconnectCallback disconnectAction, Action disbandAction) {
    // The code becomes a path of the database, and reaches other players in their invites.
    if (!IsValidLobbyCode(code)) {
        // A refused code ends here, before any member is touched, so a party the player is already
        // in stays as it was.
        if (disconnectAction) disconnectAction(kInvalidCode);
        return;
    }
    partyId = Text::ToUpper(code);
    onConnectAction = std::move(connectAction);
    onUpdateAction = std::move(updateAction);
    onDisconnectAction = std::move(disconnectAction);
    // Held back until the transaction has put the player in the party; FinishJoin installs it
    // then.
    onDisbandAction = {};
    const PartyPlayerState local = PartyPlayerState::Local();
    partyState = {};
    StopListening();
    valueRef = NodeFor(partyId);
    // Makes a missing node in the first value count as a party not found instead of one that was
    // disbanded.
    initialJoin = true;

    // Shared by the transaction function and its completion. The function captures this pointer
    // and copies of its other inputs, but not the manager, so it can run without touching the
    // manager's state.
    const Ptr<int> reasonCode = New<int>(kNoParty);
    valueRef
        ->RunTransaction(Unowned(
            [uid = local.uid, record = local.ToDictionary(), version = GameUtils::GetCompatibilityVersion(),
             reasonCode](Value& node) { return AddMember(node, uid, record, version, *reasonCode); }))
        .Then({this, [this, reasonCode,
                      disband = std::move(disbandAction)](const Task<RealtimeOutcome>& transaction) {
                   FinishJoin(transaction, reasonCode, disband);
               }});
}

// Decides from the committed data, not from the reason code alone, whether the player got in. Only
// then does listening start; otherwise the caller hears a reason and LeaveParty clears what
// JoinParty had set up.
void PartyManager::FinishJoin(const Task<RealtimeOutcome>& transaction, const Ptr<int>& reasonCode,
                              Action disband) {
    // A copy, because the callback may itself leave the party, which clears the member while it is
    // running.
    const DisconnectCallback disconnect = onDisconnectAction;
    const auto refuse = [&](const char* reason) {
        if (disconnect) disconnect(reason);
        LeaveParty();
    };
    // The player left while the transaction was under way, and there is no join left to finish.
    if (!valueRef) return;
    // AddMember returns false only for a full party, so an outcome that was not committed is
    // reported as "full"; a failed transaction gets the same reason.
    if (transaction.Failure() || !transaction.Result().IsCommitted) return refuse("full");
    const Value party = transaction.Result().Data;
    if (party.IsDict() && party.AsDict().GetDict("players").Contains(PlayerId())) {
        onDisbandAction = std::move(disband);
        return Listen();
    }
    // The transaction also commits when AddMember changed nothing, so a party that does not list
    // the player still needs its reason. For example, a party of another version comes back intact
    // with code 1 and gives "version".
    if (party.IsDict()) return refuse(*reasonCode == kOtherVersion ? "version" : "full");
    if (*reasonCode == kNoParty) return refuse("not found");
    LeaveParty();
}

// Writes no member record: it counts on the one from before still being there, which the first
// value shows.
void PartyManager::Reconnect(Action connectAction, DisconnectCallback disconnectAction) {
    partyId = Text::ToUpper(GetStoredPartyId());
    onConnectAction = std::move(connectAction);
    onDisconnectAction = std::move(disconnectAction);
    onUpdateAction = {};
    partyState = {};
    StopListening();
    if (partyId.empty()) return;
    valueRef = NodeFor(partyId);
    isReattaching = true;
    Listen();
}

// A client that is gone leaves the party: the leader's takes the whole party with it. The present connection
// may not be the one that joined, after a restart.
void PartyManager::ArmDisconnectWrite() const {
    // Which path is removed depends on partyState. With no leader read yet, even the leader's
    // client would arm only its own record.
    if (!valueRef || PlayerId().empty()) return;
    (IsPlayerLeader() ? *valueRef : valueRef->Child("players").Child(PlayerId()))
        .RemoveOnDisconnect()
        .FireAndForget();
}

// The single entry for all values of the node. Errors and a missing node are dealt with first;
// only a real party replaces partyState, and it does so before any callback runs, so the callbacks
// can query the manager.
void PartyManager::HandleValueChanged(const RealtimeEvent& event) {
    const bool wasInitialJoin = std::exchange(initialJoin, false);
    if (!event.Error.empty()) {
        Log::Error("The party cannot be read: {}", event.Error);
        return DropOut(GameUtils::ErrorWithCode(ApplicationConstants::ErrorGenericConnection, "Party71."));
    }
    if (!event.Data.IsDict()) {
        if (onDisbandAction && !wasInitialJoin) {
            // Copied since LeaveParty clears it, and run after leaving, so the callback finds the
            // manager without a party and can start another one.
            const Action disband = onDisbandAction;
            LeaveParty();
            return disband();
        }
        return DropOut("not found");
    }
    partyState = PartyState::FromDict(event.Data.AsDict());
    // A member whose client went away was taken out of the party meanwhile.
    if (std::exchange(isReattaching, false) && !LocalRecord()) {
        DropOut("not found");
        return LeaveParty();
    }
    // Taking the callback out of the member makes it run once; later values only reach the update
    // callback. The disconnect removal is armed first, on the connection in use now.
    if (const Action onConnect = std::exchange(onConnectAction, {})) {
        ArmDisconnectWrite();
        onConnect();
        StorePartyId(partyId);
    }
    if (onUpdateAction) onUpdateAction(partyState);
}

// Without a disconnect callback this does nothing, and the party stays attached. The callback is
// copied because leaving clears it, and it runs while the party's state can still be read.
void PartyManager::DropOut(const std::string& reason) {
    const DisconnectCallback disconnect = onDisconnectAction;
    if (!disconnect) return;
    disconnect(reason);
    LeaveParty();
}

void PartyManager::LeaveParty() {
    if (valueRef && !PlayerId().empty()) {
        // Stopped before the removal, so that the player's own deletion does not come back as a
        // disbanded party.
        StopListening();
        const RealtimeRef party = *std::exchange(valueRef, {});
        // Must be decided before partyState is cleared below. The leader removes the whole node, a
        // member only the record under its uid.
        const RealtimeRef own = IsPlayerLeader() ? party : party.Child("players").Child(PlayerId());
        // The pending disconnect removal is withdrawn, or it could later strike a record that the
        // player has written anew by rejoining.
        own.CancelOnDisconnect().FireAndForget();
        own.Remove().FireAndForget();
    }
    valueRef.reset();
    partyState = {};
    onConnectAction = {};
    onUpdateAction = {};
    onDisconnectAction = {};
    onDisbandAction = {};
    StorePartyId("");
}

void PartyManager::SetUpdateCallback(UpdateCallback update, Action disband) {
    onUpdateAction = std::move(update);
    onDisbandAction = std::move(disband);
    ForceUpdate();
}

// Hands out the state already held and reads nothing from the database. SetReady and SetConnected
// use it when the flag does not change.
void PartyManager::ForceUpdate() {
    if (onUpdateAction && IsInParty()) onUpdateAction(partyState);
}

// The member's own record.

// A pausing member's record must go out at once, so this is no transaction, and it goes only into a party
// that listed the player when last read. The party may have closed or let the player go since: it then
// refuses the write, and its listener tells the rest.
void PartyManager::UpdateOwnRecord(const Dict& fields) const {
    if (!valueRef || PlayerId().empty() || !LocalRecord()) return;
    valueRef->Child("players").Child(PlayerId()).Update(fields).Then(Unowned([](const Task<>& write) {
        if (write.IsFaulted())
            Log::Warning("The party took no write of this player: {}", MessageOf(write.Failure()));
    }));
}

bool PartyManager::SetReady(bool ready) {
    if (!valueRef) return false;
    const PartyPlayerState* local = LocalRecord();
    const bool changes = !local || local->isReady != ready;
    if (PlayerId().empty() || !local) return changes;
    if (!changes) {
        ForceUpdate();
        return false;
    }
    UpdateOwnRecord({{"isReady", ready}});
    return true;
}

// Writes even when the flag is unchanged, because it also clears readiness. A ready member who
// pauses is stored as not ready and not connected; resuming restores only the connection, so they
// must ready up again.
bool PartyManager::SetConnected(bool connected) {
    const PartyPlayerState* local = LocalRecord();
    if (!valueRef || PlayerId().empty() || !local) return false;
    const bool changes = local->isConnected != connected;
    UpdateOwnRecord({{"isReady", false}, {"isConnected", connected}});
    if (!changes) ForceUpdate();
    return changes;
}

void PartyManager::SetInMatch(bool inMatch) {
    const Dict fields{{"inMatch", inMatch}};
    // Entering a match uses up the readiness; coming out leaves the flag as it is.
    if (inMatch) fields.Set("isReady", false);
    UpdateOwnRecord(fields);
}

void PartyManager::UpdateName() {
    UpdateOwnRecord({{"name", PlayerManager::inst->GetNickname()}});
}

void PartyManager::UpdateGuildChanged() {
    // Builds a fresh record for its handling of a missing guild manager, but sends only the two
    // guild fields, so the flags in the node keep their values.
    const PartyPlayerState local = PartyPlayerState::Local();
    UpdateOwnRecord({{"guildId", local.guildId}, {"guildName", local.guildName}});
}

void PartyManager::UpdateWeapon() {
    UpdateOwnRecord({{"weaponId", PlayerManager::inst->GetCurrentEquippedWeapon()}});
}

void PartyManager::UpdateTrophies() {
    UpdateOwnRecord({{"trophies", PlayerManager::inst->GetTrophies()}});
}

void PartyManager::UpdateOutfit() {
    const PartyPlayerState local = PartyPlayerState::Local();
    UpdateOwnRecord({{"head", local.head},
                     {"body", local.body},
                     {"trail", local.trail},
                     {"attachment", local.attachment}});
}

// The leader's writes for the whole party.

// The party may have closed since this client last heard of it, by the leader's own connection ending: a
// write then brings back no stray piece of it.
void PartyManager::UpdateParty(const Dict& fields) const {
    // Callers check valueRef first; it is not tested here.
    valueRef->UpdateExisting({}, fields).Then(Unowned([](const Task<RealtimeOutcome>& write) {
        if (write.IsFaulted())
            Log::Warning("The party took no write of its leader: {}", MessageOf(write.Failure()));
    }));
}

void PartyManager::SetStateSearching() {
    if (!valueRef || !IsPlayerLeader()) return;
    // The list names the others and not the leader, so IsPlayerInMatchList is false for the
    // leader's own uid.
    UpdateParty({{"state", static_cast<int>(PartySearchState::Searching)},
                 {"matchUIDs", List::From(GetOtherPartyMembersUIDs())}});
    SetInMatch(true);
}

void PartyManager::SetMatchInfo(const std::string& host, const std::string& matchId) {
    if (!valueRef || !IsPlayerLeader()) return;
    UpdateParty(
        {{"matchId", matchId}, {"matchHost", host}, {"state", static_cast<int>(PartySearchState::Match)}});
}

// Each member clears its own match flag. The leader also clears its readiness and wipes the last
// match from the party, so that no member reads an old host or id.
void PartyManager::SetStateLobby() {
    if (!valueRef || !IsPlayerLeader()) return SetInMatch(false);
    UpdateOwnRecord({{"inMatch", false}, {"isReady", false}});
    UpdateParty({{"state", static_cast<int>(PartySearchState::Lobby)},
                 {"matchId", ""},
                 {"matchHost", ""},
                 {"matchUIDs", List()}});
}

}  // namespace vm
