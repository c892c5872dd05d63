/*
 * Drives the shop's cells and popups in a started game and compares what they show with the
 * player's purse and the backend's store. Slot documents are shared: a test edits a slot through
 * its own handle and the cell sees the change at its next Rebuild. A purchase shows at once on the
 * client, so the tests check the prediction first, then call AwaitCommands and check what the
 * backend stored. Tests that need a given purse set it with EditPlayer before they look up
 * controllers or slots.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/economy/CurrencySO.h"
#include "game/economy/ShopManager.h"
#include "game/economy/ui/ShopItemUIController.h"
#include "game/economy/ui/ShopMenuUIController.h"
#include "game/economy/ui/ShopPopups.h"
#include "game/foundation/EventManager.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

// Indexes into the shop document's "sections" list. They must follow the order of the sections
// there.
constexpr int kDailyOffers = 1, kGemPackages = 4;

class ShopUI : public PlayerTest {
protected:
    ShopUI() { StartGame(); }

    // Builds a cell from the prefab at the address and places it as slot 0 of the daily section.
    // It returns only when the reward is loaded and, unless the slot is free, the cost too, so a
    // test can read texts and icons straight away. A slot whose item doesn't exist can't use this
    // helper, since its reward would never load.
    template <class Cell>
    Ref<Cell> NewCell(const std::string& address, const Dict& slot,
                      const Ref<ShopMenuUIController>& shop = {}) {
        const Ref<Cell> cell = Instantiate(Assets::Get<Cell>(address));
        cell->Initialize(shop, slot, kDailyOffers, 0);
        RunUntil([&] { return cell->LoadedReward() && (cell->IsFree() || cell->LoadedCost()); });
        return cell;
    }

    // The callback writes to a local that is returned on the next line, so this relies on
    // GetShopData calling back before it returns. The slots reached from the result are the ones
    // the shop itself works on, not copies.
    static Dict Shop() {
        Dict document;
        Player().GetShopManager()->GetShopData(Unowned([&](const Dict& shop) { document = shop; }));
        return document;
    }
    Dict StoredSlot(int section, int slot) {
        return StoredShop()["document"]["sections"][section]["slots"][slot].AsDict();
    }
    Dict StoredShop();
    static int Held(std::string_view currency) {
        return Player().GetCurrencyByName(currency)->progressCurrent();
    }
};

// Reads the backend's own record for this player. The clone lets the result be used after the
// transaction has ended, and later purchases don't change it.
Dict ShopUI::StoredShop() {
    Dict record;
    backend.Transact([&](Store& db) { record = db.Ensure("shops", Player().GetUID()).Clone(); });
    return record;
}

TEST_F(ShopUI, ALimitedOfferTakesEachPriceInItsOwnCurrencyThenSellsOut) {
    EditPlayer([](const Dict& player) { player.GetDict("currencies").Set("Gold", 100); });
    // The number already purchased picks the entry of "costs". With purchased at 1 the price is
    // entry 1, 50 Gems; at 2 it is entry 2, 1500 Gold; at 3 the list is used up and the offer is
    // sold out.
    const Dict slot{{"type", "WeaponSO"},
                    {"name", "Sword_Neutral"},
                    {"quantity", 5},
                    {"limited", true},
                    {"purchased", 1},
                    {"costs", List{Dict{{"isFree", true}}, Dict{{"currency", "Gems"}, {"amount", 50}},
                                   Dict{{"currency", "Gold"}, {"amount", 1500}}}}};
    const auto cell = NewCell<ShopItemRotatingUIController>("ui/shop/RotatingCell", slot);
    EXPECT_EQ(cell->CostCurrency()->Name(), "Gems");
    EXPECT_EQ(cell->CostText->GetText(), "50");

    slot.Set("purchased", 2);
    cell->Rebuild();
    // The Gems cost is still loaded from before, so waiting for just any cost could end too early.
    // The wait is for the Gold asset by name.
    RunUntil([&] { return cell->LoadedCost() && cell->LoadedCost()->name() == "Gold"; });
    EXPECT_EQ(cell->CostText->GetText(), "1,500");
    EXPECT_EQ(cell->CostImage->Sprite, cell->LoadedCost()->displayIcon());
    EXPECT_FALSE(cell->Button->IsInteractable());  // 100 gold is not enough.

    // Changing the raw data tells nobody. The event that follows is what makes the cell compare
    // its price of 1500 with the new 2000 and enable the button.
    Player().GetRawData().GetDict("currencies").Set("Gold", 2000);  // As a grant predicts it.
    EventManager::TriggerEvent("CurrenciesUpdated");
    EXPECT_TRUE(cell->Button->IsInteractable());

    // The slot's count goes from 2 to 3 within this call, with no wait for the backend.
    cell->OnPurchase(false);
    EXPECT_EQ(slot.GetInt("purchased"), 3);
    EXPECT_TRUE(cell->IsSoldOut());
    EXPECT_FALSE(cell->Button->IsInteractable());
}

TEST_F(ShopUI, AFreeOfferIsCollectedOnceAndTheCellShowsItSoldOut) {
    // This cell gets the real shop controller, because the click has to go the whole way through
    // the shop to the backend.
    const auto shop = Scenes::FindComponent<ShopMenuUIController>(Search::IncludeInactive);
    const Dict slot = Shop()["sections"][kDailyOffers]["slots"][0].AsDict();
    const auto cell = NewCell<ShopItemRotatingUIController>("ui/shop/RotatingCell", slot, shop);
    ASSERT_TRUE(cell->IsFree());
    // Taken before the click, since the client's purse may change as soon as the offer is
    // collected.
    const int gold = Held("Gold");

    cell->Button->Click();
    // These checks come before AwaitCommands on purpose: the count, the sold out state and the
    // shop's free item flag must change without the backend's answer.
    EXPECT_EQ(slot.GetInt("purchased"), 1);
    EXPECT_TRUE(cell->IsSoldOut());
    EXPECT_FALSE(Player().GetShopManager()->HasFreeShowItem());
    AwaitCommands();
    EXPECT_EQ(StoredSlot(kDailyOffers, 0).GetInt("purchased"), 1);
    EXPECT_EQ(Held("Gold"), gold + slot.GetInt("quantity"));
}

TEST_F(ShopUI, ACellWithoutAnItemStaysUndrawn) {
    const Ref<ShopItemStaticUIController> cell =
        Instantiate(Assets::Get<ShopItemStaticUIController>("ui/shop/PackageCell"));
    // The slot is free, so no cost has to load and the unknown weapon is the only thing that keeps
    // the cell from being drawn.
    cell->Initialize(
        {}, Dict{{"type", "WeaponSO"}, {"name", "Nope"}, {"quantity", 1}, {"cost", Dict{{"isFree", true}}}},
        0, 0);
    EXPECT_THAT(TakeErrors(), testing::ElementsAre("Cannot find weapon with name Nope"));
    // The frames give a late load the chance to draw something. The Rebuild after them must also
    // cope with a cell that has no reward, and leave the title empty.
    RunFrames(3);
    cell->Rebuild();
    EXPECT_FALSE(cell->RewardConfig());
    EXPECT_EQ(cell->TitleText->GetText(), "");
}

TEST_F(ShopUI, TheShortfallOfferIsPaidAtTheSlotsPriceAtOnceFreeAsFreeAndNotWhenSoldOut) {
    EditPlayer(
        [](const Dict& player) { player.GetDict("currencies").SetAll({{"Gems", 10}, {"Gold", 10000}}); });
    const auto popup = NotEnoughCurrencyPopupUIController::inst;
    const Asset<CurrencySO> gems = Player().GetCurrencyByName("Gems");
    const Dict purse = Shop()["sections"][kGemPackages]["slots"][1].AsDict();

    // 30 missing: the purse of 100 is the first package that covers it. Its price has not loaded yet.
    popup->ShowWithData(gems, 40, [] {}, [] {});
    // The cell has no amount yet, so the purchase must take the price from the slot. Gold falls
    // from 10000 to 1000, which is the slot's price of 9000; paying the cell's amount would have
    // cost nothing.
    EXPECT_EQ(popup->ShopItemStaticUIController->CostAmount(), 0);
    popup->PrimaryButton->Click();
    EXPECT_EQ(Held("Gold"), 1000);
    AwaitCommands();
    EXPECT_EQ(Held("Gems"), 110);

    // The purse is now free. With 110 Gems held and 200 asked for, 90 are missing, so the package
    // of 100 is chosen again and Gold must stay at 1000.
    purse.Set("cost", Dict{{"isFree", true}});
    popup->ShowWithData(gems, 200, [] {}, [] {});
    popup->PrimaryButton->Click();
    EXPECT_EQ(Held("Gold"), 1000);
    EXPECT_EQ(purse.GetInt("purchased"), 1);

    // A limited slot with one cost and one purchase has no entry left to pay with. The click must
    // end in a warning and leave the count at 1.
    purse.SetAll({{"limited", true}, {"costs", List{Dict{{"isFree", true}}}}});
    popup->ShowWithData(gems, 300, [] {}, [] {});
    popup->PrimaryButton->Click();
    EXPECT_THAT(TakeWarnings(), testing::Contains(testing::HasSubstr("sold out")));
    EXPECT_EQ(purse.GetInt("purchased"), 1);
}

TEST_F(ShopUI, TheCountdownShowsHoursAndMinutesOfTheDay) {
    // Parts that are zero are left out: 3630 seconds is one hour and no full minute, so "1H".
    // Whole days are dropped, so 25 hours and 5 minutes gives "1H 5M". Less than a minute gives
    // "Soon".
    const std::pair<double, const char*> cases[] = {
        {3630, "1H"}, {59, "Soon"}, {25 * 3600 + 5 * 60, "1H 5M"}, {125, "2M"}, {0, "Soon"}};
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(ShopMenuUIController::spanToTimeString(seconds), text);
}

TEST_F(ShopUI, TheExchangeKeepsItsRarityAndQuantityInBoundsAndTakesTenForEach) {
    EditPlayer([](const Dict& player) { player.GetDict("currencies").Set("Material_Uncommon", 35); });
    const auto popup = Scenes::FindComponent<MaterialPurchasePopupUIController>(Search::IncludeInactive);
    std::vector<Asset<CurrencySO>> materials;
    for (const char* name : {"Material_Uncommon", "Material_Rare", "Material_Epic", "Material_Legendary"}) {
        materials.push_back(Player().GetCurrencyByName(name));
    }
    popup->Show(materials);
    // Five taps are more than the list is long, so the index must stop at 3, the last material.
    for (int tap = 0; tap < 5; ++tap) popup->HandleRarityIncrease();
    EXPECT_EQ(popup->RarityNdx(), 3);
    // A quantity raised at one rarity must not carry over: after the rarity changes it is back at
    // 1. The lowest index is 1 and not 0, because each material is paid for with the one before
    // it.
    popup->HandleQuantityIncrease();
    for (int tap = 0; tap < 5; ++tap) popup->HandleRarityDecrease();
    EXPECT_EQ(popup->RarityNdx(), 1);
    EXPECT_EQ(popup->PurchaseQuantity(), 1);
    EXPECT_TRUE(popup->DecreaseQuantityScrimContainer->IsActiveSelf());
    // The limit of 100 doesn't depend on the purse: 35 Uncommon pay for only 3 Rare, yet the
    // quantity can still be raised to 100.
    for (int tap = 0; tap < 150; ++tap) popup->HandleQuantityIncrease();
    EXPECT_EQ(popup->PurchaseQuantity(), 100);
    EXPECT_TRUE(popup->IncreaseQuantityScrimContainer->IsActiveSelf());

    // 100 less 97 leaves 3. Three Rare at ten Uncommon each cost 30, so 5 of the 35 remain.
    for (int tap = 0; tap < 97; ++tap) popup->HandleQuantityDecrease();
    popup->HandlePurchaseTap();
    EXPECT_EQ(Held("Material_Uncommon"), 5);
    EXPECT_EQ(Held("Material_Rare"), 3);
    AwaitCommands();
    // The client worked out its amounts before the backend answered. Comparing the whole purse
    // also catches a currency that only one side changed.
    EXPECT_EQ(Player().GetRawData()["currencies"], StoredPlayer(Player().GetUID())["currencies"]);
}

}  // namespace
}  // namespace vm
