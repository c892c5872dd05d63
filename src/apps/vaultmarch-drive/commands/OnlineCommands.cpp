// The network's troubles, the embedded backend's switches, what it has stored, and a second player of its
// own.
#include "apps/common/Connectivity.h"
#include "apps/vaultmarch-drive/Driver.h"
#include "core/Codec.h"
#include "core/Text.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/connection/ShardingManager.h"
#include "game/player/PlayerManager.h"
#include "game/social/LobbyCode.h"
#include "game/social/PartyInviteManager.h"
#include "game/social/custom/CustomMatchInviteManager.h"
#include "game/social/custom/CustomMatchManager.h"
#include "game/social/custom/CustomMatchesSO.h"
#include "local/backend/Backend.h"
#include "online/Auth.h"
#include "online/Functions.h"
#include "online/LocalNetwork.h"

namespace vm {
namespace {

// The limit both for a reply to "call" and for a value to turn up in the store.
constexpr double kStoreWaitSeconds = 10;

UnreliableNetwork& NetworkOf(Driver& driver) {
    return driver.Game().GetConnectivity().GetNetwork();
}

Backend& BackendOf(Driver& driver) {
    return driver.Game().GetConnectivity().EmbeddedBackend();
}

std::string SignedInUid() {
    if (!Auth::CurrentUser()) throw Error("nobody is signed in");
    return Auth::CurrentUser()->UserId;
}

/// Quoted text, or JSON without blanks.
Value TakeValue(Arguments& arguments) {
    const Word word = arguments.Take("a value");
    // Quotes decide the type: "5" in quotes is a text, a bare 5 is a number.
    return word.IsQuoted ? word.Text : Json::Parse(word.Text, kTrustedLimits);
}

// In a list the key is read as an index, so "items/2/name" takes the third item's name.
Value ChildOf(const Value& parent, const std::string& key) {
    return parent.IsList() ? parent[Value(key).AsInt()] : parent[key];
}

/// A path that starts with "~" reads the signed-in player's document of another collection:
/// "~shops/document".
Value ReadStored(Driver& driver, const std::string& path) {
    // An empty path has no keys, and the signed-in player's whole document is the result.
    std::vector<std::string> keys = path.empty() ? std::vector<std::string>() : Text::Split(path, '/');
    const bool isElsewhere = !keys.empty() && keys.front().starts_with('~');
    Value value;
    BackendOf(driver).Transact([&](Store& store) {
        // The transaction just fetches the document; the keys are followed after it.
        if (!isElsewhere) return void(value = store.Player(SignedInUid()));
        // For "~shops/document" the collection is "shops", and the walk below starts at
        // "document". If the player has no document there, the value stays null.
        if (const auto found = store.Find(keys.front().substr(1), SignedInUid())) value = *found;
    });
    for (size_t key = isElsewhere ? 1 : 0; key < keys.size(); ++key) value = ChildOf(value, keys[key]);
    return value;
}

void Latency(Driver& driver, Arguments& arguments) {
    NetworkOf(driver).SetLatency(arguments.TakeNumber("seconds"));
}

void Stall(Driver& driver, Arguments& arguments) {
    NetworkOf(driver).Stall(arguments.TakeNumber("seconds"));
}

void Drop(Driver& driver, Arguments&) {
    NetworkOf(driver).DropConnections();
}

void GoOffline(Driver& driver, Arguments&) {
    NetworkOf(driver).SetOffline(true);
}

void GoOnline(Driver& driver, Arguments&) {
    NetworkOf(driver).SetOffline(false);
}

void SetEntry(const Dict& settings, Arguments& arguments) {
    // Taken in a statement of its own, since C++ does not fix the order in which the arguments of
    // one call are evaluated, and the name comes first in the script.
    const std::string name = arguments.Take("a name").Text;
    settings.Set(name, TakeValue(arguments));
}

void SwitchBackend(Driver& driver, Arguments& arguments) {
    // A reference, so that each change reaches the running backend at once.
    ServerSettings& settings = BackendOf(driver).Settings;
    const std::string setting = arguments.Take("a setting").Text;
    if (setting == "maintenance") {
        // An empty message is how maintenance is switched off.
        settings.MaintenanceMessage = arguments.TakeKeyword("off") ? "" : arguments.Take("a message").Text;
    } else if (setting == "minimum-version") {
        settings.MinimumVersion = arguments.Take("a version").Text;
    } else if (setting == "development") {
        settings.AllowsDevelopmentCommands = TakeValue(arguments).AsBool();
    } else if (setting == "ban") {
        settings.BannedPlayers.insert(SignedInUid());
    } else if (setting == "unban") {
        // Lifts every ban, not just that of the signed-in player, and so works with nobody signed
        // in.
        settings.BannedPlayers.clear();
    } else if (setting == "fail") {
        // A null entry marks the failure; "reply" puts the script's own value into the same table.
        settings.NextReplies.Set(arguments.Take("a command").Text, nullptr);
    } else if (setting == "reply") {
        SetEntry(settings.NextReplies, arguments);
    } else if (setting == "config") {
        SetEntry(settings.RemoteConfig, arguments);
    } else if (setting == "switch") {
        SetEntry(settings.Switches, arguments);
    } else {
        throw Error("the backend has no setting {}", setting);
    }
}

void Call(Driver& driver, Arguments& arguments) {
    const std::string name = arguments.Take("a command").Text;
    driver.Game();
    const Task<Value> call =
        Functions::Call(name, arguments.IsEmpty() ? Dict() : TakeValue(arguments).AsDict());
    // The client's frames go on while the reply is on its way, as they would in play.
    driver.RunUntil([&] { return call.IsCompleted(); }, kStoreWaitSeconds);
    // A command turns a request down with "error", or with its own "failure" that the game shows as such; a
    // development action, with the "reload" whose message tells the player why.
    const Value reply = call.Result();
    if (reply["error"].HasValue() || reply["failure"].HasValue() || reply["reload"].HasValue())
        throw Error("the backend answered {}", Json::Write(reply));
}

void PrintStored(Driver& driver, Arguments& arguments) {
    const Value value = ReadStored(driver, arguments.IsEmpty() ? "" : arguments.Take("a path").Text);
    fmt::print("{}\n", Json::Write(value, Json::Layout::Indented));
}

void SetStored(Driver& driver, Arguments& arguments) {
    const std::vector<std::string> keys = Text::Split(arguments.Take("a path").Text, '/');
    // Read ahead of the transaction, so malformed JSON throws before the store is touched.
    const Value value = TakeValue(arguments);
    BackendOf(driver).Transact([&](Store& store) {
        Value parent = store.Player(SignedInUid());
        // Walks down to the holder of the last key. For "a/b/c", a missing "a" or "b" is made as
        // an empty dictionary, and "c" is then set in "b". In a list the step must already be
        // there.
        for (const std::string& key : std::span(keys).first(keys.size() - 1)) {
            if (parent.IsDict() && !parent[key].HasValue()) parent.AsDict().EnsureDict(key);
            parent = ChildOf(parent, key);
        }
        parent.IsList() ? parent.AsList().Set(Value(keys.back()).AsInt(), value)
                        : parent.AsDict().Set(keys.back(), value);
    });
}

void ExpectStored(Driver& driver, Arguments& arguments) {
    const std::string path = arguments.Take("a path").Text;
    const Value expected = TakeValue(arguments);
    // The store is read afresh at each check, since what the client writes may arrive some frames
    // later.
    const auto isStored = [&] {
        const Value stored = ReadStored(driver, path);
        // A value that is missing counts as equal to an expected null, so a script can wait for
        // something to be removed.
        return stored.HasValue() ? stored == expected : expected.IsNull();
    };
    if (!driver.RunUntil(isStored, kStoreWaitSeconds)) {
        // Read once more, so the error shows what is stored after the wait.
        throw Error("the stored value is {}", Json::Write(ReadStored(driver, path)));
    }
}

void TypeCode(Driver& driver, Arguments&) {
    const std::vector<OutgoingMail>& outbox = BackendOf(driver).Outbox();
    if (outbox.empty()) throw Error("no code has been mailed");
    // The newest mail counts. The code goes through the "type" command, so a text field must have
    // the keyboard, and the quotes keep it one word.
    driver.RunLine(fmt::format("type \"{}\"", outbox.back().Code));
}

// The second player: a friend of the signed-in player, played by the script, and strangers who ask to be
// friends.

constexpr const char* kFriendUid = "second-player";
constexpr const char* kFriendName = "Rowan";
constexpr const char* kStrangerName = "Wren";

/// Made on first use and named; a friend of each signed-in player that it meets.
void EnsureFriend(Backend& backend) {
    // Comes first, so that with nobody signed in it throws before a friend is made.
    const std::string uid = SignedInUid();
    bool isNew = false;
    // The transaction just looks; the calls that make the player follow once it has ended.
    backend.Transact([&](Store& store) { isNew = !store.HasPlayer(kFriendUid); });
    if (isNew) {
        backend.Call(kFriendUid, "getUserInitData", {});
        backend.Call(kFriendUid, "updateNickname", {{"nickname", kFriendName}});
    }
    // Runs each time, not just for a new friend, since another player may have signed in since.
    // The signed-in player issues the code and the friend accepts it.
    const std::string code = backend.Call(uid, "getFriendInvite", {}).GetString("code");
    backend.Call(kFriendUid, "acceptFriendInvite", {{"code", code}});
}

/// A player never seen before asks the signed-in player to be friends.
void StrangerAsks(Backend& backend) {
    std::string uid;
    // A fresh id each time, so asking twice gives requests from two strangers, both with the same
    // name.
    backend.Transact([&](Store& store) { uid = "stranger-" + store.NewId(8); });
    backend.Call(uid, "getUserInitData", {});
    backend.Call(uid, "updateNickname", {{"nickname", kStrangerName}});
    backend.Call(uid, "friendRequestGenerate", {{"targetId", SignedInUid()}});
}

/// The friend's new lobby, and the friend's invite into it in the signed-in player's slot of that kind.
template <class Kind>
void InviteIntoLobby(Backend& backend, const RealtimeRef& lobby, const Dict& node, const std::string& code) {
    // Lobby and invite are written in one transaction, so no reader of the store finds an invite
    // whose lobby is not there yet.
    backend.Transact([&](Store& store) {
        store.WriteNode(lobby.Instance(), lobby.Path(), node);
        // Kind supplies the collection and the names of its fields, which lets parties and custom
        // matches share this code. The new invite overwrites these four fields of an earlier one
        // of its kind.
        store.Ensure(Kind::kCollection, SignedInUid())
            .SetAll({{Kind::kInviter, kFriendUid},
                     {Kind::kName, kFriendName},
                     {Kind::kLobby, code},
                     {Kind::kTime, store.Now}});
    });
}

std::string NewLobbyCodeOf(Backend& backend) {
    std::string code;
    // New ids come from the store, hence the transaction, though nothing is written in it.
    backend.Transact([&](Store& store) { code = Text::ToUpper(store.NewId(kLobbyCodeLength)); });
    return code;
}

void InviteIntoParty(Backend& backend) {
    // The one code picks the database instance, names the lobby's node and goes into the invite,
    // so all three must use the same string.
    const std::string code = NewLobbyCodeOf(backend);
    const Dict friendRecord{{"name", kFriendName}, {"isReady", false}, {"isConnected", true}};
    // The size must agree with the players listed, here the friend alone.
    const Dict party{{"leaderUid", kFriendUid},
                     {"state", 0},
                     {"version", GameUtils::GetCompatibilityVersion()},
                     {"size", 1},
                     {"players", Dict{{kFriendUid, friendRecord}}}};
    const ShardingManager& shards = *PlayerManager::inst->GetShardingManager();
    InviteIntoLobby<PartyInvites>(
        backend, shards.GetRealtimeDBInstanceForPartyGuid(code).Child("parties").Child(code), party, code);
}

/// A custom match as its leader makes it: the friend, and bots in the other seats.
CustomMatchState FriendsCustomMatch(Backend& backend) {
    // The limits come from the game's own configuration, so the lobby follows it when it changes.
    const CustomMatchesSO& config = *CustomMatchManager::inst->Config();
    CustomMatchPlayerState leader = CustomMatchPlayerState::Seat(kFriendUid, false, false, 0);
    leader.name = kFriendName;
    leader.playerLevel = 1;
    // The weapon is read from the friend's stored document, so EnsureFriend must have run before.
    backend.Transact(
        [&](Store& store) { leader.weaponId = store.Player(kFriendUid).GetString("currentWeapon"); });
    leader.weaponLevel = 1;
    CustomMatchState lobby{.leaderUid = kFriendUid,
                           .version = GameUtils::GetCompatibilityVersion(),
                           .size = 1,
                           .players = {{kFriendUid, leader}},
                           .playerOrder = {kFriendUid},
                           .tierNum = config.ClampTier(1),
                           .playerLevelMax = config.playerLevelMax,
                           .weaponLevelMax = config.weaponLevelMax,
                           .talentLevelMax = config.talentLevelMax};
    // The leader takes one place and bots the rest. The last argument is 0 for the first two bots,
    // as for the leader, and 1 for the others: were MAX_PLAYERS 6, that would make three and
    // three.
    for (int seat = 0; seat < CustomMatchManager::MAX_PLAYERS - 1; ++seat)
        lobby.slots.push_back(
            CustomMatchPlayerState::Seat(std::to_string(seat), true, false, seat < 2 ? 0 : 1));
    return lobby;
}

void InviteIntoCustomMatch(Backend& backend) {
    const std::string code = NewLobbyCodeOf(backend);
    const ShardingManager& shards = *PlayerManager::inst->GetShardingManager();
    // FriendsCustomMatch opens a transaction of its own. As an argument it is finished before
    // InviteIntoLobby opens the next, so the two do not nest.
    InviteIntoLobby<CustomMatchInvites>(
        backend, shards.GetRealtimeDBInstanceForCustomMatchGuid(code).Child("matches").Child(code),
        FriendsCustomMatch(backend).ToDictionary(), code);
}

void SecondPlayer(Driver& driver, Arguments& arguments) {
    Backend& backend = BackendOf(driver);
    const std::string action = arguments.Take("what the second player does").Text;
    // Strangers need no friend, so this comes before EnsureFriend. The other actions build on the
    // friend, and "befriends" stops right after it.
    if (action == "asks") return StrangerAsks(backend);
    EnsureFriend(backend);
    if (action == "befriends") return;
    if (action == "party") return InviteIntoParty(backend);
    if (action == "custom") return InviteIntoCustomMatch(backend);
    throw Error("the second player cannot {}", action);
}

// The table is filled in by this initializer; a new command needs its line here to be found by
// scripts.
const bool kRegistered = RegisterCommands({
    {"latency", &Latency},
    {"stall", &Stall},
    {"drop", &Drop},
    {"offline", &GoOffline},
    {"online", &GoOnline},
    {"backend", &SwitchBackend},
    {"call", &Call},
    {"stored", &PrintStored},
    {"set-stored", &SetStored},
    {"expect-stored", &ExpectStored},
    {"type-code", &TypeCode},
    {"friend", &SecondPlayer},
});

}  // namespace
}  // namespace vm
