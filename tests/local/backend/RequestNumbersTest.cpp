// Every number that a command takes from a client, tried with what a hostile client sends instead: one beyond
// each end of its range, integers beyond an int, a number that only a double holds, a fraction, text and
// null. Each is refused and changes nothing, and the honest request beside it is still taken.
#include <limits>

#include "local/backend/Guilds.h"
#include "local/match/CustomMatch.h"
#include "support/DottedPath.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

constexpr int kMostInt = std::numeric_limits<int>::max();
constexpr int kLeastInt = std::numeric_limits<int>::min();
constexpr const char* kMe = "ann";
constexpr const char* kSeason = "Season_Embers";

// Declared ahead of its definition because Prepare, below, takes a reference to the fixture.
class RequestNumbersTest;

/// One number of one command: where it sits in the request, the integers that it may take (one less than
/// Least, and one more than Most, are refused), and how to make the honest request, which holds an integer
/// there.
struct NumberInRequest {
    // Becomes the last part of the test's name, so it must be unique in the table and hold nothing
    // but letters, digits and underscores.
    const char* Name;
    const char* Command;
    // Keys joined by dots. The path must lead to an integer that Prepare's request really holds,
    // because the test first reads the value there and then replaces it.
    const char* Path;
    // The range is the one that holds in the state that Prepare leaves, not a general limit of the
    // command. TierSeen, for instance, ends at 3 because its player's highest tier is 3. The test
    // widens both ends to 64 bits before stepping past them, so an end may be the limit of int
    // itself.
    int Least;
    int Most;
    // A plain function pointer, so the lambdas in the table can capture nothing and reach the
    // backend through the fixture they are given. It runs once per test, before the first
    // snapshot, so what it changes is not counted against the command.
    Dict (*Prepare)(RequestNumbersTest& test);
    /// Its honest request changes nothing either.
    bool IsRead = false;
};

// Its helpers are public because the table's lambdas, which are not members, call them.
class RequestNumbersTest : public OnlineTest, public testing::WithParamInterface<NumberInRequest> {
public:
    // Both accounts go through the start-up command before Prepare runs, so the helpers below
    // write to players that it has already set up.
    RequestNumbersTest() {
        for (const char* uid : {kMe, "bob"}) backend.Call(uid, "getUserInitData", {});
    }

    void Give(const std::string& uid, const Dict& values) {
        backend.Transact([&](Store& db) { db.Player(uid).SetAll(values); });
    }
    // A Dict is a handle whose contents can be changed even through a const one, so the clone is
    // what keeps the result as it was at the time of the call.
    Dict Player(const std::string& uid) {
        Dict player;
        backend.Transact([&](Store& db) { player = db.Player(uid).Clone(); });
        return player;
    }
    void SetPassLevel(int level) {
        backend.Transact(
            [&](Store& db) { db.Player(kMe)["battlepass"][kSeason].AsDict().Set("level", level); });
    }
    // A refusal fails the test but does not stop it, so a broken step in a Prepare is reported
    // under its own command, ahead of the failures that follow from it.
    Dict Accepted(const std::string& uid, const std::string& command, const Dict& request = {}) {
        const Dict reply = backend.Call(uid, command, request);
        EXPECT_FALSE(IsRefusal(reply)) << command << ": " << Value(reply).ToString();
        return reply;
    }
    /// Whatever a command may change.
    Dict Everything() {
        // Keys look like "collection/id", so documents with equal ids in two collections stay
        // apart. A row whose command writes to another collection needs that collection added
        // here; otherwise its honest request would seem to change nothing.
        Dict all;
        backend.Transact([&](Store& db) {
            for (const char* collection : {Store::kPlayers, Guilds::kGuilds, "tickets"}) {
                for (const DocumentSnapshot& each : db.All(collection))
                    all.Set(fmt::format("{}/{}", collection, each.Id), each.Data.Clone());
            }
        });
        return all;
    }
    /// Ann and Bob in one guild at a tier with guilds, where Bob has asked for cards that Ann holds.
    std::string GuildWithRequest() {
        // Bob founds the guild and Ann joins it before he asks for cards, as the request is made
        // within the guild. The id returned is that of the weapon request, not of the guild.
        for (const char* uid : {kMe, "bob"}) {
            Give(uid, {{"tierHighest", 5},
                       {"trophies", 500},
                       {"currencies", Dict{{"Gems", 250}}},
                       {"weapons", Dict{{"Bow_Ice", Dict{{"level", 2}, {"cards", 10}}}}}});
        }
        const std::string guild =
            Accepted("bob", "guilds-create", {{"options", GuildOptions("Card Sharers")}}).GetString("id");
        Accepted(kMe, "guilds-join", {{"guildID", guild}});
        return Accepted("bob", "guilds-createWeaponRequest", {{"weapon", "Bow_Ice"}}).GetString("id");
    }
    // Builds a new Dict on each call, so a caller may edit its options, as GuildChange does,
    // without touching another's.
    static Dict GuildOptions(const char* name) {
        return {{"name", name},
                {"description", ""},
                {"badgeID", "art/guilds/Star"},
                {"visibility", "open"},
                {"requirements", Dict{{"trophy", 0}}},
                {"filters", Dict{{"location", "europe"}}}};
    }
    /// Ann leads a custom match's lobby with Bob in it.
    void SeatCustomLobby() {
        const Dict players{{kMe, Dict{{"isReady", true}}}, {"bob", Dict{{"isReady", true}}}};
        LeadLobby(kMe, "matches/ANNXLBBY", Dict{{"leaderUid", kMe}, {"players", players}});
    }
    // Needs SeatCustomLobby first. Ann is the caller and the leader, so "uids" names just Bob. The
    // teams are keyed by the strings "0" and "1", which is how the path "teams.0.bots" finds its
    // number.
    static Dict CustomTicket() {
        const Dict teams{{"0", Dict{{"uids", List{kMe}}, {"bots", 2}}},
                         {"1", Dict{{"uids", List{"bob"}}, {"bots", 2}}}};
        const Dict setup{{"teams", teams},
                         {"playerLevelMax", 5},
                         {"weaponLevelMax", 3},
                         {"talentLevelMax", 1},
                         {"leaderUid", kMe}};
        return {{"map", "EmberForge"},
                {"type", CustomMatch::kType},
                {"uids", List{"bob"}},
                {"options", Dict{{"customMatch", setup}}}};
    }
    std::string EventInstance(const char* event) {
        return Player(kMe)["events"][event]["instanceId"].AsString();
    }
    void SetEventProgress(const char* event, int progress) {
        backend.Transact(
            [&](Store& db) { db.Player(kMe)["events"][event].AsDict().Set("progress", progress); });
    }

    // Commands refuse in several shapes. The first three count by the key's presence, whatever its
    // value, while "success" counts only when it is false. A command that refuses in a new shape
    // needs it added here, or the test will report that the bad number was taken.
    static bool IsRefusal(const Dict& reply) {
        return reply.Contains("error") || reply.Contains("validation_errors") || reply.Contains("failure") ||
               reply["success"] == Value(false);
    }
};

// Each row becomes one test. A range of 0 to 0 means that the prepared state leaves a single valid
// number: -1 and 1 are then the nearest integers sent and refused.
const NumberInRequest kNumbers[] = {
    {"DailyDay", "dailyLoginCollect", "item", 0, 0, [](RequestNumbersTest&) { return Dict{{"item", 0}}; }},
    {"MissedDay", "dailyLoginBuyThrough", "item", 0, 0,
     [](RequestNumbersTest& test) {
         test.Give(kMe, {{"currencies", Dict{{"Gems", 100}}}});
         Time::AdvanceVirtualClock(29 * 3600);  // The first day closed an hour ago.
         return Dict{{"item", 0}};
     }},
    {"DaySeen", "dailyLoginMarkItemSeen", "item", 0, 0,
     [](RequestNumbersTest&) { return Dict{{"item", 0}}; }},
    {"EventStage", "eventsCollectReward", "stage", 0, 0,
     [](RequestNumbersTest& test) {
         // Progress of 1 opens stage 0 and nothing further, so stage 1 serves as the number just
         // past the end.
         test.SetEventProgress("Tower_Ashen", 1);
         return Dict{{"name", "Tower_Ashen"}, {"stage", 0}};
     }},
    {"StageBoard", "getEventStageLeaderboard", "stage", 0, 10'000,
     [](RequestNumbersTest& test) {
         return Dict{
             {"name", "Tower_Ashen"}, {"stage", 0}, {"instanceId", test.EventInstance("Tower_Ashen")}};
     },
     true},
    {"EventTicket", "createMatchTicket", "options.event.stage", 0, 0,
     [](RequestNumbersTest&) {
         return Dict{{"map", "AshenTower1"},
                     {"type", "solo"},
                     {"uids", List()},
                     {"options", Dict{{"event", Dict{{"id", "Tower_Ashen"}, {"stage", 0}}}}}};
     }},
    {"TierSeen", "markTierSeen", "tier", 1, 3,
     [](RequestNumbersTest& test) {
         test.Give(kMe, {{"tierHighest", 3}});
         return Dict{{"tier", 2}};
     }},
    {"EmoteSlot", "equipEmote", "ndx", 0, 1,
     [](RequestNumbersTest& test) {
         // Swaps the first two emotes in the store, so that putting the old first one back in slot
         // 0 is a real change. With A, B equipped, the store holds B, A and the request asks for A
         // at 0. Without the swap the honest request would leave the list as it was and fail the
         // last check.
         const List equipped = test.Player(kMe).GetList("currentEmotes");
         test.Give(kMe, {{"currentEmotes", List{equipped[1], equipped[0]}}});
         return Dict{{"emote", equipped[0]}, {"ndx", 0}};
     }},
    {"QuestSlot", "bpQuestSwap", "questNdx", kLeastInt, kMostInt,
     [](RequestNumbersTest& test) {
         test.Accepted(kMe, "bpRefreshQuests");
         return Dict{{"questNdx", 1}};
     }},
    {"PassLevel", "bpCollectReward", "level", 1, 2,
     [](RequestNumbersTest& test) {
         // At level 2 the rewards of levels 1 and 2 can be claimed, which makes 3 the first
         // refused number above and 0 the first below.
         test.SetPassLevel(2);
         return Dict{{"pass", kSeason}, {"level", 1}, {"premium", false}};
     }},
    {"ShopSection", "purchaseShopItem", "section", 0, 2,
     [](RequestNumbersTest& test) {
         test.Give(kMe, {{"currencies", Dict{{"Gold", 1000}}}});
         // The request has to name the shop that the player was shown, so version and shopId are
         // copied from a live reply instead of being written out.
         const Dict shop = test.Accepted(kMe, "getShop");
         return Dict{{"version", shop["version"]}, {"shopId", shop["shopId"]}, {"section", 1}, {"slot", 1}};
     }},
    {"ShopSlot", "purchaseShopItem", "slot", 0, 2,
     [](RequestNumbersTest& test) {
         test.Give(kMe, {{"currencies", Dict{{"Gold", 1000}}}});
         const Dict shop = test.Accepted(kMe, "getShop");
         return Dict{{"version", shop["version"]}, {"shopId", shop["shopId"]}, {"section", 1}, {"slot", 1}};
     }},
    {"Exchange", "exchangeMaterial", "quantity", 1, 100,
     [](RequestNumbersTest& test) {
         test.Give(kMe, {{"currencies", Dict{{"Material_Uncommon", 25}}}});
         return Dict{{"material", "Material_Rare"}, {"quantity", 2}};
     }},
    {"TalentSlot", "equipTalent", "ndx", 0, 0,
     [](RequestNumbersTest& test) {
         // Both lists have two places, yet at level 1 the range ends at index 0: an index that
         // fits the list can still be refused.
         const Dict loadout{{"name", "First"}, {"offense", List{"", ""}}, {"defense", List{"", ""}}};
         test.Give(kMe, {{"level", 1},
                         {"talents", Dict{{"Talent_Ferocity", Dict{{"level", 1}, {"cards", 2}}}}},
                         {"talentLoadouts", Dict{{"first", loadout}}}});
         return Dict{{"loadout", "first"}, {"talent", "Talent_Ferocity"}, {"ndx", 0}};
     }},
    {"VideoSlot", "rewardVideoWatch", "rewardNdx", 0, 0,
     [](RequestNumbersTest& test) {
         const Dict list = test.Accepted(kMe, "getVideoRewards");
         return Dict{{"version", list["version"]}, {"rewardsId", list["rewardsId"]}, {"rewardNdx", 0}};
     }},
    {"Donation", "guilds-respondWeaponRequest", "count", 1, 4,
     [](RequestNumbersTest& test) {
         // One card is donated in advance, so the range of 1 to 4 is what remains after it, and a
         // count of 5 is refused.
         const Dict honest{{"id", test.GuildWithRequest()}, {"count", 1}};
         test.Accepted(kMe, "guilds-respondWeaponRequest", honest);  // So that the next one adds to it.
         return honest;
     }},
    {"ChatShard", "guilds-markChatSeen", "chatRoomID.shard", 0, 0,
     [](RequestNumbersTest& test) {
         test.Give(kMe, {{"tierHighest", 5}, {"currencies", Dict{{"Gems", 250}}}});
         const Dict options = RequestNumbersTest::GuildOptions("Number Crunchers");
         const std::string guild =
             test.Accepted(kMe, "guilds-create", {{"options", options}}).GetString("id");
         // A posted line must exist before it can be marked as seen: its id is the request's
         // "key", while the guild's id is the key of the room.
         const std::string line = test.Accepted(kMe, "guilds-postChat", {{"message", "one"}}).GetString("id");
         return Dict{{"chatRoomID", Dict{{"shard", 0}, {"key", guild}}}, {"key", line}, {"ts", 0}};
     }},
    {"GuildTrophies", "guilds-create", "options.requirements.trophy", 0, 2600,
     [](RequestNumbersTest& test) {
         test.Give(kMe, {{"tierHighest", 5}, {"currencies", Dict{{"Gems", 250}}}});
         return Dict{{"options", RequestNumbersTest::GuildOptions("Number Crunchers")}};
     }},
    {"GuildChange", "guilds-modify", "options.requirements.trophy", 0, 2600,
     [](RequestNumbersTest& test) {
         test.Give(kMe, {{"tierHighest", 5}, {"currencies", Dict{{"Gems", 250}}}});
         const Dict options = RequestNumbersTest::GuildOptions("Number Crunchers");
         test.Accepted(kMe, "guilds-create", {{"options", options}});
         // The guild was founded with an empty description, so "Sums" gives the honest request
         // something to change, while the trophy number under test stays at 0.
         options.Remove("name");
         options.Set("description", "Sums");
         return Dict{{"options", options}};
     }},
    {"GuildSearch", "guilds-find", "requirements.trophy", 0, 2600,
     [](RequestNumbersTest&) { return Dict{{"nameOrID", ""}, {"requirements", Dict{{"trophy", 100}}}}; },
     true},
    {"CustomBots", "createMatchTicket", "options.customMatch.teams.0.bots", 0, 2,
     [](RequestNumbersTest& test) {
         test.SeatCustomLobby();
         return RequestNumbersTest::CustomTicket();
     }},
    {"CustomCap", "createMatchTicket", "options.customMatch.playerLevelMax", 1, 50,
     [](RequestNumbersTest& test) {
         test.SeatCustomLobby();
         return RequestNumbersTest::CustomTicket();
     }},
};

TEST_P(RequestNumbersTest, WhatIsNoNumberInRangeIsRefusedAndChangesNothing) {
    const NumberInRequest& number = GetParam();
    // Called once, and the same request serves for the whole test. It must stay unaltered through
    // the loop, because it is sent as it is at the end.
    const Dict honest = number.Prepare(*this);
    // The fraction and the text are made from this number: an honest 2 gives 2.25 and the text of
    // 2. Both differ from it in form alone or by less than a rounding, so a lenient conversion
    // would turn them into a valid request.
    const Value valid = AtPath(honest, number.Path);
    // All of them are refused.
    const Value sent[] = {std::int64_t{number.Least} - 1,
                          std::int64_t{number.Most} + 1,
                          std::int64_t{kLeastInt} - 1,
                          std::int64_t{kMostInt} + 1,
                          std::int64_t{1} << 53,
                          valid.AsDouble() + 0.25,  // Which would round to the honest number.
                          valid.ToString(),
                          nullptr};
    for (const Value& value : sent) {
        // Taken again for each value, so a change is blamed on the value that caused it and not on
        // the ones after it.
        const Dict before = Everything();
        const Dict reply = backend.Call(kMe, number.Command, WithAtPath(honest, number.Path, value));
        EXPECT_TRUE(IsRefusal(reply))
            << number.Command << " took " << value.ToString() << ": " << Value(reply).ToString();
        EXPECT_EQ(Value(Everything()), Value(before)) << number.Command << " with " << value.ToString();
    }
    // The honest request goes last to show that the refusals were due to the number and not to a
    // faulty setup. It also proves that the state was still usable after the refusals.
    const Dict before = Everything();
    Accepted(kMe, number.Command, honest);
    if (!number.IsRead) EXPECT_NE(Value(Everything()), Value(before)) << number.Command << " changed nothing";
}

INSTANTIATE_TEST_SUITE_P(Commands, RequestNumbersTest, testing::ValuesIn(kNumbers),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
}  // namespace vm
