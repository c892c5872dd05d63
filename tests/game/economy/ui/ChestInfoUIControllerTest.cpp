/*
 * Checks the chest popup and its loot elements by working out the expected numbers a second way.
 * WalkDraws finds the smallest and largest multiplier a table can yield, ExpectedRanges scales
 * those by the roll counts and sums them for each template, and the popup must show the same
 * pairs. ChestElement tests one element with small tables made on the spot, while ChestInfo drives
 * the popup found in the scene through its unlock, purchase and hurry states.
 */
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/View.h"
#include "game/economy/CostsConfigSO.h"
#include "game/economy/CurrencySO.h"
#include "game/economy/RewardSO.h"
#include "game/economy/ui/ChestInfoUIController.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/tournament/WeeklyTournamentManager.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

using Element = ChestElementUIController;

/// The least and most that one count drawn from a table becomes, found by following every path of draws
/// down to an item: an entry without an item ends a path at 0.
void WalkDraws(const LootTableSO& table, float multiplier, float& least, float& most, bool& reached) {
    for (const LootRoll& roll : table.rolls()) {
        // An entry of weight 0 is never drawn, so its multiplier must not widen the range.
        if (roll.weight <= 0) continue;
        // Multipliers compound along a path: a roll of 3 that leads to a roll of 2 ends at 6.
        const float reachedMultiplier = multiplier * roll.mult;
        if (const auto nested = roll.itemObject.As<LootTableSO>()) {
            WalkDraws(*nested, reachedMultiplier, least, most, reached);
            continue;
        }
        const float value = roll.itemObject ? reachedMultiplier : 0;
        // The first path to end sets both bounds. Comparing with the initial 0 instead would pull
        // the least down to 0 for tables that cannot come up empty.
        least = reached ? std::min(least, value) : value;
        most = reached ? std::max(most, value) : value;
        reached = true;
    }
}

/// What the popup should show for each element template: the sum over the rolls of the tier and of the
/// tournament tier that use it.
std::map<std::string, std::pair<int, int>> ExpectedRanges(const LoadedReward& chest, int tier,
                                                          int tournamentTier) {
    std::vector<Ptr<LoadedTableRoll>> rolls = chest.GetRollsForTier(tier);
    std::ranges::copy(chest.GetRollsForTournamentTier(tournamentTier), std::back_inserter(rolls));
    std::map<std::string, std::pair<int, int>> expected;
    for (const Ptr<LoadedTableRoll>& roll : rolls) {
        // A roll without a table, or whose table names no template, has no expected entry.
        if (!roll->Table || !roll->Table->ChestElementTemplate()) continue;
        float least = 0, most = 0;
        bool reached = false;
        WalkDraws(*roll->Table->Config, 1, least, most, reached);
        auto& [low, high] = expected[roll->Table->ChestElementTemplate()->Name()];
        // Each roll is rounded before it is added, so two rolls worth 1.5 make 4, not 3. A
        // template met for the first time starts at 0 and 0.
        low += static_cast<int>(std::lround(least * static_cast<float>(roll->Config->min)));
        high += static_cast<int>(std::lround(most * static_cast<float>(roll->Config->max)));
    }
    return expected;
}

class ChestElement : public PlayerTest {
protected:
    ChestElement() {
        StartGame();
        element = GameObject::Create("Element")->AddComponent<Element>();
    }

    /// Its address is the last one made.
    Asset<LootTableSO> Table(const std::string& rolls) {
        // The counter gives each table its own address, so a later table can nest an earlier one
        // by the address saved from lastAddress.
        lastAddress = "Test/Loot" + std::to_string(++tables);
        return Define<LootTableSO>(lastAddress, "LootTableSO:\n  addedRolls:\n" + rolls);
    }

    Ref<Element> element;
    int tables = 0;
    std::string lastAddress;
};

TEST_F(ChestElement, RangesFollowMultipliersWeightsAndNestedTables) {
    const char* gold = "Design/Currencies/Gold";
    const Asset<LootTableSO> oneToTwo =
        Table(fmt::format("    - {{itemObject: {}}}\n    - {{itemObject: {}, mult: 2}}\n", gold, gold));
    const std::string oneToTwoAddress = lastAddress;
    const Asset<LootTableSO> single = Table(fmt::format("    - {{itemObject: {}}}\n", gold));
    element->Initialize(oneToTwo, 10, 20);
    element->AddValue(single, 5, 5);
    // The first table turns 10 to 20 draws into 10 to 40, and AddValue then adds 5 to both ends.
    EXPECT_EQ(std::pair(element->MinValue(), element->MaxValue()), std::pair(15, 45));

    struct Case {
        std::string rolls;
        int least, most;
        std::pair<int, int> shown;
    };
    const std::string half =
        fmt::format("    - {{itemObject: {}, mult: 0.5}}\n    - {{itemObject: {}, mult: 2}}\n", gold, gold);
    const std::string nested = fmt::format(
        "    - {{itemObject: {}, mult: 3}}\n    - {{itemObject: {}, mult: 0.5}}\n", oneToTwoAddress, gold);
    // Traced in order: 3 × 0.5 rounds up to 2 and 7 × 2 is 14; the entry of weight 0 leaves 4 to 6
    // despite its multiplier of 9; an entry without an item lowers the least to 0; and the nested
    // table gives 2 × 0.5 = 1 up to 10 × 3 × 2 = 60. Initialize replaces the earlier range, so one
    // element serves for all the cases.
    for (const Case& c :
         {Case{half, 3, 7, {2, 14}},
          {fmt::format("    - {{itemObject: {}, weight: 0, mult: 9}}\n    - {{itemObject: {}, weight: 5}}\n",
                       gold, gold),
           4,
           6,
           {4, 6}},
          {fmt::format("    - {{weight: 3}}\n    - {{itemObject: {}}}\n", gold), 4, 6, {0, 6}},
          {nested, 2, 10, {1, 60}}}) {
        element->Initialize(Table(c.rolls), c.least, c.most);
        EXPECT_EQ(std::pair(element->MinValue(), element->MaxValue()), c.shown) << c.rolls;
    }
}

class ChestInfo : public PlayerTest {
protected:
    ChestInfo() {
        StartGame();
        popup = Scenes::Find("ChestInfoPopup")->GetComponent<ChestInfoUIController>();
    }

    Ptr<LoadedReward> Load(std::string_view name) {
        return Await(Player().GetRewardConfig(name)->LoadAsync());
    }
    std::map<std::string, std::pair<int, int>> Shown() const {
        std::map<std::string, std::pair<int, int>> shown;
        for (const Ref<GameObject>& root :
             {popup->PromoContentRoot, popup->GuaranteedContentRoot, popup->ChanceToContentRoot}) {
            for (const Ref<GameObject>& child : root->Children()) {
                const auto element = child->GetComponent<Element>();
                const std::string name = child->Name();
                // The name is cut at the first parenthesis, so an instance called "Gold(Clone)" is
                // filed under "Gold", the key ExpectedRanges takes from the template. This assigns
                // and does not add: if one template had two elements, the last would win and the
                // sums would not match.
                shown[name.substr(0, name.find('('))] = {element->MinValue(), element->MaxValue()};
            }
        }
        return shown;
    }

    Ref<ChestInfoUIController> popup;
};

TEST_F(ChestInfo, EveryShippedChestShowsTheRangesOfItsTablesInEachTier) {
    const auto& chests = Assets::Get<VaultmarchConfigRootSO>(VaultmarchConfigRootSO::kAddress)->rewards;
    ASSERT_FALSE(chests.empty());
    // Without a tournament tier of its own, the popup adds the rolls of the player's current one.
    const int tournamentTier = Player().GetWeeklyTournamentManager()->CurrentTier;
    for (const Asset<RewardSO>& definition : chests) {
        const Ptr<LoadedReward> chest = Await(definition->LoadAsync());
        for (int tier = 1; tier < RewardSO::kRollListCount; ++tier) {
            // The ranges are compared straight after the call, with no frame run in between, and
            // each call must clear the elements of the chest before it.
            popup->ShowForChestSlot(ChestInfoUIController::ChestState::StartUnlock, chest, tier, {}, 0, 0, 0);
            EXPECT_EQ(Shown(), ExpectedRanges(*chest, tier, tournamentTier))
                << definition->Name() << " in tier " << tier;
            EXPECT_FALSE(Shown().empty());
        }
    }
    RunSeconds(1.5);
    EXPECT_TRUE(popup->GuaranteedContentSection->IsActiveSelf());
    EXPECT_TRUE(popup->StartUnlockContainer->IsActiveSelf());
}

TEST_F(ChestInfo, APurchaseIsAffordableInItsOwnCurrency) {
    const Ptr<LoadedReward> chest = Load("Chest_Silver");
    const Ptr<LoadedCurrency> gold = Await(Player().GetCurrencyByName("Gold")->LoadAsync());
    const Ptr<LoadedCurrency> gems = Await(Player().GetCurrencyByName("Gems")->LoadAsync());
    // Adding the difference sets the balance exactly, whatever the player started with: 500 gold
    // and 299 gems.
    Wallet::Add(Player().GetRawData(), "Gold", 500 - Wallet::Amount(Player().GetRawData(), "Gold"));
    Wallet::Add(Player().GetRawData(), "Gems", 299 - Wallet::Amount(Player().GetRawData(), "Gems"));
    int confirmed = 0;
    struct Case {
        Ptr<LoadedCurrency> currency;
        int price;
        bool canAfford;
    };
    // The price of 300 gems is one more than the player has, though the gold would cover it, so a
    // check against the wrong currency fails here. A price equal to the balance is affordable. The
    // last case must be an affordable one, because the button pressed below confirms it.
    for (const Case& c : {Case{gold, 400, true}, {gems, 300, false}, {gems, 299, true}}) {
        popup->ShowForPurchase(chest, 1, c.currency, c.price, Unowned([&] { ++confirmed; }), false, 0);
        EXPECT_EQ(popup->CannotAffordScrim[0]->IsActiveSelf(), !c.canAfford)
            << c.currency->name() << " " << c.price;
        EXPECT_EQ(popup->PurchaseCostAmountText->GetText(), Text::FormatNumber(c.price, "n0"));
    }
    RunSeconds(1);
    popup->ConfirmButtons[0]->OnClick.Invoke();
    EXPECT_EQ(confirmed, 1);
    // The mode is cleared by the click itself, while the popup is given a second to disappear.
    EXPECT_EQ(popup->Mode(), ChestInfoUIController::ChestState::None);
    RunSeconds(1);
    EXPECT_FALSE(popup->ParentPopup->IsShown());
}

TEST_F(ChestInfo, ATimedChestCostsGemsByTheMinuteAndOpensWhenItsTimeComes) {
    const Ptr<LoadedReward> chest = Load("Chest_Silver");
    const int gemToMinutes = Player().uiConfig->Costs->gemToMinutes;
    popup->ShowForChestSlot(ChestInfoUIController::ChestState::OpenNow, chest, 1, {}, 2, 0, 0);
    const int unlockMinutes = chest->Config->unlockTimeSeconds / 60;
    // The price rounds up to whole gems: at 10 minutes a gem, 180 minutes cost 18 and 185 cost 19.
    EXPECT_EQ(popup->OpenNowCostAmountText->GetText(),
              std::to_string((unlockMinutes + gemToMinutes - 1) / gemToMinutes));
    EXPECT_TRUE(popup->CarrotObjects[2]->IsActiveSelf());
    EXPECT_FALSE(popup->CarrotObjects[0]->IsActiveSelf());

    // With 90 seconds left the price is still one whole gem. Running 92 seconds passes the
    // collection time, and the popup must then change from Hurry to Open by itself, without being
    // shown again.
    const double collectAt = Player().ServerTimeInSeconds() + 90;
    popup->ShowForChestSlot(ChestInfoUIController::ChestState::Hurry, chest, 1, {}, 0, collectAt, 0);
    RunFrames(1);
    EXPECT_EQ(popup->HurryCostAmountText->GetText(), "1");
    RunSeconds(92);
    EXPECT_EQ(popup->Mode(), ChestInfoUIController::ChestState::Open);
    EXPECT_TRUE(popup->OpenableContainer->IsActiveSelf());
    EXPECT_FALSE(popup->HurryContainer->IsActiveSelf());
}

}  // namespace
}  // namespace vm
