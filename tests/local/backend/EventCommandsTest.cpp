/*
 * Checks a player's timed events: which run in a week, which stages may be played, how a win moves
 * progress and which rewards are paid. Starting the game writes the schedule and the event records
 * into the player document, which the tests read back to see what a command did. Time moves
 * through the virtual clock, and the weekly test starts the game again to get the new week's
 * schedule.
 */
#include "game/economy/CurrencySO.h"
#include "game/events/EventConfigSO.h"
#include "local/backend/LiveEvents.h"
#include "local/backend/Rewards.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

constexpr double kWeekSeconds = 7 * 24 * 3600;

class EventCommandsTest : public OnlineTest {
protected:
    EventCommandsTest() { Call("getUserInitData"); }

    Dict Player() { return StoredPlayer(uid); }
    Dict Record(const std::string& name) { return Player()["events"][name].AsDict(); }
    // Writes progress straight into the store, so a test can stand at a stage without winning the
    // ones below it.
    void SetProgress(const std::string& name, int progress) {
        backend.Transact(
            [&](Store& db) { db.Player(uid)["events"][name].AsDict().Set("progress", progress); });
    }
    int Gold() { return Wallet::Amount(Player(), CurrencySO::Type_Gold); }
    bool IsRefused(const std::string& command, const Dict& request) {
        return Call(command, request).Contains("error");
    }
    // Asks for a solo ticket and reads success, so a map, stage, day or weapon that does not fit
    // gives false.
    bool MayPlay(const std::string& map, const std::string& event, int stage) {
        const Dict request{{"map", map},
                           {"type", "solo"},
                           {"uids", List()},
                           {"options", Dict{{"event", Dict{{"id", event}, {"stage", stage}}}}}};
        return Call("createMatchTicket", request).GetBool("success");
    }

    const std::string uid = SignIn();
};

TEST_F(EventCommandsTest, EachWeekRunsATowerAndAChallengeAndAnnouncesTheOtherChallenge) {
    const auto names = [&] {
        std::vector<std::string> running, announced;
        // An entry with expiresAt is running; one without it is only announced.
        for (const Value& entry : Player()["schedule"]["events"].AsList()) {
            (entry.AsDict().Contains("expiresAt") ? running : announced).push_back(entry["name"].AsString());
        }
        return std::pair(running, announced);
    };
    EXPECT_EQ(names().first, (std::vector<std::string>{"Tower_Ashen", "Challenge_Frost"}));
    EXPECT_EQ(names().second, (std::vector<std::string>{"Challenge_Ember"}));
    EXPECT_EQ(Record("Tower_Ashen")["collectedRewards"], Value(List()));

    // Progress is raised first so that the reset to 0 can be seen: the same tower runs again in
    // the second week, but as a new instance.
    SetProgress("Tower_Ashen", 2);
    const std::string firstRun = Record("Tower_Ashen").GetString("instanceId");
    Time::AdvanceVirtualClock(kWeekSeconds);
    Call("getUserInitData");
    EXPECT_EQ(names().first, (std::vector<std::string>{"Tower_Ashen", "Challenge_Ember"}));
    EXPECT_EQ(names().second, (std::vector<std::string>{"Challenge_Frost"}));
    EXPECT_NE(Record("Tower_Ashen").GetString("instanceId"), firstRun);
    EXPECT_EQ(Record("Tower_Ashen").GetInt("progress"), 0);
    EXPECT_EQ(Record("Tower_Ashen")["collectedRewards"], Value(List()));
}

TEST_F(EventCommandsTest, AStageIsPlayedOnlyWhenInReachOnItsOwnMap) {
    // For a tower, progress counts the floors beaten, so at 0 only stage 0 is in reach, and at 2
    // the next one is stage 2.
    EXPECT_TRUE(MayPlay("AshenTower1", "Tower_Ashen", 0));
    EXPECT_FALSE(MayPlay("AshenTower2", "Tower_Ashen", 1));      // The floor below is not beaten.
    EXPECT_FALSE(MayPlay("AshenTower2", "Tower_Ashen", 0));      // Not its map.
    EXPECT_FALSE(MayPlay("AshenTower1", "Challenge_Ember", 1));  // Only announced.
    EXPECT_FALSE(MayPlay("AshenTower1", "", 0));

    SetProgress("Tower_Ashen", 2);
    EXPECT_TRUE(MayPlay("AshenTower1", "Tower_Ashen", 0));   // Replayable.
    EXPECT_FALSE(MayPlay("AshenTower2", "Tower_Ashen", 1));  // Beaten and not replayable.
    // Open on Friday, and for a bow or a staff.
    EXPECT_FALSE(MayPlay("AshenTower3", "Tower_Ashen", 2));
    Time::AdvanceVirtualClock(2 * 24 * 3600);
    // The day now fits but the current weapon still does not; changing to the bow settles the last
    // condition.
    EXPECT_FALSE(MayPlay("AshenTower3", "Tower_Ashen", 2));
    backend.Transact([&](Store& db) { db.Player(uid).Set("currentWeapon", "Bow_Ice"); });
    EXPECT_TRUE(MayPlay("AshenTower3", "Tower_Ashen", 2));

    // A challenge's stages are levels from 1 up, and reach ends ten above progress: at 10 for
    // progress 0, at 15 for progress 5.
    EXPECT_TRUE(MayPlay("FrostChallenge", "Challenge_Frost", 10));
    EXPECT_FALSE(MayPlay("FrostChallenge", "Challenge_Frost", 11));
    EXPECT_FALSE(MayPlay("FrostChallenge", "Challenge_Frost", 0));
    SetProgress("Challenge_Frost", 5);
    EXPECT_TRUE(MayPlay("FrostChallenge", "Challenge_Frost", 15));
    EXPECT_FALSE(MayPlay("FrostChallenge", "Challenge_Frost", 16));
}

TEST_F(EventCommandsTest, AWinMovesProgressOnlyFromTheNextStageOrAHigherLevel) {
    const auto win = [&](const char* event, int stage) {
        backend.Transact(
            [&](Store& db) { LiveEvents::RecordWin(db.Player(uid), db.Now, {event, stage}, 60000); });
    };
    // A tower win counts when its stage equals progress, and adds one: stage 0 moves 0 to 1, its
    // replay changes nothing, and stage 2 is ignored because floor 1 was skipped.
    win("Tower_Ashen", 0);
    win("Tower_Ashen", 0);  // A replay of a floor beaten.
    EXPECT_EQ(Record("Tower_Ashen").GetInt("progress"), 1);
    win("Tower_Ashen", 2);
    EXPECT_EQ(Record("Tower_Ashen").GetInt("progress"), 1);

    // A challenge win sets progress to the level won if that is higher, so 4 is reached at once
    // and a later 2 does not lower it.
    win("Challenge_Frost", 4);
    win("Challenge_Frost", 2);
    EXPECT_EQ(Record("Challenge_Frost").GetInt("progress"), 4);
}

TEST_F(EventCommandsTest, ARewardIsPaidOnceAndOnlyForWhatWasBeaten) {
    const int goldBefore = Gold();
    EXPECT_TRUE(IsRefused("eventsCollectReward", {{"name", "Tower_Ashen"}, {"stage", 0}}));
    SetProgress("Tower_Ashen", 1);
    EXPECT_FALSE(IsRefused("eventsCollectReward", {{"name", "Tower_Ashen"}, {"stage", 0}}));
    EXPECT_EQ(Gold(), goldBefore + 150);
    EXPECT_TRUE(IsRefused("eventsCollectReward", {{"name", "Tower_Ashen"}, {"stage", 0}}));
    EXPECT_TRUE(IsRefused("eventsCollectReward", {{"name", "Tower_Ashen"}, {"stage", 1}}));
    EXPECT_TRUE(IsRefused("eventsCollectReward", {{"name", "Tower_Ashen"}, {"stage", 7}}));
    EXPECT_EQ(Record("Tower_Ashen")["collectedRewards"], Value(List{0}));

    // The challenge's rows: 1 is level 2, which pays nothing, and 2 is level 3.
    SetProgress("Challenge_Frost", 2);
    EXPECT_TRUE(IsRefused("eventsCollectReward", {{"name", "Challenge_Frost"}, {"stage", 1}}));
    EXPECT_TRUE(IsRefused("eventsCollectReward", {{"name", "Challenge_Frost"}, {"stage", 2}}));
    EXPECT_FALSE(IsRefused("eventsCollectReward", {{"name", "Challenge_Frost"}, {"stage", 0}}));
    EXPECT_TRUE(IsRefused("eventsCollectReward", {{"name", "Challenge_Ember"}, {"stage", 0}}));
    // The tower paid 150 and the challenge's first row 100; the refused requests in between paid
    // nothing.
    EXPECT_EQ(Gold(), goldBefore + 250);

    EXPECT_FALSE(IsRefused("eventsSeen", {{"name", "Tower_Ashen"}}));
    EXPECT_TRUE(Record("Tower_Ashen").GetBool("seen"));
    // As with the reward above, the request is refused for an event that is only announced.
    EXPECT_TRUE(IsRefused("eventsSeen", {{"name", "Challenge_Ember"}}));
}

}  // namespace
}  // namespace vm
