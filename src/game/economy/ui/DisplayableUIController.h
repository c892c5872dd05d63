// The cells that draw any item. Every widget in them is optional.
#pragma once

#include "engine/assets/Localization.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Button;
class IDisplayableItem;
class IDisplayableReward;
class Image;
class Label;
class ProgressBar;
class Sprite;
class StarUIController;
class TooltipUIController;

/// An item's texts and pictures.
class DisplayableUIController : public PCGBehaviour {
public:
    using Item = Ptr<const IDisplayableItem>;

    Ref<Label> TitleText;
    Ref<Label> TypeText;
    Ref<Label> DescriptionText;
    Ref<Image> Icon;
    Ref<Image> IconReward;
    std::vector<Ref<Image>> Icons;
    std::vector<Ref<Image>> IconRewards;
    Ref<Image> IconBackgroundLayer;
    Ref<Image> IconBackgroundLayerReward;
    // What shows without an item.
    Asset<Sprite> DefaultIcon;
    Asset<Sprite> DefaultIconBackgroundLayer;
    Term DefaultText;

    virtual void Initialize(const Item& item);

private:
    /// Held for as long as its pictures show.
    Item shownItem;
};

/// An item with its quantity, rarity, level and progress.
class DisplayableRewardUIController : public DisplayableUIController {
public:
    Ref<Label> QuantityText;
    Ref<GameObject> QuantityContainer;
    Ref<TooltipUIController> Tooltip;
    Ref<GameObject> StarContainer;
    Ref<StarUIController> StarController;
    Ref<Label> RarityText;
    Ref<Image> RarityBackground;
    Ref<Image> RarityHeaderBackground;
    Ref<Image> ShopRarityBackground;
    Ref<GameObject> LevelView;
    Ref<Label> LevelText;
    Ref<GameObject> MaxLevelView;
    BetterEvent ShowWhenProgressEvent;
    BetterEvent ShowWhenProgressFullEvent;
    BetterEvent ShowWhenProgressMaxedEvent;
    Ref<ProgressBar> ProgressProgressBar;
    Ref<Label> ProgressValueText;
    Ref<Label> ProgressMaxValueText;

    void Initialize(const Item& item) override;
    void Initialize(const Item& item, int quantity);

private:
    void ShowRarity(const IDisplayableReward& reward);
    void ShowBackgrounds(const IDisplayableReward& reward);
    void ShowLevel(const IDisplayableReward& reward);
    void ShowNoReward();
    void ShowProgress(int current, int needed);
};

/// A cell in a list from which one is chosen.
class DisplayableButtonUIController : public PCGBehaviour {
public:
    using ClickCallback = Callback<void(Ref<DisplayableButtonUIController>)>;

    Ref<DisplayableUIController> DisplayableController;
    Ref<vm::Button> Button;
    Ref<GameObject> SelectedFrame;

    void Initialize(DisplayableUIController::Item newItem, ClickCallback newOnClick);
    const DisplayableUIController::Item& GetItem() const { return item; }
    void Rebuild();
    void SetSelected(bool selected);

private:
    void OnCreate() override;

    ClickCallback onClick;
    DisplayableUIController::Item item;
};

}  // namespace vm
