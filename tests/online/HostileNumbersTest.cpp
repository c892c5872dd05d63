// A signed-in player who sends, by hand, numbers that no client of ours sends: the ends of the integers, one
// that only a double holds, a fraction, text and null, in commands and in a match's messages. A command
// refuses them and stores nothing; a match passes over an integer that the hero has no use for and closes the
// connection of a message that holds no number where one belongs. The server goes on answering everyone else.
#include <limits>

#include "core/Codec.h"
#include "game/combat/definitions/AbilitySO.h"
#include "online/Network.h"
#include "online/NetworkTest.h"
#include "online/Rooms.h"
#include "support/DottedPath.h"

namespace vm {
namespace {

constexpr int kMostInt = std::numeric_limits<int>::max();
constexpr int kLeastInt = std::numeric_limits<int>::min();
constexpr std::int64_t kBeyondDouble = std::int64_t{1} << 53;
constexpr const char* kLobbyInstance = "vaultmarch-custommatch-prod";
constexpr const char* kLobby = "matches/NUMBERLB";

/// One number of one command: where it sits in the honest request, which is taken after the others.
struct NumberInCommand {
    const char* What;
    const char* Command;
    Dict Honest;
    const char* Path;
    /// Its honest request changes nothing either.
    bool IsRead = false;
};

/// A refusal is an error of the call, or a result that says no.
bool IsRefusal(const Dict& reply) {
    if (reply.Contains("error")) return true;
    const Dict result = reply.GetDict("result");
    return result.Contains("error") || result.Contains("validation_errors") || result.Contains("failure") ||
           result["success"] == Value(false);
}

/// What hostile numbers look like, beside an honest one.
std::vector<Value> HostileNumbersBeside(const Value& honest) {
    return {kMostInt, kLeastInt, kBeyondDouble, honest.AsDouble() + 0.25, honest.ToString(), nullptr};
}

Dict GuildOptions(const char* name) {
    return {{"name", name},
            {"description", ""},
            {"badgeID", "art/guilds/Star"},
            {"visibility", "open"},
            {"requirements", Dict{{"trophy", 0}}},
            {"filters", Dict{{"location", "europe"}}}};
}

TEST_P(NetworkTest, AHostileClientsNumbersInCommandsAreRefusedAndStoreNothing) {
    const auto call = [this](const Peer& peer, const std::string& name, const Dict& data = {}) {
        return Ask(peer.Line, {{"op", "call"}, {"name", name}, {"data", data}});
    };
    const auto accepted = [&](const Peer& peer, const std::string& name, const Dict& data = {}) {
        const Dict reply = call(peer, name, data);
        EXPECT_FALSE(IsRefusal(reply)) << name << ": " << Value(reply).ToString();
        return reply.GetDict("result");
    };
    const Peer ann = SignInPeer();
    const Peer bob = SignInPeer();
    const Peer bystander = SignInPeer();
    for (const Peer* peer : {&ann, &bob, &bystander}) accepted(*peer, "getUserInitData");
    for (const Peer* peer : {&ann, &bob}) {
        const Dict values{{"tierHighest", 5},
                          {"trophies", 500},
                          {"currencies", Dict{{"Gems", 250}, {"Material_Uncommon", 25}}},
                          {"weapons", Dict{{"Bow_Ice", Dict{{"level", 2}, {"cards", 10}}}}}};
        accepted(*peer, "probeGive", {{"values", values}});
    }

    // Bob asks his guild for cards, and Ann has given one, so that the next gift adds to hers.
    const std::string guild =
        accepted(bob, "guilds-create", {{"options", GuildOptions("Card Sharers")}}).GetString("id");
    accepted(ann, "guilds-join", {{"guildID", guild}});
    const std::string request =
        accepted(bob, "guilds-createWeaponRequest", {{"weapon", "Bow_Ice"}}).GetString("id");
    accepted(ann, "guilds-respondWeaponRequest", {{"id", request}, {"count", 1}});
    // Ann leads a custom match's lobby of her own.
    const Dict lobby{{"leaderUid", ann.Uid},
                     {"version", "1"},
                     {"size", 1},
                     {"players", Dict{{ann.Uid, Dict{{"team", 0}, {"isReady", true}}}}},
                     {"playerOrder", List{ann.Uid}},
                     {"slots", List{Dict{{"uid", "0"}, {"isBot", true}, {"isEmpty", false}, {"team", 1}}}},
                     {"playerLevelMax", 5}};
    ASSERT_FALSE(
        Ask(ann.Line, {{"op", "tree.write"}, {"instance", kLobbyInstance}, {"values", Dict{{kLobby, lobby}}}})
            .Contains("error"));
    List lobbies;  // Of one node: a list in braces would be a copy of it.
    lobbies.Add(List{kLobbyInstance, kLobby});
    const Dict stored{{"documents", List{List{"players", ann.Uid}, List{"players", bob.Uid},
                                         List{"guilds", guild}, List{"tickets", ann.Uid}}},
                      {"nodes", lobbies}};
    const auto snapshot = [&] { return Value(accepted(bob, "probeSnapshot", stored)); };
    // This week's event, whichever it is.
    const Dict events = snapshot()["documents"]["players/" + ann.Uid]["events"].AsDict();
    ASSERT_FALSE(events.IsEmpty());
    const std::string event = events.Keys().front();

    const Dict teams{{"0", Dict{{"uids", List{ann.Uid}}, {"bots", 2}}},
                     {"1", Dict{{"uids", List()}, {"bots", 2}}}};
    const NumberInCommand numbers[] = {
        {"a gift that adds to the donor's",
         "guilds-respondWeaponRequest",
         {{"id", request}, {"count", 1}},
         "count"},
        {"a custom match's bots",
         "createMatchTicket",
         {{"map", "EmberForge"},
          {"type", "custom"},
          {"uids", List()},
          {"options", Dict{{"customMatch", Dict{{"teams", teams},
                                                {"playerLevelMax", 5},
                                                {"weaponLevelMax", 3},
                                                {"talentLevelMax", 1},
                                                {"leaderUid", ann.Uid}}}}}},
         "options.customMatch.teams.1.bots"},
        {"a stage's leaderboard",
         "getEventStageLeaderboard",
         {{"name", event}, {"stage", 0}, {"instanceId", events[event]["instanceId"]}},
         "stage",
         true},
        {"an exchange of materials",
         "exchangeMaterial",
         {{"material", "Material_Rare"}, {"quantity", 2}},
         "quantity"},
    };
    for (const NumberInCommand& number : numbers) {
        for (const Value& value : HostileNumbersBeside(AtPath(number.Honest, number.Path))) {
            const std::string what = fmt::format("{} of {}", number.What, value.ToString());
            const Value before = snapshot();
            EXPECT_TRUE(IsRefusal(call(ann, number.Command, WithAtPath(number.Honest, number.Path, value))))
                << what << " was taken";
            EXPECT_FALSE(IsRefusal(call(bystander, "probeGreet"))) << "Nobody answers after " << what;
            EXPECT_EQ(snapshot(), before) << what << " changed what is stored";
        }
        const Value before = snapshot();
        accepted(ann, number.Command, number.Honest);
        if (!number.IsRead) EXPECT_NE(snapshot(), before) << number.What << " did nothing";
    }
}

/// One message that a seated player sends in a running match, with a number that no client of ours sends.
struct NumberInMessage {
    const char* Type;
    Dict Payload;
};

TEST_P(NetworkTest, AHostileClientsNumbersInAMatchArePassedOverOrCloseItsSeat) {
    // The payload of the next message of that type, or none when none came.
    const auto heard = [this](const Ptr<Channel>& seat, const std::string& type) {
        std::optional<Value> payload;
        RunUntil([&] {
            while (const std::optional<std::string> frame = seat->Receive()) {
                const Value message = MessagePack::Decode(*frame, kServerMessageLimits);
                if (message.IsList() && !message.AsList().IsEmpty() && message[0] == Value(type)) {
                    payload = message.AsList().Count() > 1 ? message[1] : Value(nullptr);
                    return true;
                }
            }
            return false;
        });
        return payload;
    };
    // What the messages that are passed over could change of the hero, from the next state of the match.
    const auto standing = [&](const Ptr<Channel>& seat, const Value& heroId) {
        const std::optional<Value> state = heard(seat, "s");
        if (!state) return Value();
        for (const Value& entity : (*state)["e"].AsList()) {
            if (entity["id"] == heroId)
                return Value(Dict{
                    {"lv", entity["lv"]}, {"xp", entity["xp"]}, {"ac", entity["ac"]}, {"pc", entity["pc"]}});
        }
        return Value();
    };
    const auto closedWith = [this](const Ptr<Channel>& seat) {
        RunUntil([&] {
            while (seat->Receive()) {
            }
            return seat->ClosedWith().has_value();
        });
        return seat->ClosedWith();
    };
    const auto ability = [](const char* field, const Value& value) {
        return WithAtPath(Dict{{"n", AbilityIndex::kFirstAttack}, {"x", 0}, {"z", 0}, {"e", -1}}, field,
                          value);
    };
    const auto moving = [](const char* field, const Value& value) {
        return WithAtPath(Dict{{"x", 0}, {"z", 0}, {"h", 0}, {"v", 0}, {"s", 0}}, field, value);
    };
    // An integer beyond what the hero has: more xp than lies about, a perk or an ability that it lacks, and a
    // target that is nobody.
    const NumberInMessage passedOver[] = {
        {"xp", {{"v", kMostInt}}},
        {"pk", {{"n", kBeyondDouble}}},
        {"a", ability("n", kLeastInt)},
        {"a", ability("e", kBeyondDouble)},
    };
    // No integer where one belongs, and no number within the world where a position or a speed belongs.
    const NumberInMessage malformed[] = {
        {"xp", {{"v", 1.25}}},    {"xp", {{"v", "1"}}},
        {"pk", {{"n", nullptr}}}, {"a", ability("n", "0")},
        {"a", ability("e", 0.5)}, {"m", moving("x", nullptr)},
        {"m", moving("z", "0")},  {"m", moving("s", kBeyondDouble)},
    };

    // Each malformed message loses its seat, so each has a player and a match of its own; the last player
    // sends all that is passed over.
    struct Seated {
        Peer Player;
        Ptr<Channel> Seat;
    };
    std::vector<Seated> seated;
    for (std::size_t count = 0; count <= std::size(malformed); ++count) {
        const Peer player = SignInPeer();
        const Dict ticket{{"map", "Tutorial_Map1"}, {"type", "solo"}, {"uids", List()}, {"options", Dict()}};
        Ask(player.Line, {{"op", "call"}, {"name", "getUserInitData"}, {"data", Dict()}});
        ASSERT_EQ(Ask(player.Line,
                      {{"op", "call"}, {"name", "createMatchTicket"}, {"data", ticket}})["result"]["success"],
                  Value(true));
        const Value matchId = Ask(player.Line, {{"op", "document.get"},
                                                {"collection", "tickets"},
                                                {"document", player.Uid}})["result"]["matchId"];
        const Ptr<Channel> seat = Connect("/rooms");
        const Dict join{{"op", "joinOrCreate"},
                        {"name", "raid"},
                        {"token", player.Token},
                        {"options", Dict{{"matchId", matchId}}}};
        ASSERT_TRUE(Ask(seat, join).Contains("sessionId"));
        seat->Send(EncodeRoomMessage("loaded", {}));
        seated.push_back({player, seat});
    }
    Value steadyHero;
    for (const Seated& each : seated) {
        const std::optional<Value> greeting = heard(each.Seat, "i");
        ASSERT_TRUE(greeting.has_value());
        steadyHero = (*greeting)["player"]["id"];
        each.Seat->Send(EncodeRoomMessage("ready", {}));
    }
    for (const Seated& each : seated) ASSERT_TRUE(heard(each.Seat, "start").has_value());

    const Peer bystander = SignInPeer();
    const Ptr<Channel> steady = seated.back().Seat;
    const Value before = standing(steady, steadyHero);
    ASSERT_TRUE(before["lv"].IsInteger()) << before.ToString();
    for (const auto& [type, payload] : passedOver) {
        const std::string what = fmt::format("{} {}", type, Value(payload).ToString());
        steady->Send(EncodeRoomMessage(type, payload));
        steady->Send(EncodeRoomMessage("p", {}));
        EXPECT_TRUE(heard(steady, "p").has_value()) << "The seat did not go on after " << what;
    }
    for (std::size_t index = 0; index < std::size(malformed); ++index) {
        const auto& [type, payload] = malformed[index];
        const std::string what = fmt::format("{} {}", type, Value(payload).ToString());
        seated[index].Seat->Send(EncodeRoomMessage(type, payload));
        EXPECT_EQ(closedWith(seated[index].Seat), CloseCode::kMalformed) << what;
        EXPECT_TRUE(Ask(bystander.Line, {{"op", "call"}, {"name", "probeGreet"}, {"data", Dict()}})
                        .Contains("result"))
            << "Nobody answers after " << what;
    }
    EXPECT_FALSE(steady->ClosedWith().has_value());
    EXPECT_EQ(standing(steady, steadyHero), before);
}

}  // namespace
}  // namespace vm
