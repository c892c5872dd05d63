/*
 * Exercises the levelling rules for weapons, talents and the player on plain Dict data, without
 * starting a game. Costs come from a table made here with easily traced numbers, while the sword
 * and the talent are real design assets. Most checks build a player at a given level, apply one
 * operation and compare the resulting data or wallet.
 */
#include "game/economy/CostsConfigSO.h"
#include "game/economy/CurrencySO.h"
#include "game/player/PlayerConfigSO.h"
#include "game/progression/Levelling.h"
#include "game/progression/TalentSO.h"
#include "game/progression/WeaponSO.h"
#include "support/GameTest.h"

namespace vm {
namespace {

/// Fifty rows in which leaving level L takes 100 L gold and L cards, and level 9 also 3 of a material.
class LevellingTest : public GameTest {
protected:
    LevellingTest() {
        costs.goldConfig = Assets::Get<const CurrencySO>("Design/Currencies/Gold");
        // A row's index is the level being left, so row 0 is a filler and level 50 has no row,
        // which makes it the last level.
        for (int level = 0; level < 50; ++level) {
            costs.weaponLevel.push_back(
                {level, 100 * level, level, "uncommon", level == 9 ? 3 : 0, 10 * level});
        }
        costs.talentLevel = costs.weaponLevel;
    }

    // Cards are added first because that creates the stored state; StateOf for an item not yet
    // owned gives defaults that are not part of the player. Rarity goes up every ten levels: 9 /
    // 10 + 1 = 1 and 10 / 10 + 1 = 2.
    Dict PlayerWith(const CardItemSO& item, int level, int cards, int gold = 0, int material = 0) {
        const Dict player{{"currencies", Dict{{"Gold", gold}, {"Material_Uncommon", material}}}};
        Levelling::AddCards(item, player, cards);
        Levelling::StateOf(item, player).SetAll({{"level", level}, {"rarity", level / 10 + 1}});
        return player;
    }

    CostsConfigSO costs;
    const WeaponSO& sword = *Assets::Get<const WeaponSO>("Design/Weapons/Sword_Neutral");
    const TalentSO& legendary = *Assets::Get<const TalentSO>("Design/Talents/Talent_Momentum");
};

TEST_F(LevellingTest, AnUpgradeNeedsGoldCardsAndMaterialAndAnUptierTheRightLevel) {
    const struct {
        int level, cards, gold, material;
        bool canUpgrade, canUptier;
    } cases[] = {
        {9, 9, 900, 3, true, true},     {9, 8, 900, 3, false, false},    {9, 9, 899, 3, false, false},
        {9, 9, 900, 2, false, false},   {8, 8, 800, 0, true, false},     {39, 39, 3900, 0, true, true},
        {49, 49, 4900, 0, true, false}, {50, 99, 9999, 9, false, false},
    };
    for (const auto& each : cases) {
        const Dict player = PlayerWith(sword, each.level, each.cards, each.gold, each.material);
        SCOPED_TRACE(Value(player).ToString());
        // A Dict shares its contents when copied, as the helpers writing through a const Dict
        // show, so the comparison needs a clone.
        const Dict before = player.Clone();
        EXPECT_EQ(Levelling::CanUptier(costs, sword, player), each.canUptier);
        const std::optional<UpgradeStep> step = Levelling::Upgrade(costs, sword, player);
        ASSERT_EQ(step.has_value(), each.canUpgrade);
        if (!step) {
            EXPECT_EQ(player, before);
            continue;
        }
        EXPECT_EQ(step->ChangedRarity, each.canUptier);
        EXPECT_EQ(step->XpReward, 10 * each.level);
        // Successful rows hold exactly the price, so gold, cards and material all end at zero. The
        // equality also shows that experience is just returned in the step, not added to the
        // player.
        const Dict expected = PlayerWith(sword, each.level + 1, 0);
        // PlayerWith computes 50 / 10 + 1 = 6, but rarity stops at 5.
        if (each.level == 49) Levelling::StateOf(sword, expected).Set("rarity", 5);
        EXPECT_EQ(player, expected);
    }
}

TEST_F(LevellingTest, ARareTalentStartsHigherButPaysTheFirstCardRow) {
    const Dict player{{"currencies", Dict{{"Gold", 700}}}};
    EXPECT_FALSE(Levelling::IsOwned(legendary, player));
    EXPECT_EQ(Levelling::StateOf(legendary, player), (Dict{{"level", 7}, {"cards", 0}, {"seen", true}}));
    // Reading the state of a talent that is not owned must not create an entry.
    EXPECT_FALSE(player.Contains("talents"));

    // Gold is priced by the real level, 7, hence 700, but cards by the level less 6, so the first
    // upgrade takes 1 card. Likewise level 50 reads card row 44, while the sword finds no row at
    // 50 and gets 0.
    Levelling::AddCards(legendary, player, 1);
    ASSERT_TRUE(Levelling::Upgrade(costs, legendary, player));
    EXPECT_EQ(Levelling::StateOf(legendary, player), (Dict{{"level", 8}, {"cards", 0}, {"seen", false}}));
    EXPECT_EQ(Wallet::Amount(player, "Gold"), 0);
    EXPECT_EQ(Levelling::CardCost(costs, legendary, 50), 44);
    EXPECT_EQ(Levelling::CardCost(costs, sword, 50), 0);
}

TEST_F(LevellingTest, CardsThatNoLevelCanUseBecomeGold) {
    const struct {
        const CardItemSO& item;
        int level, held, granted, kept, gold;
    } cases[] = {
        {sword, 48, 0, 97, 97, 0},
        {sword, 49, 45, 10, 4, 6 * 5},
        {sword, 50, 7, 3, -7, 10 * 5},
        {legendary, 49, 40, 5, 3, 2 * 15000},
    };
    for (const auto& each : cases) {
        const Dict player = PlayerWith(each.item, each.level, each.held);
        const CardSplit split = Levelling::CashSurplus(costs, each.item, player, each.granted);
        EXPECT_EQ(split.Kept, each.kept);
        EXPECT_EQ(split.Kept + split.Surplus, each.granted);
        EXPECT_EQ(Wallet::Amount(player, "Gold"), each.gold);
    }
}

TEST_F(LevellingTest, ANewWeaponTakesTheLoadoutOfTheEquippedOne) {
    const Dict player{{"currentWeapon", "Old"}, {"weapons", Dict{{"Old", Dict{{"talents", "mine"}}}}}};
    Levelling::AddCards(sword, player, 2);
    EXPECT_EQ(Levelling::StateOf(sword, player),
              (Dict{{"level", 1}, {"rarity", 1}, {"cards", 2}, {"seen", false}, {"talents", "mine"}}));
}

TEST_F(LevellingTest, ExperienceCarriesOverLevelsAndPilesUpAtTheLast) {
    PlayerConfigSO config;
    // The index is the level, so entry 0 is a filler and level 4, past the end, is the last.
    config.levelPower = {{}, {.xpNeeded = 10}, {.xpNeeded = 20}, {.xpNeeded = 30}};
    const Dict player{{"level", 1}, {"xp", 0}};
    EXPECT_FALSE(Levelling::GrantXp(config, player, 9));
    // 9 + 26 = 35 pays 10 and then 20, leaving 5 at level 3. The next grant makes 1005, pays 30
    // and leaves 975 at level 4, where nothing more is deducted.
    EXPECT_TRUE(Levelling::GrantXp(config, player, 26));
    EXPECT_EQ(player, (Dict{{"level", 3}, {"xp", 5}}));
    Levelling::GrantXp(config, player, 1000);
    EXPECT_EQ(player, (Dict{{"level", 4}, {"xp", 975}}));
}

}  // namespace
}  // namespace vm
