/*
 * Draws one weapon card from the player's state and tells tutorial inspectors which weapon it
 * holds. Initialize stores the config, weapon and click action, then Rebuild reads the rest from
 * PlayerManager, so the card keeps no level or card count of its own. Rebuild may be repeated at
 * will and does nothing until a weapon is given. A locked weapon ends the redraw early; an owned
 * one goes on to its level, stars and marks, and the marks leave three flags for other controllers
 * to read.
 */
#include "game/progression/ui/GearItemUIController.h"

#include "engine/ui/Button.h"
#include "engine/ui/ProgressBar.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/player/PlayerManager.h"
#include "game/progression/WeaponSO.h"
#include "game/progression/ui/StarUIController.h"

namespace vm {

VM_DESCRIBE(GearItemUIController, PCGBehaviour) {
    VM_REQUIRED(gearIcon, progressView, maxProgressView, levelView, maxLevelView);
    VM_FIELDS(DisplayableRewardController, gearBackground, starUIController, upgradeProgress, nameText,
              elementText, levelText, progressValueText, progressMaxValueText, lockedView, equippedView,
              canLevelRoot, canUptierRoot, isNewRoot, button);
}

void GearItemUIController::OnCreate() {
    // The handler reads the member when the click comes, so Initialize can swap the action without
    // touching the button again.
    if (button) button->OnClick.Add({this, [this] { onClick(); }});
}

void GearItemUIController::Initialize(const Asset<UIConfigSO>& config, Ptr<LoadedWeapon> newWeapon,
                                      Action newOnClick) {
    uiConfig = config;
    weapon = std::move(newWeapon);
    onClick = std::move(newOnClick);
    Rebuild();
    // Inspectors also evaluate when they are enabled, which can be before the card has a weapon,
    // so they are asked again here.
    for (const auto& inspector : GetComponentsInChildren<TutorialGearItemInspector>()) inspector->Evaluate();
}

Asset<WeaponSO> GearItemUIController::WeaponConfig() const {
    return weapon ? weapon->Config : nullptr;
}

void GearItemUIController::Rebuild(int rarityOverride) {
    if (!weapon) return;
    // Hiding all five first lets the later steps only switch views on, and nothing of the previous
    // weapon or level stays behind.
    for (const Ref<GameObject>& view : {progressView, maxProgressView, levelView, maxLevelView, lockedView}) {
        ShowIf(view, false);
    }
    ShowIdentity();
    if (!weapon->isOwned()) return ShowLocked();

    const Dict state = PlayerManager::inst->GetWeaponState(weapon->name());
    ShowLevel(state);
    if (starUIController)
        starUIController->SetValue(rarityOverride > 0 ? rarityOverride : state.GetInt("rarity"));
    ShowMarks();
}

void GearItemUIController::ShowIdentity() const {
    if (DisplayableRewardController) DisplayableRewardController->Initialize(weapon);
    gearIcon->SetSprite(weapon->displayIcon());
    ShowText(nameText, weapon->displayTitle());
    ShowIf(equippedView, PlayerManager::inst->GetCurrentEquippedWeapon() == weapon->name());
    if (elementText) {
        elementText->SetText(UIConfigSO::GetElementText(weapon->Config->element));
        elementText->SetColor(uiConfig->ElementColors.at(weapon->Config->element));
    }
}

void GearItemUIController::ShowLocked() const {
    ShowIf(lockedView, true);
    if (gearBackground)
        gearBackground->SetSprite(uiConfig->GearBackgroundSprites.at(RarityBackground::Locked));
}

void GearItemUIController::ShowLevel(const Dict& state) const {
    const int level = state.GetInt("level");
    // A level above the maximum counts as the maximum too.
    const bool isMaxLevel = level >= PlayerManager::inst->GetWeaponLevelMax();
    ShowNumber(levelText, level);
    (isMaxLevel ? maxLevelView : levelView)->SetActive(true);
    (isMaxLevel ? maxProgressView : progressView)->SetActive(true);
    // At the maximum there is no next level to pay for, so the cost lookup and the progress
    // widgets are skipped.
    if (isMaxLevel) return;

    const int cards = state.GetInt("cards");
    const int cardCost = PlayerManager::inst->GetWeaponCardCost(level);
    for (const Ref<ProgressBar>& bar : upgradeProgress) {
        // With 12 cards and a cost of 20 the bar gets 12 of 20; cards beyond the cost are passed
        // on uncapped.
        bar->SetMax(cardCost);
        bar->SetValueInstantly(cards);
    }
    ShowNumber(progressValueText, cards);
    ShowNumber(progressMaxValueText, cardCost);
}

void GearItemUIController::ShowMarks() {
    const PlayerManager& player = *PlayerManager::inst;
    canUptierItem = player.CanUptierWeapon(weapon->Config);
    canLevelItem = player.CanUpgradeWeapon(weapon->Config);
    isNewItem = player.IsWeaponNew(weapon->name());
    ShowIf(canUptierRoot, canUptierItem);
    // Up-tiering hides the level mark, but canLevelItem itself stays true, and the tooltip relies
    // on that raw flag.
    ShowIf(canLevelRoot, canLevelItem && !canUptierItem);
    ShowIf(isNewRoot, isNewItem);
}

VM_DESCRIBE(TutorialGearItemInspector, PCGBehaviour) {
    VM_FIELDS(OnGearMatches, OnGearDoesNotMatch, GearItemUIController, WeaponToMatch);
}

void TutorialGearItemInspector::Evaluate() {
    if (!GearItemUIController || WeaponToMatch.empty()) return;
    // A card without a weapon fires neither event.
    if (const Asset<WeaponSO> weapon = GearItemUIController->WeaponConfig()) {
        (weapon->Name() == WeaponToMatch ? OnGearMatches : OnGearDoesNotMatch).Invoke();
    }
}

}  // namespace vm
