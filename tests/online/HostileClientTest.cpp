// A signed-in player who speaks the protocol by hand and reaches for what is not theirs: another player's
// documents, a guild and a chat room that it is not in, another lobby's seats, what only a leader may set,
// the development commands, and requests that name another player as their sender. Every one is refused and
// logged without a token, and nothing that is stored changes. Then guests that keep more than the game would
// leave, and guests that flood the server with frames that no client sends.
#include <chrono>
#include <cstdlib>

#include "core/Codec.h"
#include "game/match/connection/ShardingManager.h"
#include "online/NetworkTest.h"

namespace vm {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kParty = "PARTYABC";
constexpr const char* kLobby = "MATCHDEF";
constexpr const char* kOwnLobby = "HSTLBBY2";
constexpr const char* kPartyInstance = "vaultmarch-party-prod";
constexpr const char* kLobbyInstance = "vaultmarch-custommatch-prod";

/// What the hostile player tries, and what is said of it in the log.
struct Attempt {
    const char* What;
    Dict Request;
    /// The error of the reply; for a command, the key of its result that refuses.
    const char* Refusal;
    std::string Logged;
};

TEST_P(NetworkTest, AHostileClientIsRefusedEverythingThatIsNotItsOwn) {
    const auto callAs = [this](const Peer& peer, const std::string& name, const Dict& data = {}) {
        return Ask(peer.Line, {{"op", "call"}, {"name", name}, {"data", data}})["result"];
    };
    const auto guildNamed = [&](const Peer& peer, const std::string& name) {
        for (const auto& [id, guild] : callAs(peer, "guilds-find", {{"nameOrID", ""}})["results"].AsDict()) {
            if (guild["name"] == Value(name)) return id;
        }
        throw Error("There is no guild {}", name);
    };
    std::vector<std::string> logged;
    const Ptr<Object> listener = New<Object>();
    Log::MessageLogged().Add({listener, [&](LogLevel, std::string_view line) { logged.emplace_back(line); }});

    const Peer victim = SignInPeer();
    const Peer hostile = SignInPeer();
    for (const Peer* peer : {&victim, &hostile}) callAs(*peer, "getUserInitData");
    const std::string& v = victim.Uid;
    const std::string ember = guildNamed(hostile, "Ember Wardens");
    const std::string moonlit = guildNamed(hostile, "Moonlit Blades");
    ASSERT_TRUE(callAs(hostile, "guilds-join", {{"guildID", ember}})["guild"].IsDict());
    std::string officer;
    for (const auto& [uid, member] :
         Ask(hostile.Line,
             {{"op", "document.get"}, {"collection", "guilds"}, {"document", ember}})["result"]["members"]
             .AsDict()) {
        if (member["rank"] == Value("officer")) officer = uid;
    }

    // The victim leads a party and a custom-match lobby, as its client writes them.
    const Dict party{
        {"leaderUid", v}, {"version", "1"}, {"size", 1}, {"players", Dict{{v, Dict{{"ready", false}}}}}};
    const Dict lobby{{"leaderUid", v},
                     {"version", "1"},
                     {"size", 1},
                     {"players", Dict{{v, Dict{{"team", 0}, {"isReady", false}}}}},
                     {"playerOrder", List{v}},
                     {"slots", List{Dict{{"uid", "0"}, {"isBot", true}, {"isEmpty", false}, {"team", 1}}}},
                     {"playerLevelMax", 5}};
    const std::string partyPath = std::string("parties/") + kParty;
    const std::string lobbyPath = std::string("matches/") + kLobby;
    // The hostile player leads a lobby of its own.
    const std::string ownLobbyPath = std::string("matches/") + kOwnLobby;
    const Dict ownLobby = lobby.Clone();
    ownLobby.SetAll({{"leaderUid", hostile.Uid},
                     {"players", Dict{{hostile.Uid, Dict{{"team", 0}}}}},
                     {"playerOrder", List{hostile.Uid}}});
    for (const auto& [peer, instance, path, node] :
         {std::tuple{&victim, kPartyInstance, partyPath, party},
          std::tuple{&victim, kLobbyInstance, lobbyPath, lobby},
          std::tuple{&hostile, kLobbyInstance, ownLobbyPath, ownLobby}}) {
        const Dict write{{"op", "tree.write"}, {"instance", instance}, {"values", Dict{{path, node}}}};
        ASSERT_FALSE(Ask(peer->Line, write).Contains("error")) << path;
    }

    const auto document = [](const char* op, const std::string& collection, const std::string& id) {
        return Dict{{"op", op}, {"collection", collection}, {"document", id}};
    };
    const auto write = [](const char* instance, const std::string& path, const Value& value) {
        return Dict{{"op", "tree.write"}, {"instance", instance}, {"values", Dict{{path, value}}}};
    };
    const auto node = [](const char* op, const char* instance, const std::string& path) {
        return Dict{{"op", op}, {"instance", instance}, {"path", path}};
    };
    const auto call = [](const char* name, const Dict& data) {
        return Dict{{"op", "call"}, {"name", name}, {"data", data}};
    };
    const auto with = [](Dict request, const Dict& more) {
        request.SetAll(more);
        return request;
    };
    const std::string moonlitRoom = "chatrooms/" + moonlit + "/ms";
    const std::string chat = ShardingManager::ChatInstanceName(0);
    const char* kChatInstance = chat.c_str();
    constexpr const char* kDenied = "Permission denied";

    const Attempt attempts[] = {
        {"reads another player's document", document("document.get", "players", v), kDenied,
         "document.get on players/"},
        {"writes another player's document",
         with(document("document.write", "players", v), {{"set", Dict{{"gems", 9999}}}}), kDenied,
         "document.write on players/"},
        {"writes its own private document",
         with(document("document.write", "players", hostile.Uid), {{"update", Dict{{"gems", 9999}}}}),
         kDenied, "document.write on players/"},
        {"listens to another player's document", document("watch.document", "players", v), kDenied,
         "watch.document on players/"},
        {"queries the private documents",
         Dict{{"op", "watch.query"},
              {"query",
               Dict{{"collection", "players"}, {"test", "idIn"}, {"field", ""}, {"operand", List{v}}}}},
         kDenied, "watch.query on players/"},
        {"reads another player's ticket", document("document.get", "tickets", v), kDenied,
         "document.get on tickets/"},
        {"deletes another player's ticket",
         with(document("document.write", "tickets", v), {{"set", nullptr}}), kDenied,
         "document.write on tickets/"},
        {"rewrites another player's card",
         with(document("document.write", "friends", v), {{"update", Dict{{"n", "Pwned"}}}}), kDenied,
         "document.write on friends/"},
        {"rewrites a guild that it is not in",
         with(document("document.write", "guilds", moonlit), {{"update", Dict{{"visibility", "open"}}}}),
         kDenied, "document.write on guilds/"},
        {"opens its own guild by hand",
         with(document("document.write", "guilds", ember), {{"update", Dict{{"name", "Mine"}}}}), kDenied,
         "document.write on guilds/"},
        {"invites the victim in another player's name",
         with(document("document.write", "invites", v), {{"set", Dict{{"inviter", officer},
                                                                      {"name", "Officer"},
                                                                      {"lobby", kParty},
                                                                      {"time", Dict{{".server", "time"}}}}}}),
         kDenied, "document.write on invites/"},
        {"reads a guild's chat that it is not in", node("tree.get", kChatInstance, moonlitRoom), kDenied,
         "tree.get on " + std::string(kChatInstance)},
        {"listens to a guild's chat that it is not in",
         with(node("watch.added", kChatInstance, moonlitRoom), {{"last", 10}}), kDenied, "watch.added on "},
        {"writes a line into its own guild's room by hand",
         write(kChatInstance, "chatrooms/" + ember + "/ms/9999999999999999",
               Dict{{"t", "chat"}, {"d", Dict{{"i", officer}, {"m", "hi"}}}}),
         kDenied, "tree.write on "},
        {"reads another player's device record", node("tree.get", "vaultmarch-prod", "users/" + v), kDenied,
         "tree.get on "},
        {"takes another player's device record", write("vaultmarch-prod", "users/" + v + "/status", "online"),
         kDenied, "tree.write on "},
        {"readies another member", write(kPartyInstance, partyPath + "/players/" + v + "/ready", true),
         kDenied, "tree.write on "},
        {"makes itself leader of a party", write(kPartyInstance, partyPath + "/leaderUid", hostile.Uid),
         kDenied, "tree.write on "},
        {"joins and sets the leader's map",
         Dict{{"op", "tree.write"},
              {"instance", kPartyInstance},
              {"values", Dict{{partyPath + "/players/" + hostile.Uid, Dict{{"ready", true}}},
                              {partyPath + "/size", 2},
                              {partyPath + "/map", "EmberForge"}}}},
         kDenied, "tree.write on "},
        {"breaks up a party", write(kPartyInstance, partyPath, nullptr), kDenied, "tree.write on "},
        {"swaps a party for its own",
         with(node("tree.swap", kPartyInstance, partyPath),
              {{"expect", party}, {"value", with(party.Clone(), {{"leaderUid", hostile.Uid}})}}),
         kDenied, "tree.swap on "},
        {"leaves a party's end for its disconnect",
         Dict{{"op", "tree.onDisconnect"},
              {"instance", kPartyInstance},
              {"values", Dict{{partyPath, nullptr}}}},
         kDenied, "tree.onDisconnect on "},
        {"sets a lobby's level cap", write(kLobbyInstance, lobbyPath + "/playerLevelMax", 99), kDenied,
         "tree.write on "},
        {"moves the leader to the other team",
         write(kLobbyInstance, lobbyPath + "/players/" + v + "/team", 1), kDenied, "tree.write on "},
        {"takes the leader's seat away", write(kLobbyInstance, lobbyPath + "/players/" + v, nullptr), kDenied,
         "tree.write on "},
        {"closes a lobby", write(kLobbyInstance, lobbyPath, nullptr), kDenied, "tree.write on "},
        {"seats the victim in its own lobby",
         write(kLobbyInstance, ownLobbyPath + "/players/" + v, Dict{{"team", 1}}), kDenied, "tree.write on "},
        {"wipes every party", write(kPartyInstance, "parties", nullptr), kDenied, "tree.write on "},
        {"reads every lobby", node("tree.get", kLobbyInstance, "matches"), kDenied, "tree.get on "},
        {"grants itself gems", call("debugAction", {{"action", "grantgems"}}), "error",
         "development command \"debugAction\""},
        {"mails itself a reward", call("debugSendMail", {{"type", "Reward"}}), "error",
         "development command \"debugSendMail\""},
        {"plays a match that it never played", call("debugSimulateMatch", {{"win", true}}), "error",
         "development command \"debugSimulateMatch\""},
        {"changes its guild's setting as a member",
         call("guilds-modify", {{"options", Dict{{"description", "Ours now"},
                                                 {"badgeID", "art/guilds/Flame"},
                                                 {"visibility", "closed"},
                                                 {"filters", Dict{{"location", "europe"}}},
                                                 {"requirements", Dict{{"trophy", 0}}}}}}),
         "not_allowed", "refused \"guilds-modify\""},
        {"kicks the officer as a member", call("guilds-kickMember", {{"id", officer}}), "not_allowed",
         "refused \"guilds-kickMember\""},
        {"promotes the officer as a member", call("guilds-promoteMember", {{"id", officer}}), "not_allowed",
         "refused \"guilds-promoteMember\""},
        {"marks a room seen that is not its guild's",
         call("guilds-markChatSeen", {{"chatRoomID", Dict{{"shard", 0}, {"key", moonlit}}}, {"key", "1"}}),
         "invalid_room", "refused \"guilds-markChatSeen\""},
        {"writes a ticket that brings the victim along",
         with(document("document.write", "tickets", hostile.Uid),
              {{"set", Dict{{"uids", List{v}},
                            {"map", "MossyCrypt"},
                            {"type", "trophy"},
                            {"region", ""},
                            {"options", Dict()},
                            {"ct", Dict{{".server", "time"}}},
                            {"force", false}}}}),
         kDenied, "document.write on tickets/"},
        {"brings the victim along to a match as its party",
         call("createMatchTicket",
              {{"map", "MossyCrypt"}, {"type", "trophy"}, {"uids", List{v}}, {"options", Dict()}}),
         "success", "refused \"createMatchTicket\""},
        {"brings the victim to its own custom match",
         call("createMatchTicket",
              {{"map", "EmberForge"},
               {"type", "custom"},
               {"uids", List{v}},
               {"options", Dict{{"customMatch",
                                 Dict{{"teams", Dict{{"0", Dict{{"uids", List{hostile.Uid}}, {"bots", 2}}},
                                                     {"1", Dict{{"uids", List{v}}, {"bots", 2}}}}},
                                      {"playerLevelMax", 5},
                                      {"weaponLevelMax", 5},
                                      {"talentLevelMax", 5},
                                      {"leaderUid", hostile.Uid}}}}}}),
         "success", "refused \"createMatchTicket\""},
        {"signs in again with the victim's session token",
         call("reloginEmail", {{"token", victim.Token}, {"email", "a@b.c"}}), "err",
         "refused \"reloginEmail\""},
    };

    const Dict stored{
        {"documents", List{List{"players", v}, List{"players", hostile.Uid}, List{"tickets", v},
                           List{"tickets", hostile.Uid}, List{"friends", v}, List{"friends", hostile.Uid},
                           List{"guilds", ember}, List{"guilds", moonlit}, List{"invites", v}}},
        {"nodes", List{List{kPartyInstance, partyPath}, List{kLobbyInstance, lobbyPath},
                       List{kLobbyInstance, ownLobbyPath}, List{kChatInstance, "chatrooms/" + ember},
                       List{kChatInstance, "chatrooms/" + moonlit}, List{"vaultmarch-prod", "users/" + v}}}};
    const Value before = callAs(victim, "probeSnapshot", stored);
    ASSERT_TRUE(before["documents"]["guilds/" + moonlit].IsDict());
    ASSERT_TRUE(before["nodes"][std::string(kPartyInstance) + " " + partyPath].IsDict());

    std::string everything;
    for (const auto& [what, request, refusal, expectedLog] : attempts) {
        logged.clear();
        const bool isCall = request["op"] == Value("call");
        const bool isWatch = request.GetString("op").starts_with("watch.");
        const Dict reply = Ask(hostile.Line, request);
        if (isCall) {
            const Value& result = reply["result"];
            const bool refused = result[refusal].IsString() || result[refusal] == Value(false) ||
                                 result["validation_errors"][refusal] == Value(true);
            EXPECT_TRUE(refused) << what << ": " << Value(reply).ToString();
        } else {
            EXPECT_EQ(reply["error"], Value(refusal)) << what << ": " << Value(reply).ToString();
            if (isWatch) EXPECT_FALSE(reply.Contains("event")) << what;
        }
        if (GetParam() == NetworkForm::InProcess) {
            std::string all;
            for (const std::string& line : logged) all += line + "\n";
            EXPECT_THAT(all, HasSubstr(expectedLog)) << what;
        }
        for (const std::string& line : logged) everything += line + "\n";
    }

    const Value after = callAs(victim, "probeSnapshot", stored);
    for (const char* kind : {"documents", "nodes"}) {
        for (const auto& [name, value] : before[kind].AsDict())
            EXPECT_EQ(after[kind][name], value) << name << " has changed";
    }
    const std::string log = ServerLog() + everything;
    for (const Peer* peer : {&victim, &hostile})
        EXPECT_THAT(log, Not(HasSubstr(peer->Token))) << "A token was logged";
}

TEST_P(NetworkTest, AMalformedCodeIsRefusedForAPartyAsForALobby) {
    const Peer hostile = SignInPeer();
    // Of the wrong length, or with other characters than letters and digits, some of which no path may hold.
    const std::string codes[] = {"ABCDEFG",      "ABCDEFGHJ",
                                 "ABCD-EFG",     "ABCD EFG",
                                 "ABCDEFG!",     "\u00c4BCDEFGH",
                                 "ABCDEF\u00e9", "ABCDEFG\x7f",
                                 "ABCD.EFG",     "ABCD#EFG",
                                 "ABCD$EFG",     "ABCD[EFG",
                                 "ABCDEFG\x01",  "",
                                 "../users",     std::string(300, 'A')};
    for (const auto& [instance, root] :
         {std::pair{kPartyInstance, "parties/"}, std::pair{kLobbyInstance, "matches/"}}) {
        for (const std::string& code : codes) {
            for (const char* op : {"tree.get", "watch.value"}) {
                const Dict reply =
                    Ask(hostile.Line, {{"op", op}, {"instance", instance}, {"path", root + code}});
                EXPECT_TRUE(reply["error"].IsString())
                    << op << " " << root << code << ": " << Value(reply).ToString();
            }
        }
    }
}

TEST_P(NetworkTest, OnePlayerKeepsNoMoreThanTheGameItselfWouldLeave) {
    const Peer hostile = SignInPeer();
    const auto call = [&](const std::string& name, const Dict& data) {
        return Ask(hostile.Line, {{"op", "call"}, {"name", name}, {"data", data}})["result"];
    };
    const auto leave = [&](const Ptr<Channel>& line, int first, int count, const Peer& as) {
        Dict values;
        for (int row = first; row < first + count; ++row)
            values.Set(fmt::format("diaries/{}/{}", as.Uid, row), std::string(1000, 'x'));
        return Ask(
            line,
            {{"op", "tree.onDisconnect"}, {"instance", "vaultmarch-prod"}, {"values", values}})["error"];
    };

    // Rows left for a disconnect, counted over all of the player's connections; one more refuses the lot.
    EXPECT_EQ(leave(hostile.Line, 0, 33, hostile), Value("Too many writes are left for a disconnect"));
    EXPECT_FALSE(leave(hostile.Line, 0, 32, hostile).HasValue());
    EXPECT_FALSE(leave(hostile.Line, 31, 1, hostile).HasValue()) << "A row written again is not one more";
    const Ptr<Channel> second = Connect("/backend");
    Ask(second, {{"op", "auth.guest"}, {"token", hostile.Token}});
    EXPECT_EQ(leave(second, 40, 1, hostile), Value("Too many writes are left for a disconnect"));
    const Peer other = SignInPeer();
    EXPECT_FALSE(leave(other.Line, 0, 1, other).HasValue()) << "Another player is not held back";

    // Short links: the same one again costs nothing, and past 32 others the oldest gives way.
    const auto link = [](int index) {
        return fmt::format("https://vaultmarch.example/{}/{}", index, std::string(60, 'x'));
    };
    const auto shorten = [&](int index) {
        return call("shortenLink", {{"link", link(index)},
                                    {"parameters", Dict{{"social", Dict{{"title", "Friend Request"}}}}}});
    };
    const auto resolve = [&](const Peer& as, const Value& code) {
        return Ask(
            as.Line,
            {{"op", "call"}, {"name", "resolveShortLink"}, {"data", Dict{{"code", code}}}})["result"]["link"];
    };
    std::vector<Value> codes{shorten(0)["code"]};
    EXPECT_EQ(shorten(0)["code"], codes[0]);
    for (int index = 1; index < 34; ++index) {
        codes.push_back(shorten(index)["code"]);
        ASSERT_TRUE(codes.back().IsString()) << index;
    }
    for (int index = 0; index < 34; ++index)
        EXPECT_EQ(resolve(hostile, codes[index]), Value(index < 2 ? "" : link(index))) << index;
    EXPECT_EQ(
        Ask(other.Line,
            {{"op", "call"},
             {"name", "shortenLink"},
             {"data", Dict{{"link", std::string(5000, 'x')}, {"parameters", Dict()}}}})["result"]["error"],
        Value("The link is too long"));

    // Guild chat: a burst of lines as fast as they can be sent.
    std::string ember;
    for (const auto& [id, guild] : call("guilds-find", {{"nameOrID", ""}})["results"].AsDict()) {
        if (guild["name"] == Value("Ember Wardens")) ember = id;
    }
    call("getUserInitData", {});
    ASSERT_TRUE(call("guilds-join", {{"guildID", ember}})["guild"].IsDict());
    int posted = 0;
    for (int line = 0; line < 40; ++line) {
        const Value reply =
            call("guilds-postChat", {{"message", std::string(280, static_cast<char>('a' + line % 26))}});
        if (reply["id"].IsString()) {
            ++posted;
        } else {
            EXPECT_EQ(reply["validation_errors"], Value(Dict{{"chat_too_fast", true}})) << line;
        }
    }
    EXPECT_GE(posted, 10);
    EXPECT_LE(posted, 12);

    // A deleted account leaves no links behind.
    Ask(hostile.Line, {{"op", "auth.delete"}});
    for (int index = 2; index < 34; ++index) EXPECT_EQ(resolve(other, codes[index]), Value("")) << index;
}

TEST_P(NetworkTest, APlayerLeadsOnePartyAndOneLobbyWhereverItMakesThem) {
    const Peer hostile = SignInPeer();
    const Peer other = SignInPeer();
    const auto write = [&](const Peer& peer, const std::string& instance, const std::string& path,
                           const Value& value) {
        const Dict request{{"op", "tree.write"}, {"instance", instance}, {"values", Dict{{path, value}}}};
        return Ask(peer.Line, request).GetString("error");
    };
    const auto exists = [&](const std::string& instance, const std::string& path) {
        return Ask(other.Line, {{"op", "tree.get"}, {"instance", instance}, {"path", path}})["result"]
            .IsDict();
    };
    const auto partyOf = [](const std::string& uid) {
        return Dict{
            {"leaderUid", uid}, {"version", "1"}, {"size", 1}, {"players", Dict{{uid, Dict{{"name", "L"}}}}}};
    };
    const auto lobbyOf = [](const std::string& uid) {
        return Dict{{"leaderUid", uid},
                    {"version", "1"},
                    {"size", 1},
                    {"players", Dict{{uid, Dict{{"team", 0}}}}},
                    {"playerOrder", List{uid}}};
    };
    for (const auto& [root, nodeOf] : {std::pair{"parties/", +partyOf}, std::pair{"matches/", +lobbyOf}}) {
        const std::string others = root + std::string("OTHER234"), first = root + std::string("FIRST234"),
                          second = root + std::string("SECND234"), third = root + std::string("THIRD234");
        ASSERT_EQ(write(other, kPartyInstance, others, nodeOf(other.Uid)), "") << root;
        ASSERT_EQ(write(hostile, kPartyInstance, first, nodeOf(hostile.Uid)), "") << root;
        ASSERT_EQ(write(hostile, kPartyInstance, second, nodeOf(hostile.Uid)), "") << root;
        EXPECT_FALSE(exists(kPartyInstance, first)) << "The first ends when the second is made: " << root;
        EXPECT_TRUE(exists(kPartyInstance, second)) << root;
        ASSERT_EQ(write(hostile, kPartyInstance, second + "/state", 1), "") << root;
        EXPECT_TRUE(exists(kPartyInstance, second)) << "A leader's own write ends nothing: " << root;
        ASSERT_EQ(write(hostile, kLobbyInstance, third, nodeOf(hostile.Uid)), "") << root;
        EXPECT_FALSE(exists(kPartyInstance, second)) << "Nor does another instance keep one: " << root;
        EXPECT_TRUE(exists(kLobbyInstance, third)) << root;
        EXPECT_TRUE(exists(kPartyInstance, others)) << "Another player's stands: " << root;
    }
    EXPECT_TRUE(exists(kLobbyInstance, "parties/THIRD234")) << "A lobby leaves the party alone";
}

// Else one guest could keep its presence, up to a node's limit, under as many instance names as it makes up.
TEST_P(NetworkTest, APlayerStoresAndReadsOnlyInTheInstancesThatTheServerAnnounces) {
    std::vector<std::string> logged;
    const Ptr<Object> listener = New<Object>();
    Log::MessageLogged().Add({listener, [&](LogLevel, std::string_view line) { logged.emplace_back(line); }});
    const Peer hostile = SignInPeer();
    const std::string presence = "users/" + hostile.Uid;
    const Dict online{{"status", "online"}, {"pad", std::string(60'000, 'x')}};
    const auto on = [](const std::string& instance, const char* op, const Dict& more) {
        Dict request{{"op", op}, {"instance", instance}};
        request.SetAll(more);
        return request;
    };
    // Made up, one shard or one character beyond what is announced, or of another case.
    const std::string unannounced[] = {"vaultmarch-heap-7",
                                       "",
                                       "vaultmarch-prod-1",
                                       "vaultmarch-party-prod-1",
                                       "vaultmarch-custommatch-prod-1",
                                       "vaultmarch-prod-chat-1",
                                       "Vaultmarch-prod",
                                       "vaultmarch-prod "};
    const Dict stored{{"documents", List()}, {"nodes", List()}};
    for (const std::string& instance : unannounced) {
        stored.GetList("nodes").Add(List{instance, presence});
        for (const Dict& request : {on(instance, "tree.write", {{"values", Dict{{presence, online}}}}),
                                    on(instance, "tree.swap", {{"path", presence}, {"value", online}}),
                                    on(instance, "tree.onDisconnect", {{"values", Dict{{presence, online}}}}),
                                    on(instance, "tree.get", {{"path", presence}}),
                                    on(instance, "tree.children", {{"path", presence}}),
                                    on(instance, "watch.value", {{"path", presence}}),
                                    on(instance, "watch.added", {{"path", presence}}),
                                    on(instance, "watch.removed", {{"path", presence}})}) {
            logged.clear();
            const Dict reply = Ask(hostile.Line, request);
            EXPECT_EQ(reply["error"], Value("Permission denied")) << Value(request).ToString();
            EXPECT_FALSE(reply.Contains("event")) << Value(request).ToString();
            if (GetParam() == NetworkForm::InProcess) {
                EXPECT_THAT(logged,
                            ElementsAre(AllOf(HasSubstr(fmt::format("refused {} on {} ",
                                                                    request.GetString("op"), instance)),
                                              HasSubstr(": Permission denied"))));
            }
        }
    }
    // The same write is taken where the server announces it, so that what refuses the rest is the instance.
    const std::string announced = "vaultmarch-prod";
    stored.GetList("nodes").Add(List{announced, presence});
    EXPECT_FALSE(Ask(hostile.Line, on(announced, "tree.write", {{"values", Dict{{presence, online}}}}))
                     .Contains("error"));
    const Dict snapshot{{"op", "call"}, {"name", "probeSnapshot"}, {"data", stored}};
    const Value nodes = Ask(hostile.Line, snapshot)["result"]["nodes"];
    for (const std::string& instance : unannounced)
        EXPECT_EQ(nodes[instance + " " + presence], Value(nullptr)) << "Stored in \"" << instance << "\"";
    EXPECT_EQ(nodes[announced + " " + presence]["status"], Value("online"));
}

/// The frame, whose last entry is an empty list, with that list filled with empty maps up to so many bytes:
/// the cheapest frame to send, and the dearest to decode. Within the limits of its length, it is refused
/// only for the count of its values.
std::string FilledWithEmptyMaps(const Value& frame, std::size_t bytes) {
    std::string packed = MessagePack::Encode(frame);
    packed.pop_back();  // The empty list.
    const auto count = static_cast<std::uint32_t>(bytes - packed.size() - 5);
    packed += {'\xdd', static_cast<char>(count >> 24), static_cast<char>(count >> 16),
               static_cast<char>(count >> 8), static_cast<char>(count)};
    return packed.append(count, '\x80');
}

/// How often the guests send their frames; a long run by hand sets more.
int FloodRounds() {
    const char* rounds = std::getenv("VAULTMARCH_FLOOD_ROUNDS");  // NOLINT(concurrency-mt-unsafe)
    return rounds ? std::stoi(rounds) : 1;
}

TEST_P(NetworkTest, GuestsThatSendWhatNoClientSendsDelayNobodyElse) {
    constexpr int kGuests = 32;
    // Of one address, a server that players reach would make only a few guests.
    StartDevelopmentServer();
    const Peer victim = SignInPeer();
    const auto seat = [this](int table) {
        const Peer guest = SignInPeer();
        const Ptr<Channel> line = Connect("/rooms");
        Ask(line, {{"op", "joinOrCreate"},
                   {"name", "probe"},
                   {"options", Dict{{"table", table}}},
                   {"token", guest.Token}});
        return line;
    };
    // Frames longer than a request, and frames of a request's length but with too many values to build. Each
    // is a request or a message that would be answered: a greeting, and a message that the room echoes.
    const Dict request{{"id", 1}, {"op", "call"}, {"name", "probeGreet"}, {"data", Dict()}, {"pad", List()}};
    const List message{"echo", List()};
    const std::tuple<bool, std::string, int> floods[] = {
        {false, FilledWithEmptyMaps(request, kLongestMessage - 64), CloseCode::kTooBig},
        {false, FilledWithEmptyMaps(request, kRequestLimits.Bytes), CloseCode::kMalformed},
        {true, FilledWithEmptyMaps(message, kLongestMessage - 64), CloseCode::kTooBig},
        {true, FilledWithEmptyMaps(message, kRoomMessageLimits.Bytes), CloseCode::kMalformed},
    };
    std::size_t mostMemory = 0;
    std::chrono::steady_clock::duration slowest{};
    for (int round = 0; round < FloodRounds(); ++round) {
        for (const auto& [isSeated, frame, code] : floods) {
            std::vector<Ptr<Channel>> lines;
            for (int guest = 0; guest < kGuests; ++guest)
                lines.push_back(isSeated ? seat(guest) : SignInPeer().Line);
            const std::size_t memoryBefore = ServerMemory();
            for (const Ptr<Channel>& line : lines) line->Send(frame);
            const auto start = std::chrono::steady_clock::now();
            EXPECT_EQ(
                Ask(victim.Line, {{"op", "call"}, {"name", "probeGreet"}, {"data", Dict()}})["result"]["uid"],
                Value(victim.Uid));
            slowest = std::max(slowest, std::chrono::steady_clock::now() - start);
            for (const Ptr<Channel>& line : lines) {
                // What a room said before it closed comes first.
                ASSERT_TRUE(RunUntil([&] { return !line->Receive() && line->ClosedWith().has_value(); }))
                    << "seated " << isSeated << ", " << frame.size() << " bytes";
                // Refused from its header while it was still being sent, a frame's refusal can be lost with
                // the connection's reset.
                if (GetParam() == NetworkForm::Sockets && code == CloseCode::kTooBig &&
                    line->ClosedWith() == CloseCode::kAbnormal)
                    continue;
                EXPECT_EQ(line->ClosedWith(), code)
                    << "seated " << isSeated << ", " << frame.size() << " bytes";
            }
            const std::size_t memoryAfter = ServerMemory();
            mostMemory = std::max(mostMemory, memoryAfter - std::min(memoryAfter, memoryBefore));
        }
    }
    if (GetParam() == NetworkForm::Sockets) {
        EXPECT_LT(slowest, std::chrono::milliseconds(100));
        EXPECT_LT(mostMemory, std::size_t{100} << 20);
    } else {
        // An embedded backend shares its thread and its memory with the guests, who make and drop the frames.
        EXPECT_LT(slowest, std::chrono::seconds(1));
    }
}

}  // namespace
}  // namespace vm
