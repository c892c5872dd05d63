/*
 * Covers the season pass in two ways. Managers built over small documents check what is derived
 * from a record: waiting rewards, tokens, seasons and times. The player's own manager is driven
 * through purchases and collections, where the client's prediction must match what the backend
 * stores once commands are awaited. Recorded analytics events are counted to show that progress is
 * reported neither twice nor too seldom.
 */
#include "game/economy/CurrencySO.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/liveops/season/BattlePassManager.h"
#include "online/Sinks.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

constexpr const char* kFirst = "Season_Embers";
constexpr const char* kSecond = "Season_Frost";
// The highest level a record can reach through reward rows; beyond it only end rewards are earned.
constexpr int kRows = 10;

class BattlePassManagerTest : public PlayerTest {
protected:
    BattlePassManagerTest() { StartGame(); }

    static BattlePassManager& Pass() { return *Player().GetBattlePassManager(); }
    // Counts over everything recorded so far, so a test whose setup may already have logged the
    // event takes the count before and compares the difference.
    static int TimesLogged(const std::string& event) {
        return static_cast<int>(
            std::ranges::count(Analytics::Recorded().Events, event, &ReportedEvent::Name));
    }
    /// A manager of its own over a document of its own.
    static Ptr<BattlePassManager> PassOver(const Dict& document) {
        const auto& root = *Assets::Get<const VaultmarchConfigRootSO>(VaultmarchConfigRootSO::kAddress);
        // The same document serves as the source of the server values and as the player's data.
        // The manager writes into it, which lets a test inspect the record afterwards.
        return New<BattlePassManager>(root, BattlePassManager::ServerValues(document), document);
    }
    // Changes only the named fields of the first season's record; the rest keep their values.
    void EditRecord(const Dict& values) {
        EditPlayer([&](const Dict& player) { player.GetDict("battlepass").GetDict(kFirst).SetAll(values); });
    }
    Dict StoredRecord() { return StoredPlayer(Player().GetUID())["battlepass"][kFirst].AsDict(); }
    Dict ClientRecord() const { return Player().GetRawData()["battlepass"][kFirst].AsDict(); }

    // One number tells both outcomes: a completed action adds one and a refusal for lack of funds
    // takes one away. An action that calls neither leaves it as it was.
    int completions = 0;
    const Action count{this, [this] { ++completions; }};
    const BattlePassManager::CanNotAffordCallback refused{this,
                                                          [this](Asset<CurrencySO>, int) { --completions; }};
};

TEST_F(BattlePassManagerTest, ARecordIsMadeWhereTheDocumentHasNone) {
    const Dict document{{"cSeason", kFirst}};
    const Ptr<BattlePassManager> pass = PassOver(document);
    EXPECT_EQ(pass->GetNumRewardsToCollect(), 1);  // Level 1's free reward is earned at once.
    EXPECT_EQ(document["battlepass"][kFirst], Value(Dict{{"tokens", 0},
                                                         {"level", 1},
                                                         {"collectedFreeRewards", List()},
                                                         {"collectedPremiumRewards", List()},
                                                         {"seen", false},
                                                         {"premium", false},
                                                         {"endRewards", 0}}));
}

TEST_F(BattlePassManagerTest, WaitingRewardsCountEveryReachedLevelOfEachOwnedLane) {
    struct Case {
        Dict record;
        int waiting;
    };
    // Waiting rewards are reached levels times owned lanes, less those collected. Level 5 with
    // premium gives 10 - 2 - 1 = 7. Without premium it gives 5 - 2 = 3, where a collected 1.0
    // counts as 1. At the last level the end rewards join in: 10 + (3 - 1) = 12. Null fields read
    // as nothing collected and no premium, so level 2 leaves 2.
    const Case cases[] = {
        {{{"level", 5},
          {"premium", true},
          {"collectedFreeRewards", List{1, 2}},
          {"collectedPremiumRewards", List{1}}},
         7},
        {{{"level", 5}, {"collectedFreeRewards", List{1.0, 2}}}, 3},
        {{{"level", kRows}, {"endEarned", 3}, {"endCollected", 1}}, kRows + 2},
        {{{"level", 2}, {"collectedFreeRewards", Value()}, {"premium", Value()}}, 2},
    };
    for (const Case& each : cases) {
        const Ptr<BattlePassManager> pass =
            PassOver({{"cSeason", kFirst}, {"battlepass", Dict{{kFirst, each.record}}}});
        EXPECT_EQ(pass->GetNumRewardsToCollect(), each.waiting) << Value(each.record).ToString();
    }
}

TEST_F(BattlePassManagerTest, TheLastLevelAsksForAnEndRewardsWorthOfTokens) {
    const Ptr<BattlePassManager> pass =
        PassOver({{"cSeason", kFirst}, {"battlepass", Dict{{kFirst, Dict{{"level", kRows}}}}}});
    EXPECT_TRUE(pass->IsMaxLevel());
    EXPECT_EQ(pass->GetTokensToNext(), pass->GetCurrentSeasonConfig()->endRewardTokens);
    EXPECT_EQ(pass->GetNextLevel(), kRows + 1);
    // A fresh record starts at level 1 and takes its need from the first row, so rows are indexed
    // by level - 1.
    EXPECT_EQ(PassOver({{"cSeason", kFirst}})->GetTokensToNext(),
              pass->GetCurrentSeasonConfig()->rewardRows[0].tokens);
}

TEST_F(BattlePassManagerTest, TheSeasonsAreTakenFromTheDocumentAndTheirOrder) {
    // An end time of zero, or a negative one as below, counts as not given, and the season's own
    // configured end applies.
    const Ptr<BattlePassManager> first = PassOver({{"cSeason", kFirst}, {"cSeasonEndTime", 0}});
    ASSERT_NE(first->GetNextSeasonStartNotif(), nullptr);
    EXPECT_EQ(first->GetNextSeasonStartNotif()->title, "Season_Frost_Notif_Title");
    EXPECT_FALSE(first->GetPreviousSeasonTitle());
    const double assetEnd = first->GetCurrentSeasonConfig()->endEpochTime;
    EXPECT_DOUBLE_EQ(first->GetTimeRemaining(), assetEnd - Player().ServerTimeInSeconds());
    EXPECT_DOUBLE_EQ(PassOver({{"cSeason", kFirst}, {"cSeasonEndTime", -5}})->GetTimeRemaining(),
                     first->GetTimeRemaining());

    // A positive end time takes precedence over the configured one. This season is the last in
    // order, so there is no next start to announce, but the document names a previous one.
    const Ptr<BattlePassManager> second =
        PassOver({{"cSeason", kSecond}, {"pSeason", kFirst}, {"cSeasonEndTime", 1'900'000'000}});
    EXPECT_EQ(second->GetPreviousSeasonTitle(), "Season of Embers");
    EXPECT_EQ(second->GetNextSeasonStartNotif(), nullptr);
    EXPECT_DOUBLE_EQ(second->GetTimeRemaining(), 1'900'000'000 - Player().ServerTimeInSeconds());
    EXPECT_FALSE(PassOver({{"cSeason", "Season_Unknown"}})->HasCurrentSeason());
}

TEST_F(BattlePassManagerTest, ASeasonIsOverOnlyAfterItsLastSecond) {
    // Rounding up gives the whole second at or just after now. With the clock at 100.4, an end of
    // 101 is still ahead and 100 has passed; with the clock exactly on 100, an end of 100 does not
    // yet count as over.
    const auto end = static_cast<std::int64_t>(std::ceil(Player().ServerTimeInSeconds()));
    EXPECT_FALSE(PassOver({{"cSeason", kFirst}, {"cSeasonEndTime", end}})->IsSeasonOver());
    EXPECT_TRUE(PassOver({{"cSeason", kFirst}, {"cSeasonEndTime", end - 1}})->IsSeasonOver());
}

TEST_F(BattlePassManagerTest, WhatThePassPredictsIsWhatTheBackendStores) {
    EditPlayer([](const Dict& player) { Wallet::Add(player, "Gems", 1000); });
    // The level is marked as seen, so the edit itself has no level-up to report.
    EditRecord({{"level", 3}, {"tokens", 20}, {"levelSeen", 3}});
    const int levelUps = TimesLogged("bp_level_up");

    Pass().PurchasePremium(count, refused);
    Pass().CollectReward(1, false, count);
    Pass().CollectReward(1, true, count);
    Pass().CollectReward(3, true,
                         count);  // A chest: its contents come with the reply, which sets the wallet.
    EXPECT_EQ(completions, 4);    // All before the backend has answered.
    AwaitCommands();
    Pass().PurchaseNextLevel(count, refused);
    EXPECT_EQ(Pass().GetLevel(), 4);
    // Four levels in two lanes make 8 rewards, of which three have been collected.
    EXPECT_EQ(Pass().GetNumRewardsToCollect(), 4 * 2 - 3);
    AwaitCommands();

    // With everything answered, the client's record and wallet must equal the stored ones,
    // including the contents of the chest.
    EXPECT_EQ(ClientRecord(), StoredRecord());
    EXPECT_EQ(Player().GetRawData()["currencies"], StoredPlayer(Player().GetUID())["currencies"]);
    EXPECT_EQ(TimesLogged("bp_pass_purchase"), 1);
    EXPECT_EQ(TimesLogged("bp_collect_reward"), 3);
    EXPECT_EQ(TimesLogged("bp_level_purchase"), 1);
    EXPECT_EQ(TimesLogged("bp_level_up") - levelUps, 1);
}

TEST_F(BattlePassManagerTest, AChestsReplyKeepsASpendThatWasMadeWhileItWasUnderway) {
    EditPlayer([](const Dict& player) { Wallet::Add(player, "Gems", 1000); });
    EditRecord({{"level", 3}, {"levelSeen", 3}, {"premium", true}});
    Pass().CollectReward(3, true, count);  // A chest, whose reply carries the wallet as the backend has it.
    Pass().PurchaseNextLevel(count, refused);  // Spent before that reply comes.
    // Read while the chest's reply is still underway, with the purchase already taken off. Taking
    // that reply's wallet over unchanged would hand the spent gems back.
    const Value predicted = Player().GetRawData()["currencies"]["Gems"];
    AwaitCommands();
    EXPECT_EQ(Player().GetRawData()["currencies"], StoredPlayer(Player().GetUID())["currencies"]);
    EXPECT_EQ(Player().GetRawData()["currencies"]["Gems"], predicted);
}

TEST_F(BattlePassManagerTest, PurchasesThatCannotBeMadeChangeNothing) {
    EditPlayer([](const Dict& player) { player.GetDict("currencies").Set("Gems", 0); });
    EditRecord({{"premium", true}});
    Pass().PurchasePremium(count, refused);  // Affordability is asked first, even when premium is owned.
    Pass().PurchaseNextLevel(count, refused);
    EXPECT_EQ(completions, -2);

    EditPlayer([](const Dict& player) { Wallet::Add(player, "Gems", 1000); });
    EditRecord({{"level", kRows}});
    // The record is a handle on live data, so it has to be cloned; otherwise the later comparison
    // would hold it against itself.
    const Dict before = ClientRecord().Clone();
    Pass().PurchaseNextLevel(count, refused);
    Pass().PurchasePremium(count, refused);
    // The count stood at -2 after the two refusals. Buying a level at the last one calls neither
    // callback, and the premium adds one.
    EXPECT_EQ(completions, -1);  // Only the owned premium completes.
    EXPECT_EQ(ClientRecord(), before);
    EXPECT_FALSE(Player().AreCommandsPending());
}

TEST_F(BattlePassManagerTest, ProgressIsReportedOncePerLevelAndEndReward) {
    const int levelUps = TimesLogged("bp_level_up");
    // Three levels lie between the seen 7 and the reached 10, and two end rewards between 0 and 2;
    // each must be reported by an event of its own.
    EditRecord({{"level", kRows}, {"levelSeen", kRows - 3}, {"endEarned", 2}, {"endSeen", 0}});
    AwaitCommands();  // The player service reports it as it builds the managers.
    EXPECT_EQ(TimesLogged("bp_level_up") - levelUps, 3);
    EXPECT_EQ(TimesLogged("bp_end_reward_earned"), 2);
    EXPECT_EQ(ClientRecord().GetInt("levelSeen"), kRows);
    EXPECT_EQ(StoredRecord().GetInt("endSeen"), 2);

    // The seen marks have caught up by now, so a second call finds nothing to report and sends no
    // command.
    Pass().MarkProgressSeen();
    EXPECT_FALSE(Player().AreCommandsPending());
}

}  // namespace
}  // namespace vm
