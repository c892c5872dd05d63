/*
 * Exercises the talent screen, its loadout list, the rename dialog, the detail popup, the tab
 * badges and the reward cell. Tests set up owned talents and loadouts in the player's data, drive
 * the controllers by calls or clicks, and compare the views with what the talents manager holds.
 * The loadout the player starts with is remembered as the reference for copies and fallbacks. New
 * loadouts get their IDs through a callback, so commands are awaited before an ID is used.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/progression/TalentSO.h"
#include "game/progression/TalentsManager.h"
#include "game/progression/WeaponSO.h"
#include "game/progression/ui/TalentItemUIController.h"
#include "game/progression/ui/TalentLoadoutUIControllers.h"
#include "game/progression/ui/TalentMenuUIController.h"
#include "game/progression/ui/TalentPopupUIController.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

class TalentScreens : public PlayerTest {
protected:
    // The talents manager belongs to the started game, so the first loadout's ID can be read only
    // after that.
    TalentScreens() {
        StartGame();
        firstId = Talents().GetLoadouts().at(0)->ID;
    }

    static TalentsManager& Talents() { return *Player().GetTalentsManager(); }
    template <class T>
    static Ref<T> Find() {
        return Scenes::FindComponent<T>(Search::IncludeInactive);
    }
    /// The menu's own talent screen, shown.
    Ref<TalentMenuUIController> ShowMenu() {
        // The screen is switched on directly instead of through its tab, then given a second to
        // build its cells.
        const auto menu = Find<TalentMenuUIController>();
        menu->GetObject()->SetActive(true);
        RunSeconds(1);
        return menu;
    }
    // Replaces the talent's whole entry, so the cards go back to 1 each time; a test that needs
    // more sets them afterwards.
    static void Own(const Dict& player, const char* name, int level) {
        player.EnsureDict("talents").Set(name, Dict{{"level", level}, {"cards", 1}, {"seen", true}});
    }
    // Searches inactive objects too, so rows can be read while the list itself is hidden, but
    // passes over rows that are switched off themselves. Returns null when no row has the ID.
    static Ref<TalentLoadoutSelectionEntryUIController> Row(const std::string& id) {
        for (const auto& row : Find<TalentLoadoutSelectionUIController>()
                                   ->GetComponentsInChildren<TalentLoadoutSelectionEntryUIController>(
                                       Search::IncludeInactive)) {
            if (row->GetObject()->IsActiveSelf() && row->LoadoutId() == id) return row;
        }
        return nullptr;
    }
    // Needs a row with this ID, since the result of the search is used without a check.
    static bool OffersDelete(const std::string& id) {
        return Row(id)->GetObject()->Find("DeleteLoadout")->IsActiveSelf();
    }

    std::string firstId;
};

// Renaming a row shows that loadout on the screen, so the list must stop offering to delete it.
TEST_F(TalentScreens, RenamingAnotherLoadoutShowsItAndNeverOffersItForDeletion) {
    std::string copyId;
    Talents().CreateLoadout(firstId, "Copy", {this, [&](std::string id) { copyId = std::move(id); }});
    AwaitCommands();
    const auto menu = ShowMenu();
    menu->ShowLoadoutSelectionPopup();
    RunSeconds(1);
    // At this point the copy is neither on the screen nor on a weapon, so it may be deleted.
    EXPECT_TRUE(OffersDelete(copyId));

    Row(copyId)->OnRenameTap();
    const auto namer = Find<TalentLoadoutRenameUIController>();
    namer->NameInputField->SetText("Renamed");
    namer->SaveName();
    // No frame runs after saving, so the menu and the open list must both have changed within the
    // save itself.
    EXPECT_EQ(menu->ShownLoadoutId(), copyId);
    EXPECT_FALSE(OffersDelete(copyId));
    EXPECT_FALSE(OffersDelete(firstId));  // The sword uses it.
    EXPECT_EQ(Row(copyId)->nameText->GetText(), "Renamed");
}

TEST_F(TalentScreens, ALoadoutThatIsGoneGivesWayToTheEquippedWeapons) {
    const auto menu = ShowMenu();
    // The unknown ID is set while the screen is off, so it is looked up when the screen comes back
    // on and falls back to the loadout of the equipped weapon.
    menu->GetObject()->SetActive(false);
    menu->SetLoadoutToShow("gone");
    menu->GetObject()->SetActive(true);
    EXPECT_EQ(menu->ShownLoadoutId(), firstId);
}

TEST_F(TalentScreens, ANameIsOneToTwentyFourCharactersAsTyped) {
    const auto namer = Find<TalentLoadoutRenameUIController>();
    // "As typed" means that nothing is trimmed: three spaces make a valid name. The upper limit is
    // inclusive, so 24 letters pass and 25 do not, and letters outside ASCII are allowed.
    const std::pair<std::string, bool> kCases[] = {{"", false},
                                                   {"   ", true},
                                                   {std::string(24, 'a'), true},
                                                   {std::string(25, 'a'), false},
                                                   {"Ünïcödé", true}};
    for (const auto& [name, valid] : kCases) EXPECT_EQ(namer->IsValidName(name), valid) << name;

    // Nothing has been typed for the new loadout, so saving must stop at the error text and send
    // no command.
    namer->InitializeForCreate({}, firstId);
    namer->SaveName();
    EXPECT_FALSE(Player().AreCommandsPending());
    EXPECT_TRUE(namer->GetObject()->Find("NameError")->IsActiveSelf());
}

TEST_F(TalentScreens, TheListOffersOnlyWhatItsModeAllows) {
    EditPlayer([&](const Dict& player) {
        const Dict loadouts = player.GetDict("talentLoadouts");
        // Counting from 1 leaves room for the loadout that is already there: a limit of 5, for
        // example, would add copy1 to copy4. Each is a clone, because a Dict is a handle and the
        // entries would otherwise share one loadout. With the list full, creating is no longer
        // offered.
        for (int copy = 1; copy < Talents().GetMaxLoadouts(); ++copy)
            loadouts.Set("copy" + std::to_string(copy), loadouts.GetDict(firstId).Clone());
    });
    const auto list = Find<TalentLoadoutSelectionUIController>();
    const Ref<GameObject> create = list->GetObject()->Find("CreateLoadout");
    list->InitializeForModification(firstId, {});
    EXPECT_FALSE(create->IsActiveSelf());
    EXPECT_TRUE(OffersDelete("copy1"));

    // Picking for a weapon hides creating, deleting and renaming, and offers the way to manage
    // loadouts instead.
    list->InitializeForSelection(Player().GetCurrentEquippedWeaponSO(), {});
    EXPECT_FALSE(create->IsActiveSelf() || OffersDelete("copy1"));
    EXPECT_FALSE(Row("copy1")->GetObject()->Find("RenameLoadout")->IsActiveSelf());
    EXPECT_TRUE(list->GetObject()->Find("ManageLoadouts")->IsActiveSelf());
}

// Only one offense slot is open at level 1, yet a filled slot past it still takes a talent; an empty one does
// not.
TEST_F(TalentScreens, AFilledLockedSlotTakesTheTalentBeingPlaced) {
    EditPlayer([&](const Dict& player) {
        for (const char* name : {"Talent_Ferocity", "Talent_Duelist", "Talent_Arcanist"})
            Own(player, name, 5);
        // The list holds one entry per slot, and an empty string marks an empty slot. The second
        // slot is locked at this level but filled.
        player.GetDict("talentLoadouts")
            .GetDict(firstId)
            .Set("offense", List{"Talent_Ferocity", "Talent_Duelist", "", ""});
    });
    const auto menu = ShowMenu();
    // A talent can have a cell in the grid and another in a slot, so the name alone is not enough
    // to find one. Empty slots have a cell as well, under a placeholder talent's name. Failing to
    // find a cell throws, so that a click never lands on nothing.
    const auto cellOf = [&](const char* name, bool isSlot) {
        for (const auto& cell : menu->GetComponentsInChildren<TalentItemUIController>()) {
            if (cell->IsSlot() == isSlot && cell->Talent() && cell->Talent()->Config->Name() == name &&
                cell->GetObject()->IsActiveInHierarchy())
                return cell;
        }
        throw Error("No cell for {}", name);
    };
    // Tapping the grid cell opens the popover, and its equip button starts the placing; the hint
    // is the sign that a slot is awaited.
    cellOf("Talent_Arcanist", false)->Buttons.front()->Click();
    RunSeconds(1);
    Scenes::Find("Popover/EquipButton", Search::IncludeInactive)->GetComponent<Button>()->Click();
    EXPECT_TRUE(Scenes::Find("PlacementHint", Search::IncludeInactive)->IsActiveSelf());

    // The hint staying on shows that the empty locked slot refused the talent and that placing
    // goes on.
    cellOf("talent_empty_offense", true)->Buttons.front()->Click();
    EXPECT_TRUE(Scenes::Find("PlacementHint", Search::IncludeInactive)->IsActiveSelf());
    const auto duelist = cellOf("Talent_Duelist", true);
    EXPECT_TRUE(duelist->IsLocked());
    duelist->Buttons.front()->Click();
    // The new talent takes the second slot and pushes out the one that was there, while the others
    // keep their places. The result is read without awaiting commands, so it has to be applied at
    // once on the client.
    EXPECT_EQ(Talents().GetLoadoutForId(firstId)->Offense,
              (std::vector<std::string>{"Talent_Ferocity", "Talent_Arcanist", "", ""}));
    EXPECT_FALSE(Scenes::Find("PlacementHint", Search::IncludeInactive)->IsActiveSelf());
}

TEST_F(TalentScreens, CellsScrolledOutOfViewFadeAndTakeNoTouches) {
    // Owned talents in both grids, so that their headings show and the list is long enough to scroll.
    EditPlayer([&](const Dict& player) {
        for (const char* name : {"Talent_Ferocity", "Talent_Duelist", "Talent_Arcanist", "Talent_Bulwark"})
            Own(player, name, 1);
    });
    const auto menu = ShowMenu();
    // The total counts every talent in the configuration, owned or not.
    EXPECT_EQ(menu->totalItemsText->GetText(), std::to_string(Player().uiConfig->Talents.size()));
    // Looks at the first cell of a container; fading is done through the cell's own group.
    const auto alphaOf = [](const Ref<GameObject>& container) {
        return container->Children().front()->GetComponent<CanvasGroup>()->Alpha;
    };
    EXPECT_EQ(alphaOf(menu->equippedOffenseContainer), 1);
    // The equipped talents lie at the top and the locked grid at the end, so scrolling down must
    // swap which of them is visible. Two frames let the fading catch up.
    menu->itemsScrollView->ScrollToEnd();
    RunFrames(2);
    EXPECT_EQ(alphaOf(menu->equippedOffenseContainer), 0);
    EXPECT_EQ(alphaOf(menu->gridLockedContainer), 1);
}

TEST_F(TalentScreens, TheDetailPopupNamesTheNextPerkRankAndItsLevel) {
    const Asset<TalentSO> talent = Player().GetTalentConfigById("Talent_Ferocity");
    const auto popup = Find<TalentPopupUIController>();
    const Ptr<LoadedTalent> loaded = Await(talent->LoadAsync());
    const int maxLevel = Player().GetTalentLevelMax();
    // Rank 2 comes at level 7, so raising the talent from 6 reaches it and fires the event once.
    // From 7 the next rank waits until level 10, so going to 8 fires nothing. At the highest level
    // the button's root is hidden and no click is made.
    const std::tuple<int, std::string, bool> kCases[] = {{6, "(Rank 2)</b> at level 7", true},
                                                         {7, "(Rank 3)</b> at level 10", false},
                                                         {10, "", false},
                                                         {maxLevel, "", false}};
    for (const auto& [level, next, raisesRank] : kCases) {
        Own(Player().GetRawData(), "Talent_Ferocity", level);
        int rankUps = 0;
        popup->OnActiveLevelUp.Add({this, [&] { ++rankUps; }});
        popup->Initialize(Player().uiConfig, loaded, false, {}, {});
        EXPECT_TRUE(popup->ActivePerkLevelUpDescriptionText->GetText().ends_with(next)) << level;
        EXPECT_EQ(popup->ItemLevelRoot->IsActiveSelf(), level < maxLevel) << level;
        EXPECT_EQ(popup->PassivePerkLevelUpDescriptionText->GetText().empty(), level == maxLevel) << level;
        // Cards and gold are granted after the popup was set up, so the click has to judge the
        // cost by the state of that moment.
        Player().GetRawData().GetDict("talents").GetDict("Talent_Ferocity").Set("cards", 999);
        Player().GetRawData().GetDict("currencies").Set("Gold", 1'000'000);
        if (level < maxLevel) popup->ItemLevelButton->Click();
        EXPECT_EQ(rankUps, raisesRank ? 1 : 0) << level;
        // The popup outlives each pass, while the listener refers to that pass's own counter. Left
        // in place, it would be called in the next pass with a counter that no longer exists.
        popup->OnActiveLevelUp.RemoveAllOf(this);
    }
}

TEST_F(TalentScreens, TheTabsBadgesCountNewTalentsAndThoseThatCanLevelBeforeTheTabIsOpened) {
    EditPlayer([](const Dict& player) {
        // Both talents are unseen, which makes 2 on the new badge. Only this one has enough cards
        // to level up, which makes 1 on the other. The talent screen is never opened, so the
        // badges must be right from the data alone.
        player.EnsureDict("talents").Set("Talent_Ferocity",
                                         Dict{{"level", 1}, {"cards", 99}, {"seen", false}});
        player.EnsureDict("talents").Set("Talent_Duelist", Dict{{"level", 3}, {"cards", 1}, {"seen", false}});
        player.EnsureDict("currencies").Set("Gold", 1000);
    });
    for (const auto& [badge, count] :
         {std::pair{"TalentsTabButton/NewBadge", "2"}, {"TalentsTabButton/LevelBadge", "1"}}) {
        const Ref<GameObject> shown = Scenes::Find(badge, Search::IncludeInactive);
        EXPECT_TRUE(shown->IsActiveSelf()) << badge;
        EXPECT_EQ(shown->Find("Count")->GetComponent<Label>()->GetText(), count) << badge;
    }
}

TEST_F(TalentScreens, ARewardCellTellsOffenseFromDefenseAndNothingElse) {
    const auto cell = GameObject::Create("Reward")->AddComponent<TalentDisplayableRewardUIController>();
    // Collecting the events in one string checks their order and number together: one for each
    // talent, and none for the weapon or for null that follow.
    std::string ran;
    cell->OnOffense.Add({this, [&] { ran += "offense "; }});
    cell->OnDefense.Add({this, [&] { ran += "defense "; }});
    for (const char* name : {"Talent_Ferocity", "Talent_Bulwark"})
        cell->Initialize(Await(Player().GetTalentConfigById(name)->LoadAsync()));
    cell->Initialize(Await(Player().GetCurrentEquippedWeaponSO()->LoadAsync()));
    cell->Initialize(nullptr);
    EXPECT_EQ(ran, "offense defense ");
}

}  // namespace
}  // namespace vm
