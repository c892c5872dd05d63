/*
 * Draws an item into a cell in layers. The base controller sets texts and pictures or their
 * defaults, the reward controller adds quantity, rarity, level and progress on top, and the button
 * controller wraps either one to make it selectable. Initialize is virtual, so a button that holds
 * only the base type still gets the full drawing of a reward cell. An item that is null or is not
 * a reward takes a separate path with neutral values.
 */
#include "game/economy/ui/DisplayableUIController.h"

#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProgressBar.h"
#include "game/economy/RewardSO.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/ui/TooltipUIController.h"
#include "game/player/PlayerManager.h"
#include "game/progression/CosmeticSO.h"
#include "game/progression/WeaponSO.h"
#include "game/progression/ui/StarUIController.h"

namespace vm {
namespace {

/// The definition behind an item, loaded or not, if it is a T.
template <class T>
Asset<T> DefinitionOf(const IDisplayableItem* item) {
    // The cast yields null for a null item as well as for one that is not a reward, so callers
    // need not check first.
    const auto* reward = dynamic_cast<const IDisplayableReward*>(item);
    return reward ? reward->awardable().As<T>() : nullptr;
}

/// A rarity that the table lacks leaves the image as it is.
void ShowByRarity(const Ref<Image>& image, const UIConfigSO::SpritesByRarity& sprites, int rarity) {
    const auto found = sprites.find(static_cast<RarityBackground>(rarity));
    if (found != sprites.end()) ShowSprite(image, found->second);
}

}  // namespace

VM_DESCRIBE(DisplayableUIController, PCGBehaviour) {
    VM_FIELDS(TitleText, TypeText, DescriptionText, Icon, IconReward, Icons, IconRewards, IconBackgroundLayer,
              IconBackgroundLayerReward, DefaultIcon, DefaultIconBackgroundLayer, DefaultText);
}

// A null item is valid and shows the default text and pictures, with type and description blank.
// The item is stored first, which keeps it alive while its sprites are in use.
void DisplayableUIController::Initialize(const Item& item) {
    shownItem = item;
    ShowText(TitleText, item ? item->displayTitle() : DefaultText.Translate());
    ShowText(TypeText, item ? item->displayType() : "");
    ShowText(DescriptionText, item ? item->displayDescription() : "");

    const Asset<Sprite> icon = item ? item->displayIcon() : DefaultIcon;
    ShowSprite(Icon, icon);
    for (const Ref<Image>& image : Icons) ShowSprite(image, icon);
    const Asset<Sprite> rewardIcon = item ? item->displayIconReward() : DefaultIcon;
    ShowSprite(IconReward, rewardIcon);
    for (const Ref<Image>& image : IconRewards) ShowSprite(image, rewardIcon);
    ShowSprite(IconBackgroundLayer, item ? item->displayIconBackground() : DefaultIconBackgroundLayer);
    ShowSprite(IconBackgroundLayerReward,
               item ? item->displayIconBackgroundReward() : DefaultIconBackgroundLayer);
}

VM_DESCRIBE(DisplayableRewardUIController, DisplayableUIController) {
    VM_FIELDS(QuantityText, QuantityContainer, Tooltip, StarContainer, StarController, RarityText,
              RarityBackground, RarityHeaderBackground, ShopRarityBackground, LevelView, LevelText,
              MaxLevelView, ShowWhenProgressEvent, ShowWhenProgressFullEvent, ShowWhenProgressMaxedEvent,
              ProgressProgressBar, ProgressValueText, ProgressMaxValueText);
}

// Chests and cosmetics usually come one at a time, so their quantity shows only from 2 upwards;
// other items show it even at 1. A chest's positive override wins over both rules: with an
// override of 50 and a quantity of 1, the box shows 50.
void DisplayableRewardUIController::Initialize(const Item& item, int quantity) {
    const Asset<RewardSO> chest = DefinitionOf<RewardSO>(item.Get());
    const bool isOverridden = chest && chest->displayQuantityOverride > 0;
    const bool comesSingly = chest || DefinitionOf<CosmeticSO>(item.Get());
    ShowIf(QuantityContainer, isOverridden || !comesSingly || quantity >= 2);
    ShowNumber(QuantityText, isOverridden ? chest->displayQuantityOverride : quantity);
    // The one-argument overload does not touch the quantity widgets, so what was set above stays.
    Initialize(item);
}

void DisplayableRewardUIController::Initialize(const Item& item) {
    // The base part runs for every item, since texts and pictures have their own defaults; only
    // the rest depends on the item being a reward.
    DisplayableUIController::Initialize(item);
    const Ptr<const IDisplayableReward> reward = item.As<const IDisplayableReward>();
    if (reward) {
        ShowRarity(*reward);
        ShowBackgrounds(*reward);
        ShowLevel(*reward);
    } else {
        ShowNoReward();
    }
    // The pointer is null here when the item is not a reward, so the tooltip is updated on both
    // paths.
    if (Tooltip) Tooltip->UpdateView(reward);
}

void DisplayableRewardUIController::ShowRarity(const IDisplayableReward& reward) {
    ShowIf(StarContainer, reward.displayRarityAsStars());
    if (StarController) StarController->SetValue(reward.displayRarity());
    // This return ends the method, so anything that does not need the label belongs above it.
    if (!RarityText) return;
    RarityText->SetText(UIConfigSO::GetRarityText(reward.displayRarity()));
    RarityText->SetColor(PlayerManager::inst->uiConfig->GetRarityColor(reward.displayRarity()));
}

// Later writes win, so the order runs from general to specific: the rarity tables, then the weapon
// or currency sprite, then a chest's own shop art. Moving the tables down would let a rarity
// sprite replace the weapon's.
void DisplayableRewardUIController::ShowBackgrounds(const IDisplayableReward& reward) {
    const UIConfigSO& config = *PlayerManager::inst->uiConfig;
    const int rarity = reward.displayRarity();
    ShowByRarity(RarityBackground, config.GearBackgroundSprites, rarity);
    ShowByRarity(RarityHeaderBackground, config.GearHeaderBackgroundSprites, rarity);
    ShowByRarity(ShopRarityBackground, config.GearShopBackgroundSprites, rarity);

    // Tested before the negative rarity, so a weapon never gets the currency background.
    if (DefinitionOf<WeaponSO>(&reward)) {
        ShowSprite(RarityBackground, config.WeaponBackgroundSprite);
        ShowSprite(ShopRarityBackground, config.WeaponShopBackgroundSprite);
    } else if (rarity < 0) {
        ShowSprite(RarityBackground, config.CurrencyBackgroundSprite);
    }
    const Asset<RewardSO> chest = DefinitionOf<RewardSO>(&reward);
    if (chest && chest->shopBackground()) ShowSprite(ShopRarityBackground, chest->shopBackground());
}

// Level 10 of 10 counts as maxed and swaps the two level views. Below the maximum, 3 of 5 raises
// the progress event and 5 of 5 the full one.
void DisplayableRewardUIController::ShowLevel(const IDisplayableReward& reward) {
    const bool isMaxed = reward.displayLevel() >= reward.displayLevelMax();
    ShowIf(MaxLevelView, isMaxed);
    ShowIf(LevelView, !isMaxed);
    ShowNumber(LevelText, reward.displayLevel());
    // A negative need raises no event here. Level 0 of 0 is maxed too, but the branch below wants
    // a level above 0, so it raises none either.
    if (!isMaxed && reward.progressToNext() >= 0) {
        (reward.progressCurrent() < reward.progressToNext() ? ShowWhenProgressEvent
                                                            : ShowWhenProgressFullEvent)
            .Invoke();
    } else if (isMaxed && reward.displayLevel() > 0) {
        ShowWhenProgressMaxedEvent.Invoke();
    }
    // The state was chosen from the raw values; only the displayed ones are clamped, so a need of
    // -1 reads 0.
    ShowProgress(std::max(0, reward.progressCurrent()), std::max(0, reward.progressToNext()));
}

// Stands in for the three reward steps when there is no reward: one star, level 1, an empty bar
// and the currency background.
void DisplayableRewardUIController::ShowNoReward() {
    if (StarController) StarController->SetValue(1);
    ShowNumber(LevelText, 1);
    ShowSprite(RarityBackground, PlayerManager::inst->uiConfig->CurrencyBackgroundSprite);
    ShowWhenProgressEvent.Invoke();
    ShowProgress(0, 0);
}

void DisplayableRewardUIController::ShowProgress(int current, int needed) {
    if (ProgressProgressBar) {
        // The maximum is set first so that the value is applied against this item's range and not
        // the previous one's. The value may exceed it, as with 7 of 5.
        ProgressProgressBar->SetMax(static_cast<float>(needed));
        ProgressProgressBar->SetValueInstantly(static_cast<float>(current));
    }
    ShowNumber(ProgressValueText, current);
    ShowNumber(ProgressMaxValueText, needed);
}

VM_DESCRIBE(DisplayableButtonUIController, PCGBehaviour) {
    // Rebuild uses this controller without a check, so it has to be assigned.
    VM_REQUIRED(DisplayableController);
    VM_FIELDS(Button, SelectedFrame);
}

void DisplayableButtonUIController::OnCreate() {
    if (!Button) return;
    // Added once per cell. The lambda reads the onClick member at the time of the click, so
    // Initialize can give a reused cell a new callback without adding a second handler.
    Button->OnClick.Add({this, [this] { onClick(this); }});
    Button->OnLongClick.Add([] {});  // A long press is the tooltip's, and must not end as a click.
}

void DisplayableButtonUIController::Initialize(DisplayableUIController::Item newItem,
                                               ClickCallback newOnClick) {
    item = std::move(newItem);
    onClick = std::move(newOnClick);
    // Runs last because it draws from the stored item.
    Rebuild();
}

// Draws the stored item again, for instance after its values have changed, and leaves callback and
// selection frame alone.
void DisplayableButtonUIController::Rebuild() {
    DisplayableController->Initialize(item);
}

void DisplayableButtonUIController::SetSelected(bool selected) {
    ShowIf(SelectedFrame, selected);
}

}  // namespace vm
