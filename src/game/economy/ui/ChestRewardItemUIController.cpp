/*
 * Fills one reward line from either of two sources: a step of the chest opening, whose values are
 * ready in the struct, or a displayable reward, which is asked for each value. Both paths write to
 * the same widgets and share one rule for the rarity background. The controller keeps no copy of
 * what it showed, so a refresh needs the source passed in again.
 */
#include "game/economy/ui/ChestRewardItemUIController.h"

#include "engine/render/Sprite.h"
#include "game/economy/RewardContracts.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/ui/TooltipUIController.h"
#include "game/foundation/ui/Widgets.h"
#include "game/player/PlayerManager.h"
#include "game/progression/WeaponSO.h"
#include "game/progression/ui/GearDetailsPreviewUIController.h"

namespace vm {

using LootType = ChestOpenSequenceUIController::LootType;

VM_DESCRIBE(ChestRewardItemUIController, PCGBehaviour) {
    VM_FIELDS(CountText, CountContainer, ItemTitleText, ItemTypeText, ItemDescriptionText, RarityBackground,
              ItemIcon, IconBackgroundLayer, LevelText, ImageQuantityUIController, Tooltip,
              GearDetailsUIController, OverageCountText, OverageGoldValueText, ExpiresInText);
}

void ChestRewardItemUIController::UpdateView(const ChestOpenSequenceUIController::LootStep& step) {
    // The loot type gates the cast, so other kinds of loot leave the details panel untouched.
    if (step.lootType == LootType::Weapon && GearDetailsUIController)
        GearDetailsUIController->Initialize(step.lootItem.As<const LoadedWeapon>());
    ShowNumber(OverageCountText, step.overageCount);
    ShowNumber(OverageGoldValueText, step.overageGold);
    // Time-limited loot hides its count box: a count of 5 shows for ordinary loot but not for a
    // limited item, although the label below is still written.
    ShowIf(CountContainer, step.count > 0 && !step.isTimeLimited);
    ShowNumber(CountText, step.count);
    ShowText(ItemTitleText, step.name);
    ShowText(ItemTypeText, step.type);
    ShowText(ItemDescriptionText, step.description);
    ShowRarity(step.lootType == LootType::Weapon, step.rarity);
    ShowSprite(ItemIcon, step.rewardIcon);
    ShowSprite(IconBackgroundLayer, step.rewardIconBackgroundLayer);
    ShowNumber(LevelText, step.level);
    if (ImageQuantityUIController) ImageQuantityUIController->UpdateView(step.icon, step.total);
    if (Tooltip) Tooltip->UpdateView(step.lootItem);
    if (step.isTimeLimited && !step.isExpired) ShowText(ExpiresInText, step.expiresIn);
}

// The reward must not be null, because it is dereferenced without a check. The cast to a loaded
// weapon may come back null, and then the details panel is skipped.
void ChestRewardItemUIController::UpdateView(const Ptr<const IDisplayableReward>& reward, int count) {
    const Ptr<const LoadedWeapon> weapon = reward.As<const LoadedWeapon>();
    if (weapon && GearDetailsUIController) GearDetailsUIController->Initialize(weapon);
    ShowIf(CountContainer, count > 0);
    ShowNumber(CountText, count);
    ShowText(ItemTitleText, reward->displayTitle());
    ShowText(ItemTypeText, reward->displayType());
    ShowText(ItemDescriptionText, reward->displayDescription());
    // This asks the definition, not the cast above, so a weapon reward that is not a LoadedWeapon
    // still gets the weapon background.
    ShowRarity(static_cast<bool>(reward->awardable().As<WeaponSO>()), reward->displayRarity());
    ShowSprite(ItemIcon, reward->displayIconReward());
    ShowSprite(IconBackgroundLayer, reward->displayIconBackgroundReward());
    ShowNumber(LevelText, reward->displayLevel());
    if (ImageQuantityUIController)
        ImageQuantityUIController->UpdateView(reward->displayIcon(), reward->progressCurrent());
    if (Tooltip) Tooltip->UpdateView(reward);
}

// The weapon test comes first, so a weapon's rarity is never looked at. Otherwise -1 gives the
// currency sprite and 2 is looked up in the gear table, where a missing entry keeps the present
// sprite.
void ChestRewardItemUIController::ShowRarity(bool isWeapon, int rarity) {
    if (!RarityBackground) return;
    const UIConfigSO& config = *PlayerManager::inst->GetUIConfig();
    if (isWeapon) return ShowSprite(RarityBackground, config.WeaponBackgroundSprite);
    if (rarity < 0) return ShowSprite(RarityBackground, config.CurrencyBackgroundSprite);
    // The qualifier is needed: inside this class the plain name means the image widget, not the
    // rarity enum.
    const auto found = config.GearBackgroundSprites.find(static_cast<vm::RarityBackground>(rarity));
    if (found != config.GearBackgroundSprites.end()) ShowSprite(RarityBackground, found->second);
}

}  // namespace vm
