/*
 * Plays through the weekly tournament as one signed-in player, by commands where a client would
 * send them and by Tournaments itself where a test needs to see or set the group. The start-up
 * call puts the player in a group, whose id is kept in the player's record; tickets, scores and
 * the claim all go by that group. A new week begins when the start-up call runs after the clock
 * has passed the old one's end. The ended tournament then moves to "lastTournament", from which
 * its reward is claimed.
 */
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "local/backend/Tournaments.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

constexpr double kDaySeconds = 86400;

class TournamentCommandsTest : public OnlineTest {
protected:
    Dict Record() { return StoredPlayer(uid)["weeklyTournament"].AsDict(); }
    std::string ActiveId() { return Record()["activeTournament"]["id"].AsString(); }
    // Gives the group as it stands at the store's present time. The bots' points depend on that
    // time, so calls before and after a move of the clock can differ with no match played.
    Dict Instance(const std::string& id) {
        Dict instance;
        backend.Transact([&](Store& db) { instance = Tournaments::Instance(db, id, db.Now).Clone(); });
        return instance;
    }
    // Days count from 1, while the "map" of a ticket and the list of points count from 0. On day 1
    // the ticket asks for map "0" and the score lands in points[0].
    int Today() {
        int day = 0;
        const std::string id = ActiveId();
        backend.Transact(
            [&](Store& db) { day = Tournaments::DayAt(Tournaments::Instance(db, id, db.Now), db.Now); });
        return day;
    }
    /// Today's match, whose day asks for no weapon that the new player lacks.
    Dict Ticket(int day) {
        return Call("createMatchTicket", {{"map", std::to_string(day - 1)}, {"type", "tournament"}});
    }
    // Sets the same demand on each day of the week, so that a test does not depend on the day on
    // which it runs.
    void AskFor(const List& requirements) {
        const std::string id = ActiveId();
        backend.Transact([&](Store& db) {
            for (const Value& day : db.Ensure(Tournaments::kInstances, id).GetList("dayConfigs"))
                day.AsDict().Set("requirements", requirements);
        });
    }
    // With an empty list no weapon is demanded, so a ticket cannot be refused for what the new
    // player lacks.
    void ClearRequirements() { AskFor({}); }
    void Score(int points) {
        const std::string id = ActiveId();
        const int day = Today();
        // Stores the points without a match or a ticket.
        backend.Transact([&](Store& db) { Tournaments::RecordPoints(db, uid, id, day, points); });
    }

    const std::string uid = SignIn();
    // Must stay below uid: members are initialised in the order of their declaration, and this
    // call needs the player signed in.
    const Dict startup = Call("getUserInitData");
};

TEST_F(TournamentCommandsTest, TheStartUpReplyPutsThePlayerInAFullGroupWhoseBotsScoreDayByDay) {
    const Dict tournaments = startup["weeklyTournaments"].AsDict();
    const Dict instance = tournaments["instances"][ActiveId()].AsDict();
    EXPECT_EQ(instance.GetDict("participants").Count(), 30);
    EXPECT_TRUE(instance["participants"].AsDict().Contains(uid));
    EXPECT_GT(static_cast<double>(tournaments.GetLong("nextTournamentStartEpochTime")),
              Time::UtcNow().UnixSeconds());
    EXPECT_EQ(instance.GetList("dayConfigs").Count(), 7);
    EXPECT_EQ(instance.GetDict("tierConfig").Count(), 6) << "every band has its chest";

    // Adds up the whole group, the player included. As the player has not scored in this test, a
    // rise can come from the bots alone.
    const auto botTotal = [&] {
        int total = 0;
        for (const auto& [member, record] : Instance(ActiveId()).GetDict("participants"))
            for (const Value& points : record["points"].AsList()) total += points.AsInt();
        return total;
    };
    const int before = botTotal();
    Time::AdvanceVirtualClock(kDaySeconds);
    EXPECT_GT(botTotal(), before);
}

TEST_F(TournamentCommandsTest, TodaysMatchIsFreeOnceAndThenCostsATokenUntilNoneAreLeft) {
    ClearRequirements();
    const int today = Today();
    // Tomorrow's ticket is refused without using up anything: the next one is still free and
    // leaves 5 tokens.
    EXPECT_TRUE(Ticket(today + 1).Contains("error")) << "not today's match";
    EXPECT_EQ(Ticket(today)["success"], Value(true));
    EXPECT_EQ(Record()["activeTournament"]["lastFreeDay"], Value(today));
    EXPECT_EQ(Record()["activeTournament"]["tokens"], Value(5));
    // The free match has been taken, so these five cost one token each, from 5 down to 0, and the
    // attempt after them is refused.
    for (int tokens = 4; tokens >= 0; --tokens) {
        EXPECT_EQ(Ticket(today)["success"], Value(true));
        EXPECT_EQ(Record()["activeTournament"]["tokens"], Value(tokens));
    }
    EXPECT_TRUE(Ticket(today).Contains("error"));
    EXPECT_EQ(Record()["activeTournament"]["tokens"], Value(0));
}

TEST_F(TournamentCommandsTest, ADayThatAsksForAnotherWeaponRefusesTheTicket) {
    AskFor({"Ranged"});
    EXPECT_TRUE(Ticket(Today()).Contains("error"));
    // Day 0 stands for no free match taken yet, so the refusal has not used up today's.
    EXPECT_EQ(Record()["activeTournament"]["lastFreeDay"], Value(0));
}

TEST_F(TournamentCommandsTest, TheEndOfTheWeekRollsOverAndTheLastRewardIsPaidOnce) {
    ClearRequirements();
    const std::string first = ActiveId();
    ASSERT_EQ(Ticket(Today())["success"], Value(true));
    // Meant to beat the bots' scores by the end of the week: the promotion checked below depends
    // on first place.
    Score(100000);
    EXPECT_TRUE(Call("collectTournamentReward", {{"id", first}}).Contains("error")) << "not over yet";

    // Eight days are longer than the week's seven, so its end is passed whatever day the test
    // began on.
    Time::AdvanceVirtualClock(8 * kDaySeconds);
    const Dict next = Call("getUserInitData");
    EXPECT_NE(ActiveId(), first);
    EXPECT_EQ(Record()["lastTournament"]["id"], Value(first));
    EXPECT_EQ(Record()["tier"], Value(2)) << "first place promotes";
    // The ended group is still sent along with the new one while its reward waits to be claimed.
    EXPECT_TRUE(next["weeklyTournaments"]["instances"].AsDict().Contains(first));

    const Dict paid = Call("collectTournamentReward", {{"id", first}});
    ASSERT_FALSE(paid.Contains("error")) << paid.GetString("error");
    // Copied after the first payment, so the comparisons below show whether the repeat added
    // anything.
    const Dict wallet = StoredPlayer(uid)["currencies"].AsDict().Clone();
    EXPECT_TRUE(Record()["lastTournament"].AsDict().Contains("collectedAt"));
    const Dict again = Call("collectTournamentReward", {{"id", first}});
    EXPECT_FALSE(again.Contains("error"));
    EXPECT_EQ(StoredPlayer(uid)["currencies"], Value(wallet)) << "a repeat pays nothing";
    EXPECT_EQ(again["currencies"], Value(wallet));
}

TEST_F(TournamentCommandsTest, TheStandingsCarryEveryMembersCardAndPoints) {
    ClearRequirements();
    Score(1234);
    const Dict reply = Call("getTournamentLeaderboard", {{"id", ActiveId()}});
    const List leaderboard = reply.GetList("leaderboard");
    EXPECT_EQ(leaderboard.Count(), 30);
    for (const Value& entry : leaderboard) {
        EXPECT_FALSE(entry["summary"]["n"].AsString().empty());
        EXPECT_TRUE(entry["points"].IsList());
        if (entry["id"].AsString() == uid) {
            EXPECT_EQ(entry["summary"]["n"], StoredPlayer(uid)["nickname"]);
            // The score was stored under today's day, which is one more than its place in the
            // list.
            EXPECT_EQ(entry["points"][Today() - 1], Value(1234));
        }
    }
    EXPECT_TRUE(Call("getTournamentLeaderboard", {{"id", "elsewhere"}}).Contains("error"));
}

TEST_F(TournamentCommandsTest, JoiningAGroupCostsTheSameAmongTwentyFullGroupsOrAHundredAndTwenty) {
    const std::string joined = ActiveId();
    const auto addFullGroups = [&](int from, int to) {
        backend.Transact([&](Store& db) {
            // A real group serves as the model, so the copies match it in everything but their
            // members. Thirty seats is the size of a full group, which leaves a newcomer no place
            // in them.
            const Dict group = db.Find(Tournaments::kInstances, joined)->Clone();
            for (int copy = from; copy < to; ++copy) {
                Dict participants;
                for (int seat = 0; seat < 30; ++seat)
                    participants.Set(fmt::format("h{}-{}", copy, seat), Dict{{"points", List()}});
                Dict full = group.Clone();
                full.Set("participants", participants);
                db.Put(Tournaments::kInstances, fmt::format("full-{:03}", copy), full);
            }
        });
    };
    const auto join = [&](const std::string& newcomer) {
        // Counts the database's steps instead of time, so the result does not hang on the speed of
        // the machine.
        const std::int64_t before = backend.StepsTaken();
        backend.Transact([&](Store& db) { Tournaments::Refresh(db, newcomer); });
        return backend.StepsTaken() - before;
    };
    addFullGroups(0, 20);
    const std::int64_t few = join("early");
    addFullGroups(20, 120);
    const std::int64_t many = join("late");
    // Allows a tenth more: 1,000 steps at first would permit 1,100. A search that went through the
    // full groups one by one would grow with the hundred added in between.
    EXPECT_LE(many, few + few / 10);
    // Both take seats from the bots of the first player's group.
    EXPECT_EQ(Tournaments::ActiveId(StoredPlayer("early")), joined);
    EXPECT_EQ(Tournaments::ActiveId(StoredPlayer("late")), joined);
}

}  // namespace
}  // namespace vm
