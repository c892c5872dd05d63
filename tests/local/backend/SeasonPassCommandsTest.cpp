/*
 * Tests the season pass both through the commands that a client sends and by running SeasonPass
 * directly on records. The fixture starts a player with no Gold and 300 Gems; tests then overwrite
 * parts of the stored player and read the store back, since replies alone would not show what was
 * kept. Record and GiveRecord work on the first season, so tests of the second read its entry
 * themselves. Season ends come from the season assets: a test moves the virtual clock past one and
 * calls getUserInitData, which brings the player's season up to date.
 */
#include "game/economy/CurrencySO.h"
#include "game/liveops/season/BattlePassConfigSO.h"
#include "local/backend/SeasonPass.h"
#include "local/backend/Store.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

constexpr const char* kFirst = "Season_Embers";
constexpr const char* kSecond = "Season_Frost";

class SeasonPassCommandsTest : public OnlineTest {
protected:
    // The uid member is initialised by SignIn before this body runs, so the call already has a
    // player to act for.
    SeasonPassCommandsTest() {
        Call("getUserInitData");
        Give({{"currencies", Dict{{"Gold", 0}, {"Gems", 300}}}});
    }

    void Give(const Dict& values) {
        backend.Transact([&](Store& db) { db.Player(uid).SetAll(values); });
    }
    // Writes past the commands and their checks, which is how a record can get a level that play
    // would not give it, such as 15.
    void GiveRecord(const Dict& values) {
        backend.Transact([&](Store& db) { db.Player(uid)["battlepass"][kFirst].AsDict().SetAll(values); });
    }
    Dict Player() { return StoredPlayer(uid); }
    Dict Record() { return Player()["battlepass"][kFirst].AsDict(); }
    int Gold() { return Wallet::Amount(Player(), "Gold"); }
    Dict Collect(int level, bool isPremium) {
        return Call("bpCollectReward", {{"pass", kFirst}, {"level", level}, {"premium", isPremium}});
    }
    static const BattlePassConfigSO& Season(const char* name) {
        return *Assets::Get<const BattlePassConfigSO>(std::string("Design/Seasons/") + name);
    }

    const std::string uid = SignIn();
};

TEST_F(SeasonPassCommandsTest, ANewPlayerIsInTheSeasonOfTheClockWithAFullPool) {
    const Dict player = Player();
    EXPECT_EQ(player["cSeason"], Value(kFirst));
    EXPECT_EQ(player["cSeasonEndTime"], Value(Season(kFirst).endEpochTime));
    EXPECT_EQ(Record().GetInt("level"), 1);
    EXPECT_EQ(player["tokenPool"]["pool"], Value(200));
}

TEST_F(SeasonPassCommandsTest, ALevelBeyondTheSeasonsRowsIsBroughtBackToItsLast) {
    GiveRecord({{"level", 15}});
    Call("getUserInitData");
    EXPECT_EQ(Record().GetInt("level"), static_cast<int>(Season(kFirst).rewardRows.size()));
    // Level 10 can still be claimed, so the record was brought back to a reached level and not
    // reset.
    EXPECT_FALSE(Collect(10, false).Contains("error"));
}

TEST_F(SeasonPassCommandsTest, AClaimIsPaidOnceAndARepeatAnswersWithTheRecord) {
    GiveRecord({{"level", 2}});
    const Dict first = Collect(1, false);
    EXPECT_FALSE(first.Contains("error"));
    EXPECT_EQ(Gold(), 150);
    const Dict again = Collect(1, false);
    EXPECT_FALSE(again.Contains("error"));
    EXPECT_EQ(Gold(), 150);
    EXPECT_EQ(again["battlepass"], Value(Record()));
    EXPECT_EQ(Record()["collectedFreeRewards"], Value(List{1}));

    // No end reward has been earned at level 2. The claim answers with the record, as a repeated
    // claim does, and the count of collected ones stays at 0.
    EXPECT_TRUE(Call("bpCollectEndReward", {{"pass", kFirst}}).Contains("battlepass"));
    EXPECT_EQ(Record().GetInt("endCollected"), 0);
}

TEST_F(SeasonPassCommandsTest, ClaimsThatWereNotEarnedAreRefused) {
    GiveRecord({{"level", 2}});
    const Dict before = Player();
    // In order: a level not yet reached, a level below the first, a premium reward without the
    // pass, and a season that is not the current one.
    const Dict refused[] = {{{"pass", kFirst}, {"level", 3}, {"premium", false}},
                            {{"pass", kFirst}, {"level", 0}, {"premium", false}},
                            {{"pass", kFirst}, {"level", 1}, {"premium", true}},
                            {{"pass", kSecond}, {"level", 1}, {"premium", false}}};
    for (const Dict& request : refused)
        EXPECT_TRUE(Call("bpCollectReward", request).Contains("error")) << Value(request).ToString();
    // Level 10 is the last, so there is no next level to sell, although the player still has 300
    // Gems.
    GiveRecord({{"level", 10}});
    EXPECT_TRUE(Call("bpPurchaseNextLevel", {{"pass", kFirst}}).Contains("error"));
    // Now the Gems are the obstacle: 10 against a price of 250.
    Give({{"currencies", Dict{{"Gems", 10}}}});
    EXPECT_TRUE(Call("bpPurchasePass", {{"pass", kFirst}}).Contains("error"));
    EXPECT_FALSE(Record().GetBool("premium"));
    EXPECT_EQ(Player()["battlepass"][kFirst]["collectedFreeRewards"],
              before["battlepass"][kFirst]["collectedFreeRewards"]);
}

TEST_F(SeasonPassCommandsTest, PremiumAndLevelsAreBoughtWithGems) {
    const Dict premium = Call("bpPurchasePass", {{"pass", kFirst}});
    EXPECT_TRUE(premium["battlepass"]["premium"].AsBool());
    EXPECT_EQ(Wallet::Amount(Player(), "Gems"), 300 - 250);
    Call("bpPurchasePass", {{"pass", kFirst}});  // Owned: nothing is spent again.
    EXPECT_EQ(Wallet::Amount(Player(), "Gems"), 50);
    // The level costs 40 Gems, which takes the balance from 50 to 10. Levels seen rise along with
    // it.
    Call("bpPurchaseNextLevel", {{"pass", kFirst}});
    EXPECT_EQ(Record().GetInt("level"), 2);
    EXPECT_EQ(Record().GetInt("levelSeen"), 2);
    EXPECT_EQ(Wallet::Amount(Player(), "Gems"), 10);
    // Needs both purchases above: the pass for the premium side and the bought level for reaching
    // 2.
    EXPECT_FALSE(Collect(2, true).Contains("error"));
}

TEST_F(SeasonPassCommandsTest, TokensClimbTheLevelsAndThenEarnEndRewards) {
    // Tokens count the progress within the current level, not a total over the season, so they
    // drop when a level is gained.
    struct Case {
        int level, tokens, added;
        int expectedLevel, expectedTokens, expectedEndEarned;
    };
    // The first two rows sit on either side of the 80 that level 1 needs. In the third, 30 + 160 =
    // 190, less 80 and 100, leaves 10 at level 3. In the fourth, 240 finish level 9, 300 earn an
    // end reward and 40 remain. In the last, 250 + 350 = 600 makes two end rewards.
    const Case cases[] = {
        {1, 0, 79, 1, 79, 0},
        {1, 0, 80, 2, 0, 0},
        {1, 30, 160, 3, 10, 0},  // 80 for the first level, 100 for the second.
        {9, 0, 240 + 300 + 40, 10, 40, 1},
        {10, 250, 350, 10, 0, 2},
    };
    for (const Case& each : cases) {
        // The record is changed in place, although the handle is const. It starts without
        // "endEarned", so the expected counts are those earned by this one call.
        const Dict record{{"level", each.level}, {"tokens", each.tokens}};
        SeasonPass::AddTokens(Season(kFirst), record, each.added);
        EXPECT_EQ(record.GetInt("level"), each.expectedLevel) << each.level << "+" << each.added;
        EXPECT_EQ(record.GetInt("tokens"), each.expectedTokens) << each.level << "+" << each.added;
        EXPECT_EQ(record.GetInt("endEarned"), each.expectedEndEarned) << each.level << "+" << each.added;
    }
}

TEST_F(SeasonPassCommandsTest, AMatchDrawsFromThePoolAndSpendsDoublers) {
    // Ten minutes ahead, so that no refill falls between the two matches and blurs what they draw.
    const double refillAt = Time::UtcNow().UnixSeconds() + 600;
    Give({{"tokenPool", Dict{{"pool", 30}, {"nextAt", refillAt}}},
          {"currencies", Dict{{"TokenDoublers", 20}}}});
    Dict first, second;
    backend.Transact([&](Store& db) {
        // The match asks for 50 but the pool holds 30, so 30 are paid. The 20 doublers then add
        // one token each, which makes 50 in the record, still below the 80 for level 2. The second
        // match finds pool and doublers empty.
        first = SeasonPass::PayMatch(db, db.Player(uid), 50);
        second = SeasonPass::PayMatch(db, db.Player(uid), 50);
    });
    EXPECT_EQ(first["tokenProgress"],
              Value(Dict{{"tokens", 30}, {"tokenPool", 0}, {"double", 20}, {"doubleBalance", 0}}));
    EXPECT_EQ(first["level"], Value(1));
    EXPECT_EQ(first["tokens"], Value(50));
    EXPECT_EQ(second["tokenProgress"]["tokens"], Value(0));
    EXPECT_EQ(second["tokenProgress"]["tokenPool"], Value(0));
    EXPECT_EQ(Player()["tokenPool"]["nextAt"].AsDouble(), refillAt);

    // One second after the refill time plus 120 minutes. The pool, empty after the matches, holds
    // 40 by then.
    Time::AdvanceVirtualClock(600 + 120 * 60 + 1);
    Call("getUserInitData");
    EXPECT_EQ(Player()["tokenPool"]["pool"], Value(40));
}

TEST_F(SeasonPassCommandsTest, TheNextSeasonBeginsWhenTheClockPassesTheEnd) {
    GiveRecord({{"level", 4}});
    // One second past the end. The old record is kept at level 4 beside the new season's, which
    // starts at 1.
    Time::AdvanceVirtualClock(Season(kFirst).endEpochTime - Time::UtcNow().UnixSeconds() + 1);
    Call("getUserInitData");
    const Dict player = Player();
    EXPECT_EQ(player["cSeason"], Value(kSecond));
    EXPECT_EQ(player["pSeason"], Value(kFirst));
    EXPECT_EQ(player["battlepass"][kSecond]["level"], Value(1));
    EXPECT_EQ(player["battlepass"][kFirst]["level"], Value(4));
    EXPECT_TRUE(Collect(1, false).Contains("error"));  // The old season takes no more claims.
}

TEST_F(SeasonPassCommandsTest, TheLastSeasonSellsNothingOnceItHasEnded) {
    // Jumps over the whole first season as well, so the player goes straight to the last one,
    // which has no successor to move on to.
    Time::AdvanceVirtualClock(Season(kSecond).endEpochTime - Time::UtcNow().UnixSeconds() + 1);
    Call("getUserInitData");
    ASSERT_EQ(Player()["cSeason"], Value(kSecond)) << "It stays the current one";
    // More than the 250 that the first season's pass costs, so that a lack of Gems is not what
    // refuses the purchases.
    const Dict gems{{"currencies", Dict{{"Gold", 0}, {"Gems", 300}}}};
    Give(gems);
    for (const char* command : {"bpPurchasePass", "bpPurchaseNextLevel"}) {
        EXPECT_TRUE(Call(command, {{"pass", kSecond}}).Contains("error")) << command;
    }
    const Dict record = Player()["battlepass"][kSecond].AsDict();
    EXPECT_EQ(Wallet::Amount(Player(), "Gems"), 300);
    EXPECT_EQ(record.GetInt("level"), 1);
    EXPECT_FALSE(record.GetBool("premium"));
}

TEST_F(SeasonPassCommandsTest, TheLastSeasonTakesNoTokensOnceItHasEnded) {
    Time::AdvanceVirtualClock(Season(kSecond).endEpochTime - Time::UtcNow().UnixSeconds() + 1);
    Call("getUserInitData");
    const double refillAt = Time::UtcNow().UnixSeconds() + 600;
    // Pool and doublers are both filled and no refill is due, so a payment would show up in either
    // of them. The end of the season is what holds it back, and the checks below find both amounts
    // untouched.
    Give({{"tokenPool", Dict{{"pool", 100}, {"nextAt", refillAt}}},
          {"currencies", Dict{{"TokenDoublers", 20}}}});
    Dict pass;
    backend.Transact([&](Store& db) { pass = SeasonPass::PayMatch(db, db.Player(uid), 50, 40); });
    EXPECT_EQ(pass, Value(Dict{{"tokens", 0}, {"level", 1}, {"endRewards", 0}}));
    // The development menu tells the player so, which the game takes for no fault of its own.
    for (const char* action : {"battlepassadd250", "battlepassadd25000"}) {
        EXPECT_EQ(Call("debugAction", {{"action", action}, {"param", ""}}),
                  Value(Dict{{"reload", true}, {"message", "That season is over"}}))
            << action;
    }
    const Dict player = Player();
    EXPECT_EQ(player["battlepass"][kSecond]["tokens"], Value(0));
    EXPECT_EQ(player["battlepass"][kSecond]["level"], Value(1));
    EXPECT_EQ(player["tokenPool"]["pool"], Value(100));
    EXPECT_EQ(Wallet::Amount(player, "TokenDoublers"), 20);
}

}  // namespace
}  // namespace vm
