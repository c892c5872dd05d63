/*
 * Plays through the daily login lists with the commands that a client sends, on one account. The
 * tests set the virtual clock to an hour counted from the start of the list, send a command for a
 * day, and read the stored player to see what was paid and recorded. Within a test the clock only
 * goes forward. A finished list is replaced when the player's data is fetched, so a test fetches
 * again after moving the clock.
 */
#include "game/economy/CurrencySO.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

constexpr double kHour = 60 * 60;
constexpr int kMissedDayCost = 20;

class DailyLoginCommandsTest : public OnlineTest {
protected:
    // The account is signed in by the member initialiser before this body runs. The fetch comes
    // first because it starts the list whose start time is read next.
    DailyLoginCommandsTest() {
        Call("getUserInitData");
        startedAt = static_cast<double>(Record().GetLong("startedAt"));
    }

    Dict Record() { return StoredPlayer(uid)["dailyLoginReward"].AsDict(); }
    int Gems() { return Wallet::Amount(StoredPlayer(uid), "Gems"); }
    bool IsAccepted(const std::string& command, int day) {
        return !Call(command, {{"item", day}}).Contains("error");
    }
    // Moves by the difference to the present: from hour 53, AtHour(101) advances 48 hours.
    void AtHour(double hour) {
        Time::AdvanceVirtualClock(hour * kHour - (Time::UtcNow().UnixSeconds() - startedAt));
    }

    const std::string uid = SignIn();
    double startedAt = 0;
};

TEST_F(DailyLoginCommandsTest, ANewPlayerStartsTheFirstListWithNoDaySeen) {
    const Dict record = Record();
    EXPECT_EQ(record["id"], Value("Daily_Welcome"));
    EXPECT_EQ(record["lastItemSeen"], Value(-1));
    EXPECT_TRUE(record["collected"].AsList().IsEmpty());
    EXPECT_FALSE(record.GetBool("megaCollected"));
}

TEST_F(DailyLoginCommandsTest, EachDayIsPaidOnceWithinItsWindowAndAMissedOneOnlyForGems) {
    EXPECT_FALSE(IsAccepted("dailyLoginCollect", 1)) << "not open yet";
    EXPECT_FALSE(IsAccepted("dailyLoginBuyThrough", 0)) << "open, not missed";
    EXPECT_TRUE(IsAccepted("dailyLoginCollect", 0));
    EXPECT_FALSE(IsAccepted("dailyLoginCollect", 0)) << "collected before";
    EXPECT_EQ(Wallet::Amount(StoredPlayer(uid), "Gold"), 100 + 200);

    AtHour(24 + 4 + 24 + 1);  // Day 1 closed an hour ago; day 2 is open.
    EXPECT_FALSE(IsAccepted("dailyLoginCollect", 1)) << "missed";
    EXPECT_TRUE(IsAccepted("dailyLoginCollect", 2));
    const int gemsBefore = Gems();
    EXPECT_TRUE(IsAccepted("dailyLoginBuyThrough", 1));
    // The missed day costs 20 gems and pays its own reward of 10, so 10 are gone in the end.
    EXPECT_EQ(Gems(), gemsBefore - kMissedDayCost + 10);
    EXPECT_FALSE(IsAccepted("dailyLoginBuyThrough", 1)) << "bought before";
    EXPECT_FALSE(IsAccepted("dailyLoginCollect", 7)) << "no such day";
    // The days stand in the order in which they were paid, not in calendar order.
    EXPECT_EQ(Record()["collected"], Value(List{0, 2, 1}));

    const int gems = Gems();
    // Leaves exactly 19 gems, one short of the price.
    backend.Transact([&](Store& db) { Wallet::Add(db.Player(uid), "Gems", kMissedDayCost - 1 - gems); });
    // Day 3 opened at hour 72 and closed at hour 100, so at hour 101 it can only be bought.
    AtHour(24 * 4 + 5);
    const Dict before = StoredPlayer(uid);
    EXPECT_FALSE(IsAccepted("dailyLoginBuyThrough", 3)) << "too few gems";
    EXPECT_EQ(StoredPlayer(uid), before);
}

TEST_F(DailyLoginCommandsTest, TheRewardForEveryDayWaitsForTheLastAndIsPaidOnce) {
    backend.Transact([&](Store& db) {
        // Leaves only day 6 uncollected, which opens at hour 144.
        db.Player(uid)["dailyLoginReward"].AsDict().Set("collected", List{0, 1, 2, 3, 4, 5});
    });
    EXPECT_TRUE(Call("dailyLoginCollectMegaReward").Contains("error"));
    AtHour(24 * 6 + 1);
    EXPECT_TRUE(IsAccepted("dailyLoginCollect", 6));
    const Dict reply = Call("dailyLoginCollectMegaReward");
    EXPECT_FALSE(reply.Contains("error"));
    EXPECT_EQ(reply["command"]["data"]["type"], Value("Chest_Golden"));
    EXPECT_TRUE(Record().GetBool("megaCollected"));
    EXPECT_TRUE(Call("dailyLoginCollectMegaReward").Contains("error"));
}

TEST_F(DailyLoginCommandsTest, OnlyADayThatHasComeCanBeSeenAndAFinishedListMakesWayForTheNext) {
    EXPECT_FALSE(IsAccepted("dailyLoginMarkItemSeen", 1));
    EXPECT_TRUE(IsAccepted("dailyLoginMarkItemSeen", 0));
    EXPECT_EQ(Record()["lastItemSeen"], Value(0));

    // Seven days end at hour 168 and the pause lasts 48 more: hour 215 keeps the old list, hour
    // 216 brings the next.
    AtHour(24 * 7 + 47);
    Call("getUserInitData");
    EXPECT_EQ(Record()["id"], Value("Daily_Welcome")) << "still cooling down";
    AtHour(24 * 7 + 48);
    Call("getUserInitData");
    EXPECT_EQ(Record()["id"], Value("Daily_Regular"));
    EXPECT_EQ(Record()["lastItemSeen"], Value(-1));
    EXPECT_EQ(Record().GetLong("startedAt"), static_cast<std::int64_t>(Time::UtcNow().UnixSeconds()));
}

}  // namespace
}  // namespace vm
