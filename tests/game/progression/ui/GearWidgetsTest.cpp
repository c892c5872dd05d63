#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/View.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/foundation/ui/ViewUIController.h"
#include "game/match/connection/GameController.h"
#include "game/progression/WeaponSO.h"
#include "game/progression/ui/GearItemUIController.h"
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
    state.Set("cards", 1);
    cell->Initialize(Player().uiConfig, Await(Weapon("Sword_Neutral")->LoadAsync()));
    EXPECT_TRUE(cell->progressView->IsActiveSelf());
    EXPECT_TRUE(cell->equippedView->IsActiveSelf());
    EXPECT_EQ(cell->progressValueText->GetText(), "1");
    EXPECT_EQ(cell->progressMaxValueText->GetText(), std::to_string(Player().GetWeaponCardCost(1)));

    state.Set("level", Player().GetWeaponLevelMax());
    cell->Rebuild();
    EXPECT_TRUE(cell->maxLevelView->IsActiveSelf() && cell->maxProgressView->IsActiveSelf());
    EXPECT_FALSE(cell->progressView->IsActiveSelf() || cell->CanLevelItem());

    cell->Initialize(Player().uiConfig, Await(Weapon("Staff_Holy")->LoadAsync()));
    EXPECT_TRUE(cell->lockedView->IsActiveSelf());
    EXPECT_FALSE(cell->maxLevelView->IsActiveSelf() || cell->equippedView->IsActiveSelf());
}

TEST_F(GearWidgets, TheTooltipClampsALevelOutsideTheWeaponsTable) {
    const auto tooltip = GameObject::Create("Tip")->AddComponent<GearTooltipUIController>();
    tooltip->DamageText = NewLabel();
    const Asset<WeaponSO> bow = Weapon("Bow_Ice");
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
    for (const char* name : {"Daggers_Dark", "Bow_Ice"}) {
        Player().GetRawData().Set("currentWeapon", name);
        widget->populateWeapon();
    }
    RunSeconds(3);
    EXPECT_EQ(widget->DisplayableRewardController->TitleText->GetText(), Weapon("Bow_Ice")->displayTitle());
}

TEST_F(GearWidgets, ANewPlayerLevelOpensThePanelWithItsGains) {
    Player().GrantPlayerXp(Player().GetPlayerXPToNextLevel(), {});
    RunSeconds(2);
    EXPECT_TRUE(IsTextShown("Level up!"));
    EXPECT_TRUE(IsTextShown(Text::FormatNumber(Player().GetPlayerBaseHealthForLevel(2), "n0")));
}

TEST_F(GearWidgets, TheWildcardPopupLeadsToTheShopAndToTheSeasonPass) {
    const auto popup = Scenes::FindComponent<WildcardInfoPopupUIController>(Search::IncludeInactive);
    ASSERT_TRUE(popup);
    int toSeasonPass = 0;
    GameController::inst->onGotoBattlePass.Add({this, [&toSeasonPass] { ++toSeasonPass; }});
    const Ref<Popup> window = popup->GetComponent<Popup>();
    window->ShowInstantly();
    popup->ShopButton->Click();
    RunSeconds(1);
    EXPECT_TRUE(
        Scenes::Find("Tabs/Shop", Search::IncludeInactive)->GetComponent<ViewUIController>()->IsShown);
    EXPECT_FALSE(window->IsShown());

    window->ShowInstantly();
    popup->BattlePassButton->Click();
    EXPECT_EQ(toSeasonPass, 1);
    EXPECT_FALSE(window->IsShown());
}

}  // namespace
}  // namespace vm
