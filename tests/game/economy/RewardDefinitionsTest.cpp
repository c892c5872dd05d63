/*
 * Loads shipped rewards, tiers and gear, checks what they resolve to, and grants some of them into
 * a plain player document. Loaded objects keep asset handles open, so the loading tests also watch
 * the handle count return to zero. Where a rule needs special data, a test defines its own chest
 * or loot tables.
 */
#include "core/Pattern.h"
#include "engine/assets/ContentCheck.h"
#include "game/combat/definitions/AbilitySO.h"
#include "game/economy/CostsConfigSO.h"
#include "game/economy/CurrencySO.h"
#include "game/economy/RewardSO.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/player/PlayerConfigSO.h"
#include "game/progression/CosmeticSO.h"
#include "game/progression/LoadedUIConfigGear.h"
#include "game/progression/TalentSO.h"
#include "game/progression/TierSO.h"
#include "game/progression/WeaponSO.h"
#include "support/GameTest.h"

namespace vm {
namespace {

using testing::Contains;
using testing::HasSubstr;

class RewardDefinitionsTest : public GameTest {
protected:
    const VaultmarchConfigRootSO& root =
        *Assets::Get<const VaultmarchConfigRootSO>(VaultmarchConfigRootSO::kAddress);
    const UIConfigSO& ui = *Assets::Get<const UIConfigSO>(UIConfigSO::kAddress);
};

TEST_F(RewardDefinitionsTest, EveryShippedRewardAndTierLoadsWithItsIconAndLeavesNoHandle) {
    {
        const auto rewards = Await(DisplayableRewardLoadableExtensions::LoadAllDisplayableRewardsAsync(
            Assets::FindAll<const IDisplayableRewardLoadable>("Design")));
        ASSERT_FALSE(rewards.empty());
        for (const auto& reward : rewards) {
            EXPECT_TRUE(reward->displayIcon() && reward->displayIconReward()) << reward->name();
            EXPECT_NE(reward->displayTitle(), "") << reward->name();
            EXPECT_NE(reward->displayType(), "") << reward->name();
        }
        const auto global = Await(root.global->LoadAsync());
        for (const Ptr<LoadedTier>& tier : global->Tiers)
            EXPECT_TRUE(tier->Icon() && tier->TierMap && tier->RewardRowList);
        EXPECT_TRUE(Await(root.costs->LoadAsync())->Gems);
        // The loaded rewards and tiers are still in scope here, so their assets must be open.
        EXPECT_GT(Assets::OpenHandleCount(), 0);
    }
    // Leaving the block drops the last references. One frame later the count must be zero,
    // although the fixture still refers to its two roots.
    RunFrames(1);
    EXPECT_EQ(Assets::OpenHandleCount(), 0);
}

TEST_F(RewardDefinitionsTest, ShippedWeaponsAndTalentsCanReachTheirLastLevel) {
    const auto expectMaterials = [&](const CardItemSO& item) {
        for (const LevelCosts& row : item.LevelRows(*root.costs)) {
            // A row that costs no material needs no entry for its rarity.
            if (row.materialCost > 0) EXPECT_TRUE(item.materials.contains(row.materialRarity)) << item.Name();
        }
    };
    for (const auto& weapon : root.weapons) {
        EXPECT_EQ(weapon->matchLevels.size(), root.costs->weaponLevel.size()) << weapon->Name();
        expectMaterials(*weapon);
    }
    for (const auto& talent : ui.Talents) expectMaterials(*talent);
}

TEST_F(RewardDefinitionsTest, TheNamePatternAcceptsEveryStartOfAName) {
    const Pattern pattern(root.player->nameRegex.Get());
    // The pattern has to accept a name that is still being typed, so the empty string and a
    // trailing space pass, while a leading space, a double space, markup and a line break fail.
    for (const char* name : {"", "Z", "Zoë", "Zoë ", "Zoë 2"}) EXPECT_TRUE(pattern.IsMatch(name)) << name;
    for (const char* name : {" Zoe", "a  b", "<b>", "Zoe\n"}) EXPECT_FALSE(pattern.IsMatch(name)) << name;
}

TEST_F(RewardDefinitionsTest, GearLoadsInOrderUnlessItIsCancelled) {
    const CancellationToken token;
    const auto cancelled = LoadedUIConfigGear::FromConfigAsync(ui.Gear, token);
    // No frame runs between the start and the cancel, so the load ends as cancelled and must give
    // back whatever it opened.
    token.Cancel();
    RunUntil([&] { return cancelled.IsCompleted(); });
    EXPECT_TRUE(cancelled.IsCanceled());
    EXPECT_EQ(Assets::OpenHandleCount(), 0);

    const auto gear = Await(LoadedUIConfigGear::FromConfigAsync(ui.Gear, {}));
    const LoadedWeapon& sword = *gear->Gear.at(0).weapons.at(0);
    const LoadedWeapon& bow = *gear->Gear.at(1).weapons.at(0);
    EXPECT_EQ(sword.name(), "Sword_Neutral");
    EXPECT_EQ(sword.GetAbility(sword.Config->specialAbility)->Config, sword.Config->specialAbility);
    // A weapon finds just the abilities loaded with it: asking the sword for the bow's throws
    // instead of returning null.
    EXPECT_THROW(sword.GetAbility(bow.Config->specialAbility), RuntimeDataNotLoadedException);
}

TEST_F(RewardDefinitionsTest, AChestFallsBackToItsFirstRollsAndItsLastTournamentTier) {
    const auto chest = Await(Define<const RewardSO>("Test/Chest", R"(
        RewardSO:
          rolls0: [{min: 0}]
          rolls3: [{min: 3}]
          rolls12: [{min: 12}]
          tournamentTiers: [{rolls: [{min: 1}]}, {rolls: [{min: 2}]}]
    )")
                                 ->LoadAsync());
    // A tier without a list of its own takes rolls0, not the nearest lower list, so 11 gives 0 and
    // not 3. A tier past the last list takes rolls12, so 20 gives 12.
    for (const auto [tier, min] : {std::pair{-1, 0}, {2, 0}, {3, 3}, {11, 0}, {20, 12}}) {
        EXPECT_EQ(chest->GetRollsForTier(tier).at(0)->Config->min, min);
    }
    // Tournament tiers count from 1: 0 means no extra rolls, 1 takes the first entry, and 7 stops
    // at the last one.
    EXPECT_TRUE(chest->GetRollsForTournamentTier(0).empty());
    EXPECT_EQ(chest->GetRollsForTournamentTier(1).at(0)->Config->min, 1);
    EXPECT_EQ(chest->GetRollsForTournamentTier(7).at(0)->Config->min, 2);
}

TEST_F(RewardDefinitionsTest, SimpleGrantsEditTheDocumentAndAChestHandsOver) {
    Build("EventManager:");
    ChestStart started;
    EventManager::StartListening("ChestStart",
                                 {this, [&](const EventData& data) { started = data.As<ChestStart>(); }});
    int completions = 0;
    const Action count{this, [&] { ++completions; }};
    const Dict player;

    EXPECT_TRUE(root.FindReward("CurrencySO", "Gems")->award(player, 25, count));
    for (int times = 0; times < 2; ++times)
        EXPECT_TRUE(root.FindReward("CosmeticSO", "Emote_Cool")->award(player, 3, count));
    // A chest is not granted on the spot: award returns false, leaves the document alone and hands
    // the callback on in the ChestStart event. The three completions are one for the currency and
    // two for the cosmetic, whose second grant adds no duplicate.
    EXPECT_FALSE(root.FindReward("RewardSO", "Chest_Wooden")->award(player, 1, count));

    EXPECT_EQ(player,
              (Dict{{"currencies", Dict{{"Gems", 25}}}, {"cosmetics", Dict{{"Emote", List{"Emote_Cool"}}}}}));
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(started.chest, "Chest_Wooden");
    EXPECT_EQ(started.callback, count);
    EXPECT_FALSE(root.FindReward("TimedCosmeticSO", "Crown_Gold"));
}

TEST_F(RewardDefinitionsTest, TheContentCheckRefusesLootThatLoops) {
    // The loop runs through both kinds of link: Outer includes Inner, and a roll of Inner has
    // Outer as its item.
    Assets::Add("Design/Test/Outer", "LootTableSO: {includeTables: [Design/Test/Inner]}");
    Assets::Add("Design/Test/Inner", "LootTableSO: {addedRolls: [{itemObject: Design/Test/Outer}]}");
    EXPECT_THAT(CheckContent().Problems,
                Contains(HasSubstr("content/Design/Test/Outer.yaml:1: its loot leads back")));
}

}  // namespace
}  // namespace vm
