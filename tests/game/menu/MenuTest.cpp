/*
 * Starts the game up to its menu and checks what a player sees there: deep links, popups, the XP
 * bar, wallet slots and reward cells. Tests change the player's data or call a manager, let time
 * run, and then look for text or read a widget. Small widgets are built from inline scene text,
 * whose event entries write words into a label that the test can read. The address and code checks
 * at the end need no running game.
 */
#include "engine/device/Device.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "game/economy/CurrencySO.h"
#include "game/economy/RewardSO.h"
#include "game/economy/ui/CurrencyCounters.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/economy/ui/UIDoobers.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/menu/MenuUIController.h"
#include "game/player/PopupsManager.h"
#include "game/player/ui/PlayerAuthUIController.h"
#include "game/progression/Ladder.h"
#include "game/progression/WeaponSO.h"
#include "support/BootedTest.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

class MenuTest : public PlayerTest {
protected:
    MenuTest() { StartGame(); }
};

// A link acts only from a certain highest tier on: the shop opens at tier 2 but not at 1, and
// events open at 4 but not at 3. Keywords are case-sensitive. When a link holds both, events win
// although the shop is written first, so the order of the checks decides and not the order in the
// link.
TEST_F(MenuTest, ALinkGoesByItsFirstKeywordAndTheHighestTier) {
    std::string shown;
    const Ref<MenuUIController> menu = Scenes::FindComponent<MenuUIController>();
    menu->onShowShop.Add({this, [&] { shown += "shop"; }});
    menu->onShowEvents.Add({this, [&] { shown += "events"; }});
    const std::tuple<int, const char*, const char*> kCases[] = {{1, "vm://pcg-shop", ""},
                                                                {2, "vm://pcg-shop", "shop"},
                                                                {4, "vm://PCG-SHOP", ""},
                                                                {4, "vm://pcg-shop/pcg-events", "events"},
                                                                {3, "vm://pcg-events", ""}};
    for (const auto& [tier, link, expected] : kCases) {
        Player().GetRawData().Set("tierHighest", tier);
        Application::ActivateDeepLink(link);
        // Taking the text out also clears it, so a link that does nothing is compared with an
        // empty string and not with the previous row's word.
        EXPECT_EQ(std::exchange(shown, ""), expected) << link;
    }
    RunSeconds(1);
    // The last link, refused at tier 3, does not fail silently: the player is told when events
    // open.
    EXPECT_TRUE(IsTextShown("Events open once"));
    TakeErrors();
}

TEST_F(MenuTest, AGuestIsAskedForANameAfterTheSecondMatchAndRemindedWhenTheBackendSaysSo) {
    EXPECT_FALSE(IsTextShown("Your name"));
    EditPlayer([](const Dict& player) { Ladder::RecordMatch(*Player().GetGlobalConfig(), player, true, 0); });
    RunSeconds(1);
    EXPECT_TRUE(IsTextShown("Your name"));

    // The nickname is filled in together with the reminder, so the guest no longer lacks a name.
    // The reminder lists "postMatch" and shows when that same location is asked for.
    EditPlayer([](const Dict& player) {
        player.Set("nickname", "Rowan");
        player.Set("popups", List{Dict{{"type", "pcgid_remind"}, {"locations", List{"postMatch"}}}});
    });
    Player().ShowPopups(PopupLocation::PostMatch);
    RunSeconds(1);
    EXPECT_TRUE(IsTextShown("Keep your progress"));
}

TEST_F(MenuTest, TheEndOfContentIsToldWhenTheMenuComesBack) {
    EXPECT_FALSE(IsTextShown("Champion!"));
    // An empty scene is enough for leaving the menu and coming back, with no match to run.
    Assets::Add("scenes/Game", "children: []");
    ApplicationManager::inst->LoadGameScene();
    RunSeconds(0.5);
    // Set while the menu is gone, so the popup can only come from the return. The flag must be
    // cleared again by then, or the message would come back with the next retrieval.
    Player().MarkShowEndOfContentOnNextRetrieve = true;
    bool isBack = false;
    ApplicationManager::inst->LoadMainScene({this, [&] { isBack = true; }});
    ASSERT_TRUE(RunUntil([&] { return isBack; }));
    EXPECT_TRUE(RunUntil([] { return IsTextShown("Champion!"); }, 2));
    EXPECT_FALSE(Player().MarkShowEndOfContentOnNextRetrieve);
}

// The bar waits for the icons to arrive: at one second three are under way and it still reads 0.
// Seven does not divide by three, and equal whole shares of 2 would stop at 6, so the last icon
// has to bring the bar to the exact total.
TEST_F(MenuTest, XpReachesTheBarWithItsIconsAndTheLastOneMakesItExact) {
    const Ref<ProgressBar> bar = Scenes::FindComponent<MenuUIController>()->PlayerXPBar;
    Player().GrantPlayerXp(
        7, [](int xp) { UIDooberController::inst->SpawnUIDoobers(xp, "PlayerXp", Scenes::Find("NavBar")); });
    RunSeconds(1);
    EXPECT_EQ(Scenes::Find("DooberCanvas")->ChildCount(), 3);
    EXPECT_EQ(bar->GetValue(), 0);
    RunSeconds(1);
    EXPECT_EQ(bar->GetValue(), 7);
}

TEST_F(MenuTest, WalletSlotsFollowTheCurrenciesThatTheyAreGiven) {
    const Ref<GameObject> row = Build(R"(
        CurrencyWalletHudController: {currencyHookups: [{root: A, text: A}, {root: B, text: B}]}
        children: [{name: A, Label: }, {name: B, Label: }])");
    const Asset<CurrencySO> gold = Player().GetCurrencyByName("Gold");
    row->GetComponent<CurrencyWalletHudController>()->SetupView({gold});
    // Spends all but 12,500, whatever the player started with. This comes after the setup, so the
    // slot has to follow the change by itself.
    Player().HandlePredictiveCurrencySpend(
        {.currency = gold, .amount = Player().GetCurrencyAmount(gold) - 12'500});
    EXPECT_EQ(row->Find("A")->GetComponent<Label>()->GetText(), "12,500");
    // Two slots but one currency: the slot left over is hidden.
    EXPECT_FALSE(row->Find("B")->IsActiveSelf());
}

TEST_F(MenuTest, ARewardCellHidesASingleChestsCountAndTellsAWeaponsProgress) {
    const Ref<GameObject> object = Build(R"(
        DisplayableRewardUIController:
          QuantityContainer: Count
          ShowWhenProgressEvent: [State.SetText(short)]
          ShowWhenProgressFullEvent: [State.SetText(full)]
          ShowWhenProgressMaxedEvent: [State.SetText(maxed)]
        children: [{name: Count}, {name: State, Label: }])");
    const auto cell = object->GetComponent<DisplayableRewardUIController>();
    // The first reward in the content is a chest, and a count of 1 is hidden for it. The same cell
    // is then given a single unit of gold, whose count must come back.
    cell->Initialize(Player().contentRoot->rewards.front().Share(), 1);
    EXPECT_FALSE(object->Find("Count")->IsActiveSelf());
    cell->Initialize(Player().GetCurrencyByName("Gold").Share(), 1);
    EXPECT_TRUE(object->Find("Count")->IsActiveSelf());

    const Ptr<LoadedWeapon> sword = Await(Player().GetCurrentEquippedWeaponSO()->LoadAsync());
    // The words come from the three progress events above. At the highest level the cell says
    // "maxed" even with 0 cards, so the level is judged before the cards.
    const std::tuple<int, int, const char*> kCases[] = {
        {1, 0, "short"}, {1, 999, "full"}, {Player().GetWeaponLevelMax(), 0, "maxed"}};
    for (const auto& [level, cards, expected] : kCases) {
        // The weapon's state has to be written before the cell is set up again, since that is when
        // the progress is judged.
        Player().GetWeaponState(sword->name()).SetAll({{"level", level}, {"cards", cards}});
        cell->Initialize(sword);
        EXPECT_EQ(object->Find("State")->GetComponent<Label>()->GetText(), expected);
    }
}

// The whole text must match. A leading space, a trailing line break, a display name around the
// address or a second "@" each spoil an address that would otherwise pass. A code is exactly six
// digits and stays text, so the leading zeros of "004711" count.
TEST(AccountScreenTest, TakesOnlyPlainAddressesAndSixDigitCodes) {
    EXPECT_TRUE(PlayerAuthUIController::isValidEmail("rowan+vault@mail.example"));
    for (const char* text : {"", " a@b.example", "Rowan <a@b.example>", "a@", "a@b@c", "a@b.example\n"}) {
        EXPECT_FALSE(PlayerAuthUIController::isValidEmail(text)) << text;
    }
    EXPECT_TRUE(PlayerAuthUIController::isValidCode("004711"));
    for (const char* text : {"12345", "1234567", "12a456"})
        EXPECT_FALSE(PlayerAuthUIController::isValidCode(text)) << text;
}

}  // namespace
}  // namespace vm
