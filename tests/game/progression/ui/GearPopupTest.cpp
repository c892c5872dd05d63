/*
 * Puts the sword into a chosen state and checks what the weapon popup then shows or does. A test
 * writes level, rarity and cards straight into the player's raw state, opens the popup on the
 * loaded sword, and reads its labels, active flags and cell counts. Clicks on the level button
 * come back through a callback into the player's own upgrade, so the popup and the expectations
 * look at the same state. A write alone does not refresh a popup that is already open, so it has
 * to be opened again or told to rebuild.
 */
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/View.h"
#include "game/economy/CostsConfigSO.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/match/ui/PerkIcons.h"
#include "game/progression/TalentsManager.h"
#include "game/progression/WeaponSO.h"
#include "game/progression/ui/GearPopupUIController.h"
#include "game/progression/ui/TalentLoadoutUIControllers.h"
#include "support/BootedTest.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

using Rarity = GearPopupUIController::Rarity;

/// The weapon popup of the menu, on the sword.
class GearPopup : public PlayerTest {
protected:
    // The game has to run before the scene can be searched or the player asked for a weapon. The
    // search takes in inactive objects, because the popup may not be showing yet.
    GearPopup() {
        StartGame();
        popup = Scenes::FindComponents<GearPopupUIController>(Search::IncludeInactive).at(0);
        sword = Await(Player().GetWeaponConfigById("Sword_Neutral")->LoadAsync());
        RunFrames(2);  // The perk-choice tokens load.
    }

    // The state is a handle on the player's own data, so these writes take effect although the
    // local is const. Nothing here redraws the popup; callers open it afterwards or rebuild the
    // part they read.
    void SetSword(int level, int rarity, int cards) const {
        const Dict state = Player().GetWeaponState("Sword_Neutral");
        state.Set("level", level);
        state.Set("rarity", rarity);
        state.Set("cards", cards);
    }
    // The popup gets its weapon and upgrade callback before it is shown. It shows instantly, so a
    // test can read the views on the next line without running frames.
    void Open() {
        popup->Initialize(Player().uiConfig, sword, {this, [this] { Upgrade(); }}, {});
        popup->GetComponent<Popup>()->ShowInstantly();
    }
    void Upgrade() const { Player().UpgradeGear(Player().uiConfig->Costs, sword->Config, {}, {}); }
    void SetGold(int gold) const { Player().GetRawData().GetDict("currencies").Set("Gold", gold); }
    // Counts every child of the rank's container, so perk-choice tokens are included along with
    // perks.
    int CellsIn(Rarity rank) const { return popup->PerksLockedContainers.at(rank).Contents->ChildCount(); }
    bool IsShown(Rarity rank) const { return popup->PerksLockedContainers.at(rank).Root->IsActiveSelf(); }
    std::string DamageShown() const { return popup->DamageText->GetText(); }

    Ref<GearPopupUIController> popup;
    Ptr<LoadedWeapon> sword;
};

TEST_F(GearPopup, PerksSortIntoTheStarRanksThatUnlockThem) {
    // The sword unlocks perks at 3, 6, 10 and 15, and perk choices at 10 and 30.
    const int defaults = static_cast<int>(sword->Config->defaultPerks.size());
    // Ranks span ten levels here: at level 1, Star2 holds the perks of 10 and 15 and the choice of
    // 10, which makes 3, and Star4 holds just the choice of 30. At level 19 all four perks are
    // unlocked and the choice of 10 adds one token. At 30 the second choice is reached too, yet
    // the count stays at defaults + 4 + 1, because both choices share one token.
    const struct {
        int level, rarity;
        std::vector<Rarity> shown, hidden;
        int unlocked, star2, star4;
    } cases[] = {
        {1, 1, {Rarity::Star1, Rarity::Star2, Rarity::Star5}, {}, defaults, 3, 1},
        // A level that ends in 9 hides its own rank, whose perks are all unlocked.
        {19, 2, {Rarity::Star3, Rarity::Star4}, {Rarity::Star1, Rarity::Star2}, defaults + 4 + 1, 0, 1},
        {30, 4, {Rarity::Star4, Rarity::Star5}, {Rarity::Star3}, defaults + 4 + 1, 0, 0},
    };
    for (const auto& each : cases) {
        SetSword(each.level, each.rarity, 0);
        Open();
        for (const Rarity rank : each.shown) EXPECT_TRUE(IsShown(rank)) << each.level;
        for (const Rarity rank : each.hidden) EXPECT_FALSE(IsShown(rank)) << each.level;
        EXPECT_TRUE(IsShown(Rarity::Unlocked));
        EXPECT_EQ(CellsIn(Rarity::Unlocked), each.unlocked) << each.level;
        EXPECT_EQ(CellsIn(Rarity::Star2), each.star2) << each.level;
        EXPECT_EQ(CellsIn(Rarity::Star4), each.star4) << each.level;
    }
    // The tokens are last, and the one at level 30 counts two choices.
    const auto& unlocked = popup->PerksLockedContainers.at(Rarity::Unlocked).Contents;
    // The last child is taken as the token; having no rarity is what tells it from a perk's cell.
    const auto token = unlocked->Child(unlocked->ChildCount() - 1)->GetComponent<PerkIconUIController>();
    EXPECT_EQ(token->Rarity, PerkRarities::None);
}

TEST_F(GearPopup, TooFewCardsAreRefusedWithoutACelebration) {
    SetSword(9, 1, 0);
    SetGold(100000);
    // Gold and material are plentiful, so the missing cards are what stands in the way of the
    // upgrade.
    Player().GetRawData().GetDict("currencies").Set("Material_Uncommon", 100);
    int celebrations = 0;
    popup->OnLevelUp.Add({this, [&celebrations] { ++celebrations; }});
    Open();
    const Ref<Popup> perkUnlocked = popup->PerkUnlockedPopup;

    popup->ItemLevelButton->Click();
    // A rebuild and a full second give a late celebration or perk popup the chance to appear
    // before the checks that neither did.
    popup->Rebuild(false);
    RunSeconds(1);
    EXPECT_EQ(celebrations, 0);
    EXPECT_EQ(sword->displayLevel(), 9);
    EXPECT_EQ(Player().GetCurrencyAmount("Gold"), 100000);
    EXPECT_FALSE(perkUnlocked->IsShown());

    // With the cards the same click levels up, and level 10 unlocks a perk and a star.
    SetSword(9, 1, Player().GetWeaponCardCost(9));
    // The cards were written behind the popup's back, so the button has to work out its cost again
    // before the second click.
    popup->RebuildButtonCost();
    popup->ItemLevelButton->Click();
    EXPECT_EQ(celebrations, 1);
    EXPECT_EQ(sword->displayLevel(), 10);
    // No time has run since the click, so the tier popup may still be opening; either state
    // counts.
    EXPECT_TRUE(popup->GearUpTierPopup->IsShown() || popup->GearUpTierPopup->IsVisible());
}

TEST_F(GearPopup, ALevelBeyondTheWeaponsRowsShowsTheNearestOne) {
    const auto& rows = sword->Config->matchLevels;
    // Rows start at level 1, so level 0 has none and must fall back to the first, while seven
    // levels past the table must fall back to the last.
    for (const auto& [level, row] :
         {std::pair(0, rows.front()), {static_cast<int>(rows.size()) + 7, rows.back()}}) {
        SetSword(level, 5, 0);
        Open();
        EXPECT_EQ(DamageShown(), Text::FormatNumber(row.newDamage, "n0")) << level;
    }
}

TEST_F(GearPopup, TheUpTierViewComparesTheTwoLevels) {
    SetSword(20, 3, 0);
    // The view is given the state after the upgrade and works out the old side itself: level 20 at
    // rarity 3 is compared with level 19 at rarity 2. Since rows count from zero, those levels are
    // rows[19] and rows[18].
    const auto view = popup->GearUpTierController;
    view->Initialize(Player().uiConfig, sword);
    const auto& rows = sword->Config->matchLevels;
    EXPECT_EQ(view->OldItemLevelText->GetText(), "19");
    EXPECT_EQ(view->ItemLevelText->GetText(), "20");
    EXPECT_EQ(view->DeltaDamageText->GetText(),
              Text::FormatNumber(rows[19].newDamage - rows[18].newDamage, "n0"));
    EXPECT_EQ(view->ItemTierText->GetText(), UIConfigSO::GetRarityText(3));
    EXPECT_EQ(view->OldItemTierText->GetText(), UIConfigSO::GetRarityText(2));
}

TEST_F(GearPopup, ALoadoutPickedFromThePopupGoesOnTheWeapon) {
    TalentsManager& talents = *Player().GetTalentsManager();
    // The new loadout's ID arrives through the callback, so it can be compared only after the
    // commands have been awaited.
    std::string copyId;
    talents.CreateLoadout(talents.GetLoadouts().at(0)->ID, "Copy",
                          {this, [&copyId](std::string id) { copyId = std::move(id); }});
    AwaitCommands();
    Open();
    popup->ShowLoadoutSelectionPopup();
    RunSeconds(1);
    const auto list = Scenes::FindComponent<TalentLoadoutSelectionUIController>(Search::IncludeInactive);
    ASSERT_TRUE(list->GetComponent<Popup>()->IsShown());
    for (const auto& row : list->GetComponentsInChildren<TalentLoadoutSelectionEntryUIController>()) {
        if (row->LoadoutId() == copyId) row->OnItemTapped();
    }
    // Picking a row also closes the list, and the closing needs time to finish before the last
    // check.
    RunSeconds(1);
    EXPECT_EQ(sword->Config->currentLoadoutId(), copyId);
    EXPECT_EQ(popup->currentLoadoutNameText->GetText(), "Copy");
    EXPECT_FALSE(list->GetComponent<Popup>()->IsShown());
}

TEST_F(GearPopup, AStatThatTheNextLevelLeavesAloneShowsNoRise) {
    SetGold(100000);
    const auto& rows = sword->Config->matchLevels;
    for (const int level : {1, 2}) {
        // Exactly the cards the level costs, along with ample gold.
        SetSword(level, 1, Player().GetWeaponCardCost(level));
        Open();
        // With rows counted from zero, rows[level] is the next level's row and rows[level - 1] the
        // current one. Level 1 gives an armor gain of 0 and hides the arrow; level 2 gives 1 and
        // shows "+1".
        const int armorGain = rows[level].newArmor - rows[level - 1].newArmor;
        EXPECT_EQ(popup->ArmorUpgradeAmountObj->IsActiveSelf(), armorGain > 0) << level;
        EXPECT_EQ(popup->ArmorUpgradeBackgroundObj->IsActiveSelf(), armorGain > 0) << level;
        EXPECT_TRUE(popup->DamageUpgradeAmountObj->IsActiveSelf()) << level;
        EXPECT_EQ(popup->DamageUpgradeAmountText->GetText(),
                  "+" + Text::FormatNumber(rows[level].newDamage - rows[level - 1].newDamage, "n0"));
        if (armorGain > 0) EXPECT_EQ(popup->ArmorUpgradeAmountText->GetText(), "+1") << level;
    }
    // These two pin the weapon data itself: the loop covers both the hidden and the shown case
    // only as long as armor stays level once and then rises.
    EXPECT_EQ(rows[1].newArmor, rows[0].newArmor) << "the sword's armor stays at its second level";
    EXPECT_EQ(rows[2].newArmor, rows[1].newArmor + 1) << "and rises by one at its third";
}

}  // namespace
}  // namespace vm
