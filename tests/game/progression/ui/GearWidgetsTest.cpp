/*
 * Checks the smaller gear views against player state: the weapon cell, the tooltip, the
 * equipped-weapon display, the level-up panel, the wildcard popup and the placing of the tooltip's
 * actions. Some widgets are built in code with just the parts a test reads, others are found in
 * the running scene. Most tests change the player's data first, then refresh or open the view, and
 * let time run where loading or animation has to finish.
 */
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/View.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/foundation/ui/ViewUIController.h"
#include "game/match/connection/GameController.h"
#include "game/progression/WeaponSO.h"
#include "game/progression/ui/GearItemUIController.h"
#include "game/progression/ui/GearMenuUIController.h"
#include "game/progression/ui/GearWidgets.h"
#include "support/BootedTest.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

class GearWidgets : public PlayerTest {
protected:
    GearWidgets() { StartGame(); }

    static Asset<WeaponSO> Weapon(std::string_view name) { return Player().GetWeaponConfigById(name); }
    static Ref<Label> NewLabel() { return GameObject::Create("Text")->AddComponent<Label>(); }
};

TEST_F(GearWidgets, ACellShowsProgressTheHighestLevelOrALock) {
    const auto cell = Instantiate(Assets::Get<GearItemUIController>("ui/gear/GearCell"));
    const Dict state = Player().GetWeaponState("Sword_Neutral");
    // The sword starts at level 1, so one card shows as 1 out of the card cost of level 1.
    state.Set("cards", 1);
    cell->Initialize(Player().uiConfig, Await(Weapon("Sword_Neutral")->LoadAsync()));
    EXPECT_TRUE(cell->progressView->IsActiveSelf());
    EXPECT_TRUE(cell->equippedView->IsActiveSelf());
    EXPECT_EQ(cell->progressValueText->GetText(), "1");
    EXPECT_EQ(cell->progressMaxValueText->GetText(), std::to_string(Player().GetWeaponCardCost(1)));

    // The handle still points at the live state, so a rebuild is enough to pick up the new level
    // without initializing the cell again.
    state.Set("level", Player().GetWeaponLevelMax());
    cell->Rebuild();
    EXPECT_TRUE(cell->maxLevelView->IsActiveSelf() && cell->maxProgressView->IsActiveSelf());
    EXPECT_FALSE(cell->progressView->IsActiveSelf() || cell->CanLevelItem());

    // The same cell is reused for a weapon the player does not own. The lock must appear, and the
    // highest-level and equipped marks left from the sword must go.
    cell->Initialize(Player().uiConfig, Await(Weapon("Staff_Holy")->LoadAsync()));
    EXPECT_TRUE(cell->lockedView->IsActiveSelf());
    EXPECT_FALSE(cell->maxLevelView->IsActiveSelf() || cell->equippedView->IsActiveSelf());
}

TEST_F(GearWidgets, TheTooltipClampsALevelOutsideTheWeaponsTable) {
    const auto tooltip = GameObject::Create("Tip")->AddComponent<GearTooltipUIController>();
    // A tooltip made in code has no label assigned, so the one under test is supplied by hand.
    tooltip->DamageText = NewLabel();
    const Asset<WeaponSO> bow = Weapon("Bow_Ice");
    // Level 0 falls below the table and 9999 beyond it; they must read the first and the last row
    // instead of indexing outside.
    for (const auto& [level, row] :
         {std::pair(0, bow->matchLevels.front()), {9999, bow->matchLevels.back()}}) {
        tooltip->UpdateView(Player().uiConfig, bow, level, 1);
        EXPECT_EQ(tooltip->DamageText->GetText(), Text::FormatNumber(row.newDamage, "n0"));
    }
}

TEST_F(GearWidgets, TheWeaponEquippedLastStaysShown) {
    const auto object = GameObject::Create("Equipped");
    const auto widget = object->AddComponent<PlayerWeaponUIController>();
    widget->DisplayableRewardController = object->AddComponent<DisplayableRewardUIController>();
    widget->DisplayableRewardController->TitleText = NewLabel();
    // The second weapon is set with no frame run in between, so the first may still be loading.
    // Whichever load ends last, the title must be that of the bow; the three seconds below let
    // both finish.
    for (const char* name : {"Daggers_Dark", "Bow_Ice"}) {
        Player().GetRawData().Set("currentWeapon", name);
        widget->populateWeapon();
    }
    RunSeconds(3);
    EXPECT_EQ(widget->DisplayableRewardController->TitleText->GetText(), Weapon("Bow_Ice")->displayTitle());
}

TEST_F(GearWidgets, ANewPlayerLevelOpensThePanelWithItsGains) {
    // Granting exactly the missing experience takes a new player from level 1 to 2, which is why
    // the health of level 2 is looked for.
    Player().GrantPlayerXp(Player().GetPlayerXPToNextLevel(), {});
    RunSeconds(2);
    EXPECT_TRUE(IsTextShown("Level up!"));
    EXPECT_TRUE(IsTextShown(Text::FormatNumber(Player().GetPlayerBaseHealthForLevel(2), "n0")));
}

TEST_F(GearWidgets, TheWildcardPopupLeadsToTheShopAndToTheSeasonPass) {
    const auto popup = Scenes::FindComponent<WildcardInfoPopupUIController>(Search::IncludeInactive);
    ASSERT_TRUE(popup);
    int toSeasonPass = 0;
    // The popup only announces the wish to go to the season pass, so the test counts the event;
    // for the shop it checks the tab itself.
    GameController::inst->onGotoBattlePass.Add({this, [&toSeasonPass] { ++toSeasonPass; }});
    const Ref<Popup> window = popup->GetComponent<Popup>();
    window->ShowInstantly();
    popup->ShopButton->Click();
    RunSeconds(1);
    EXPECT_TRUE(
        Scenes::Find("Tabs/Shop", Search::IncludeInactive)->GetComponent<ViewUIController>()->IsShown);
    EXPECT_FALSE(window->IsShown());

    // The shop button closed the window, so it is shown again before the second way out is tried.
    window->ShowInstantly();
    popup->BattlePassButton->Click();
    EXPECT_EQ(toSeasonPass, 1);
    EXPECT_FALSE(window->IsShown());
}

// The actions of a weapon's tooltip stand where they cut into no heading and no other weapon's card.
TEST_F(GearWidgets, TheTooltipsActionsCoverNoHeadingAndNoOtherCard) {
    // All six weapons are owned at level 5 with cards and gold in hand, so their cards stand in
    // the grid with something to offer.
    EditPlayer([](const Dict& player) {
        const Dict weapons = player.EnsureDict("weapons");
        for (const char* name :
             {"Sword_Neutral", "Bow_Ice", "Axe_Fire", "Daggers_Dark", "Glaive_Lightning", "Staff_Holy"})
            weapons.Set(name, Dict{{"level", 5}, {"rarity", 1}, {"cards", 100}, {"seen", true}});
    });
    Player().GetRawData().GetDict("currencies").Set("Gold", 100000);
    Scenes::Find("GearTabButton")->GetComponentInChildren<Button>()->Click();
    RunSeconds(1);
    const auto menu = Scenes::FindComponent<GearMenuUIController>();
    ASSERT_TRUE(menu);
    const auto actions = menu->gearTooltipUIController->actionsPanel;
    std::vector<Ref<GameObject>> headings;
    // Headings are recognized by the end of their object's name. The exact count asserted below
    // keeps a renamed heading from dropping out of the check unnoticed.
    for (const auto& label : menu->gearContentTransform->GetComponentsInChildren<Label>()) {
        if (label->GetObject()->Name().ends_with("Heading")) headings.push_back(label->GetObject());
    }
    const auto cells = menu->gearContentTransform->GetComponentsInChildren<GearItemUIController>();
    ASSERT_GE(cells.size(), 7u);
    ASSERT_EQ(headings.size(), 7u);
    // Compares places on the screen, since the panel and the cards may have different parents.
    // Rectangles meet when their intersection is not empty.
    const auto meets = [](const Ref<GameObject>& object, const Rect& rect) {
        return !RectTransform::Of(object)->ScreenRect().Intersection(rect).IsEmpty();
    };
    for (const auto& cell : cells) {
        // Each card starts from a freshly entered menu and ends with the tooltip forced away, so
        // that one placement does not carry over into the next. The waits let the views settle
        // before anything is measured.
        menu->OnScreenEnter();
        RunSeconds(0.5);
        cell->button->Click();
        RunSeconds(1);
        const std::string name = cell->WeaponConfig()->Name();
        // Without this the overlap checks could pass on a panel that was never opened.
        ASSERT_TRUE(actions->GetObject()->IsActiveInHierarchy()) << name;
        const Rect placed = actions->ScreenRect();
        for (const auto& heading : headings)
            EXPECT_FALSE(meets(heading, placed)) << name << " over " << heading->Name();
        for (const auto& other : cells) {
            // The panel may cover the card it belongs to, so that one is left out.
            if (other != cell)
                EXPECT_FALSE(meets(other->GetObject(), placed)) << name << " over another card";
        }
        menu->gearTooltipUIController->ForceHideView();
    }
}

}  // namespace
}  // namespace vm
