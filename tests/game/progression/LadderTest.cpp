/*
 * Runs matches and trophy changes against a small three-tier ladder built from inline assets, and
 * reads the results back from a plain player Dict. Ladder takes the config and that Dict on each
 * call, so the calls within a test build on one another through the Dict. The fixture supplies
 * fresh starting data in tier 1 for each test.
 */
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/progression/Ladder.h"
#include "game/progression/TierSO.h"
#include "support/GameTest.h"

namespace vm {
namespace {

class LadderTest : public GameTest {
protected:
    // Asks for the first step of the given tier's road, whatever tier the player is in.
    int Progress(int tier) const {
        const RewardRowListSO& road = *Ladder::TierAt(config, tier)->rewardRowListSO;
        return Ladder::ProgressForStep(player, road, *road.steps[0], tier);
    }

    // Registers the roads under the addresses that the tiers refer to. The first tier ignores
    // trophies and has a two-battle road; the others open at 20 and 100 trophies.
    const GlobalConfigSO& DefineLadder() {
        Assets::Add("Test/Road1", "RewardRowListSO: {steps: [{objective: Battles, value: 2}]}");
        Assets::Add("Test/Road2", "RewardRowListSO: {steps: [{objective: Trophies, value: 50}]}");
        Assets::Add("Test/Road3", "RewardRowListSO: {steps: [{objective: Trophies, value: 200}]}");
        return *Define<const GlobalConfigSO>("Test/Ladder", R"(
            GlobalConfigSO:
              tierSOOrder:
                - TierSO: {ignoreTrophies: true, rewardRowListSO: Test/Road1}
                - TierSO: {trophyRequirementForTier: 20, rewardRowListSO: Test/Road2}
                - TierSO: {trophyRequirementForTier: 100, rewardRowListSO: Test/Road3}
        )");
    }

    const GlobalConfigSO& config = DefineLadder();
    Dict player{{"tier", 1}};
};

TEST_F(LadderTest, TheFirstTierIsLeftByItsRoadAndTheOthersByTrophies) {
    const struct {
        int change, trophies, tier, highest;
    } matches[] = {{150, 150, 1, 1}, {-140, 10, 2, 2}, {-30, 0, 2, 2},
                   {99, 99, 2, 2},   {1, 100, 3, 3},   {-1, 99, 2, 3}};
    // The rows run on one player, so their order matters. The second match completes the
    // two-battle road and gives tier 2 even with 10 trophies. Next, 10 - 30 stops at 0 and the
    // tier stays 2. Reaching 100 gives tier 3, and 99 drops back to 2 while the highest stays 3.
    for (const auto& match : matches) {
        Ladder::RecordMatch(config, player, match.change > 0, match.change);
        EXPECT_EQ(player.GetInt("trophies"), match.trophies);
        EXPECT_EQ(player.GetInt("tier"), match.tier) << match.trophies;
        EXPECT_EQ(player.GetInt("tierHighest"), match.highest);
    }
    EXPECT_EQ(player.GetInt("trophiesHighest"), 150);
    // A number past the end gives the last tier.
    EXPECT_EQ(Ladder::TierAt(config, 9), config.tierSOOrder.back());
}

TEST_F(LadderTest, ATiersNumberIsItsPlaceCountedFromOne) {
    const Asset<TierSO> second = config.tierSOOrder.at(1);
    EXPECT_EQ(Ladder::NumberOf(config, second), 2);
    EXPECT_EQ(Ladder::TierAt(config, 2), second);
    EXPECT_EQ(Ladder::NumberOfRoad(config, second->rewardRowListSO), 2);
    EXPECT_EQ(Ladder::NumberOf(config, {}), std::nullopt);
    Assets::Add("Test/Stray", "RewardRowListSO: {}");
    EXPECT_EQ(Ladder::NumberOfRoad(config, Assets::Get<RewardRowListSO>("Test/Stray")), std::nullopt);
}

TEST_F(LadderTest, AStepsProgressDependsOnWhichTierItIsIn) {
    player.Set("tier", 2);
    Ladder::AddTrophies(config, player, 60);
    Ladder::AddTrophies(config, player, -20);
    EXPECT_EQ(Progress(1), 2);   // Passed, so complete.
    EXPECT_EQ(Progress(2), 60);  // The best count in this tier.
    // A tier not yet reached shows the current trophies, 60 - 20 = 40, rather than the best count.
    EXPECT_EQ(Progress(3), 40);
}

}  // namespace
}  // namespace vm
