/*
 * Drives the season, event and event-stage leaderboard commands and checks the order of the rows,
 * the caller's rank and what a read costs. The fixture signs one account in, and the tests write
 * that account and its rivals into the store in transactions before they call a command. Ranks in
 * the replies count from zero, so a rank doubles as an index into the leaders when the caller is
 * on the returned page. The last test measures cost in backend steps and not in time, so the speed
 * of the machine has no part in it.
 */
#include "support/OnlineTest.h"

namespace vm {
namespace {

class LeaderboardCommandsTest : public OnlineTest {
protected:
    void Give(const std::string& who, const Dict& values) {
        backend.Transact([&](Store& db) { db.Player(who).SetAll(values); });
    }
    /// Another account, with a record of the event's instance.
    void GiveRival(const std::string& who, int trophies, const Dict& events = {}) {
        // Rivals are not signed in; a record in the store is enough for an account to be ranked.
        Give(who, {{"nickname", who},
                   {"trophies", trophies},
                   {"level", 4},
                   {"currentWeapon", "Bow_Ice"},
                   {"events", events}});
    }
    // Keeps the order of the reply, so a position in the result can be compared with a rank.
    static std::vector<std::string> Ids(const Dict& reply) {
        std::vector<std::string> ids;
        for (const Value& leader : reply.GetList("leaders")) ids.push_back(leader["id"].AsString());
        return ids;
    }
    // Stage 0 gets half of the total time and no other stage has one: 80'000 gives a stage time of
    // 40'000.
    static Dict TowerRecord(const std::string& instance, int progress, int timeMS) {
        return {{"Tower", Dict{{"instanceId", instance},
                               {"progress", progress},
                               {"timeMS", timeMS},
                               {"stageTimesMS", Dict{{"0", timeMS / 2}}},
                               {"collectedRewards", List()}}}};
    }

    const std::string uid = SignIn();
};

TEST_F(LeaderboardCommandsTest, TheSeasonRanksEveryAccountByTrophiesAndBotsMakeUpTheNumbers) {
    // The caller's 130 sits one trophy below rival-b's 131, so no whole score lies between them
    // and rival-b is expected directly ahead.
    Give(uid, {{"nickname", "Me"}, {"trophies", 130}});
    GiveRival("rival-a", 900);
    GiveRival("rival-b", 131);

    const Dict reply = Call("getSeasonLeaderboard");
    const std::vector<std::string> ids = Ids(reply);
    // Three accounts have records here, so the other 17 of the 20 rows have to be bots.
    ASSERT_EQ(ids.size(), 20u);
    EXPECT_EQ(ids.front(), "rival-a");
    const int rank = reply.GetInt("rank", -1);
    // Fatal on purpose: the rank indexes a vector below, and the default of -1 would reach outside
    // it.
    ASSERT_GE(rank, 0);
    EXPECT_EQ(ids[rank], uid);
    EXPECT_EQ(reply["leaders"][rank]["score"], Value(130));
    EXPECT_EQ(reply["leaders"][rank - 1]["id"], Value("rival-b"));
    EXPECT_EQ(reply["leaders"][0]["weapon"], Value("Bow_Ice"));
    EXPECT_EQ(reply["leaders"][0]["level"], Value(4));
    EXPECT_EQ(reply["leaders"][0]["guildId"], Value(""));
    // Starts at the second row because each step looks back at the one before; equal scores are
    // allowed.
    for (int place = 1; place < std::ssize(ids); ++place)
        EXPECT_GE(reply["leaders"][place - 1]["score"].AsInt(), reply["leaders"][place]["score"].AsInt());
    // Compares whole replies, so bots drawn anew on each call would fail here.
    EXPECT_EQ(Call("getSeasonLeaderboard"), reply) << "The bots stand where they stood";
    EXPECT_TRUE(Call("getPrevSeasonLeaderboard").GetList("leaders").IsEmpty());
}

TEST_F(LeaderboardCommandsTest, AMembersRowNamesTheGuild) {
    Give(uid, {{"nickname", "Me"}, {"trophies", 130}});
    backend.Transact([&](Store& db) {
        db.Put("guilds", "lanterns", {{"name", "Lanterns"}});
        // The player's record holds just the guild's id, so the name in the row has to come from
        // the guild's own document.
        db.Player(uid).EnsureDict("guild").Set("guildID", "lanterns");
    });
    const Dict reply = Call("getSeasonLeaderboard");
    const Dict& mine = reply["leaders"][reply.GetInt("rank")].AsDict();
    EXPECT_EQ(mine["guildId"], Value("lanterns"));
    EXPECT_EQ(mine["guildName"], Value("Lanterns"));
}

TEST_F(LeaderboardCommandsTest, AnEventBoardHoldsOnlyThatInstanceAndAStageBoardThoseWhoBeatTheStage) {
    // With progress equal at 3, the shorter time decides: 70'000 comes before 80'000. The stale
    // record would win on both progress and time, so nothing but its instance can keep it off the
    // board, and the unbeaten one has the right instance but no progress.
    Give(uid, {{"events", TowerRecord("week-2", 3, 80'000)}});
    GiveRival("faster", 0, TowerRecord("week-2", 3, 70'000));
    GiveRival("stale", 0, TowerRecord("week-1", 9, 10'000));
    GiveRival("unbeaten", 0, TowerRecord("week-2", 0, 0));

    const Dict board = Call("getEventLeaderboard", {{"name", "Tower"}, {"instanceId", "week-2"}});
    const std::vector<std::string> ids = Ids(board);
    EXPECT_EQ(ids[0], "faster");
    EXPECT_EQ(ids[1], uid);
    EXPECT_EQ(board.GetInt("rank", -1), 1);
    EXPECT_EQ(board["player"]["stage"], Value(3));
    EXPECT_EQ(board["player"]["timeMS"], Value(80'000));
    EXPECT_EQ(std::ranges::count(ids, "stale") + std::ranges::count(ids, "unbeaten"), 0);

    // The request counts stages from zero while the caller's row reports stage 1 for it, and the
    // time is the stage's own 40'000 and not the total of 80'000.
    const Dict stage =
        Call("getEventStageLeaderboard", {{"name", "Tower"}, {"stage", 0}, {"instanceId", "week-2"}});
    EXPECT_EQ(stage["player"]["timeMS"], Value(40'000));
    EXPECT_EQ(stage["player"]["stage"], Value(1));
    // A stage the caller has no time for is a valid question: the reply leaves out rank and
    // player. A negative stage is an error.
    const Dict beyond =
        Call("getEventStageLeaderboard", {{"name", "Tower"}, {"stage", 5}, {"instanceId", "week-2"}});
    EXPECT_FALSE(beyond.Contains("rank"));
    EXPECT_FALSE(beyond.Contains("player"));
    EXPECT_TRUE(Call("getEventStageLeaderboard", {{"name", "Tower"}, {"stage", -1}, {"instanceId", "week-2"}})
                    .Contains("error"));
}

TEST_F(LeaderboardCommandsTest, ABoardReadsItsTopAndCountsTheCallersRankWithoutReadingEveryPlayer) {
    // Puts the caller last on all three boards: no trophies against at least 10, and 900'000 ms
    // against at most 100'599.
    Give(uid, {{"nickname", "Me"}, {"trophies", 0}, {"events", TowerRecord("week-2", 1, 900'000)}});
    // Takes a half-open range. A higher number means more trophies but also a longer time, so the
    // season board and the tower boards are led from opposite ends.
    const auto addRivals = [&](int from, int to) {
        backend.Transact([&](Store& db) {
            for (int rival = from; rival < to; ++rival) {
                db.Player(fmt::format("p{:04}", rival))
                    .SetAll({{"nickname", "Rival"},
                             {"trophies", 10 + rival},
                             {"events", TowerRecord("week-2", 1, 100'000 + rival)}});
            }
        });
    };
    // StepsTaken is a running total, so the cost of one call is the difference around it.
    const auto read = [&](const std::string& command, const Dict& request) {
        const std::int64_t before = backend.StepsTaken();
        const Dict reply = Call(command, request);
        return std::pair{reply, backend.StepsTaken() - before};
    };
    const std::pair<std::string, Dict> boards[]{
        {"getSeasonLeaderboard", {}},
        {"getEventLeaderboard", {{"name", "Tower"}, {"instanceId", "week-2"}}},
        {"getEventStageLeaderboard", {{"name", "Tower"}, {"stage", 0}, {"instanceId", "week-2"}}}};
    // Expects as many rivals as are stored so far. That number is also the caller's zero-based
    // rank, since all of them are ahead. Both 150 and 600 exceed the page of 100, so the rank has
    // to be found for a caller who is not on the page.
    const auto readAll = [&](int rivals) {
        std::vector<std::int64_t> steps;
        for (const auto& [command, request] : boards) {
            const auto [reply, taken] = read(command, request);
            const std::vector<std::string> ids = Ids(reply);
            EXPECT_EQ(ids.size(), 100u) << command;
            // The best are the last rivals, and the caller is behind them all.
            EXPECT_EQ(ids.front(), fmt::format("p{:04}", command == "getSeasonLeaderboard" ? rivals - 1 : 0))
                << command;
            EXPECT_EQ(reply.GetInt("rank", -1), rivals) << command;
            steps.push_back(taken);
        }
        return steps;
    };
    // The small reading has to be taken before the second batch goes in, as it is the base the
    // later one is compared with.
    addRivals(0, 150);
    const std::vector<std::int64_t> few = readAll(150);
    addRivals(150, 600);
    // The 450 added rivals may cost at most 5 steps each, 2250 in all. Counting index rows would
    // add about 1350, reading documents about 8550.
    const std::vector<std::int64_t> many = readAll(600);
    // Counting the index rows ahead of the caller takes some 3 steps a player; reading every player's
    // document took some 19.
    for (std::size_t board = 0; board < std::size(boards); ++board)
        EXPECT_LT(many[board] - few[board], 5 * 450) << boards[board].first;
}

}  // namespace
}  // namespace vm
