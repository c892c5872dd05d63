/*
 * Opens chests, some written here as YAML and some shipped, and checks what their rolls grant and
 * what the reply reports. Open covers the usual path: it builds a Loot over the fixture's player
 * and random source, grants the chest once and returns the reply. Tests that need another setting
 * or several grants build their own Loot. Tables under Test/ are added before the chest that names
 * them.
 */
#include "game/economy/CurrencySO.h"
#include "game/economy/RewardSO.h"
#include "game/progression/CosmeticSO.h"
#include "local/backend/Rewards.h"
#include "support/GameTest.h"

namespace vm {
namespace {

class LootTest : public GameTest {
protected:
    // The clock is fixed at 1000 seconds so that expiry times can be checked exactly. Tournament
    // tiers count from 1: passing 1 picks the first entry of tournamentTiers.
    Dict Open(const std::string& chestYaml, int tournamentTier = 0) {
        Loot loot(player, chance, DateTime::FromUnixSeconds(1000), tournamentTier);
        loot.Grant(*Define<const RewardSO>("Test/Chest", chestYaml), 1);
        return loot.Reply();
    }

    // A fixed seed makes the rolls repeat from run to run, and each test starts from it again
    // because it gets its own fixture.
    Random chance{7};
    Dict player{{"tier", 1}};
};

TEST_F(LootTest, AChestsReplyTellsWhatWasGrantedAndWhatThePlayerNowHas) {
    // At level 50 the sword takes no more cards, so all 10 drawn below are surplus and turn into
    // gold at 5 apiece.
    player.Set("weapons", Dict{{"Sword_Neutral", Dict{{"level", 50}, {"cards", 0}}}});
    // Gold has weight 0 and so cannot be drawn, which leaves gems as the sole outcome.
    Assets::Add("Test/Gems", R"(
        LootTableSO:
          addedRolls:
            - {itemObject: Design/Currencies/Gold, weight: 0}
            - {itemObject: Design/Currencies/Gems, mult: 0.5})");
    // Multipliers of nested tables combine: 4 from the chest, times 3 here, times 0.5 in the inner
    // table, makes 6 gems.
    Assets::Add("Test/Nested", "LootTableSO: {addedRolls: [{itemObject: Test/Gems, mult: 3}]}");
    Assets::Add("Test/Crown", "LootTableSO: {addedRolls: [{itemObject: Design/Cosmetics/Timed/Crown_Gold}]}");
    const Dict reply = Open(R"(
        RewardSO:
          rolls0:
            - {tableObject: Test/Nested, min: 4, max: 4}
            - {tableObject: Design/Loot/WeaponsTier1, min: 10, max: 10, splits: 3}
          tournamentTiers: [{rolls: [{tableObject: Test/Crown}]}])",
                            1);

    // The 50 gold is reported under the weapon and not under the granted currencies, though the
    // player's balance below includes it.
    const Dict granted{{"type", "Chest"},
                       {"currencies", Dict{{"Gems", 6}}},
                       {"talents", Dict()},
                       {"weapons", Dict{{"Sword_Neutral", Dict{{"count", 0}, {"over", 10}, {"gold", 50}}}}},
                       {"cosmetics", Dict()},
                       {"timedCosmetics", Dict{{"Crown_Gold", 1}}}};
    EXPECT_EQ(reply["command"], Value(Dict{{"type", "chest"}, {"data", granted}}));
    EXPECT_EQ(reply["currencies"], Value(Dict{{"Gems", 6}, {"Gold", 50}}));
    // The crown lasts 604800 seconds, which is seven days, from the fixed clock.
    EXPECT_EQ(reply["timedCosmetics"]["Crown_Gold"]["expireAt"], Value(1000 + 604800));
    EXPECT_TRUE(reply["talents"].IsDict() && reply["cosmetics"].IsDict());
}

TEST_F(LootTest, AShopsChestHoldsNoTimedCosmeticsAndItsReplyNamesNone) {
    Assets::Add("Test/CrownOrGems", R"(
        LootTableSO:
          addedRolls:
            - {itemObject: Design/Cosmetics/Timed/Crown_Gold, weight: 9}
            - {itemObject: Design/Currencies/Gems})");
    Loot loot(player, chance, DateTime::FromUnixSeconds(1000));
    // Comes before Grant, which does the rolling.
    loot.LeaveOutTimedCosmetics();
    loot.Grant(*Define<const RewardSO>(
                   "Test/Chest", "RewardSO: {rolls0: [{tableObject: Test/CrownOrGems, min: 1, max: 1}]}"),
               20);
    const Dict reply = loot.Reply();
    EXPECT_FALSE(reply.Contains("timedCosmetics"));
    EXPECT_FALSE(player.Contains("timedCosmetics"));
    // All 20 grants gave a gem, so a roll that could have gone to the crown is not lost but falls
    // to what remains.
    EXPECT_EQ(reply["currencies"]["Gems"], Value(20));
}

TEST_F(LootTest, ATableThatExcludesOwnedCosmeticsGivesEachOnce) {
    // Asks for 99 single draws, so later ones have to take account of what earlier ones in the
    // same chest gave.
    const Dict reply =
        Open("RewardSO: {rolls0: [{tableObject: Design/Loot/Cosmetics, min: 99, max: 99, splits: 99}]}");
    const Dict granted = reply["command"]["data"]["cosmetics"].AsDict();
    EXPECT_EQ(granted.Count(), std::ssize(Assets::Get<const LootTableSO>("Design/Loot/Cosmetics")->rolls()));
    for (const auto& [name, count] : granted) EXPECT_EQ(count, Value(1)) << name;
}

TEST_F(LootTest, NoShippedChestIsEmptyInAnyTier) {
    for (const Asset<RewardSO>& chest : ContentRoot().rewards) {
        for (int tier = 1; tier <= std::ssize(ContentRoot().global->tierSOOrder); ++tier) {
            // A new player and Loot for each pair, so weapons from an earlier chest cannot hide an
            // empty one.
            Loot loot({{"tier", tier}}, chance, {});
            loot.Grant(*chest, 1);
            EXPECT_FALSE(loot.Granted().GetDict("weapons").IsEmpty()) << chest->Name() << tier;
        }
    }
}

}  // namespace
}  // namespace vm
