// The line that shows one item of a chest as it is revealed, or one reward of a road.
#pragma once

#include "game/economy/ui/ChestOpenSequenceUIController.h"

namespace vm {

class GearDetailsPreviewUIController;
class IDisplayableReward;
class Image;
class ImageQuantityUIController;
class TooltipUIController;

/// Every widget is optional.
class ChestRewardItemUIController : public PCGBehaviour {
public:
    Ref<Label> CountText;
    Ref<GameObject> CountContainer;
    Ref<Label> ItemTitleText;
    Ref<Label> ItemTypeText;
    Ref<Label> ItemDescriptionText;
    Ref<Image> RarityBackground;
    Ref<Image> ItemIcon;
    Ref<Image> IconBackgroundLayer;
    Ref<Label> LevelText;
    Ref<vm::ImageQuantityUIController> ImageQuantityUIController;
    Ref<TooltipUIController> Tooltip;
    Ref<GearDetailsPreviewUIController> GearDetailsUIController;
    Ref<Label> OverageCountText;
    Ref<Label> OverageGoldValueText;
    Ref<Label> ExpiresInText;

    void UpdateView(const ChestOpenSequenceUIController::LootStep& step);
    void UpdateView(const Ptr<const IDisplayableReward>& reward, int count);

private:
    void ShowRarity(bool isWeapon, int rarity);
};

}  // namespace vm
