#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class ChestInfoUIController;
class DisplayableUIController;
class IDisplayableItem;
class Image;
class Label;
class LoadedReward;
class Sprite;
struct PointerEvent;

/// Describes an item for as long as a finger rests on it. Every label and image is optional.
class TooltipUIController : public PCGBehaviour {
public:
    /// Shown from the start.
    Asset<IDisplayableItem> ItemToUseForTooltip;
    /// The press must land on this object or below it.
    Ref<GameObject> targetTransform;
    Ref<Label> TitleText;
    Ref<Label> TypeText;
    Ref<Label> DescriptionText;
    Ref<Image> Icon;
    Ref<Image> IconBackground;
    Ref<vm::DisplayableUIController> DisplayableUIController;
    /// A chest opens it in place of the panel, and it stays until the player closes it.
    Ref<ChestInfoUIController> ChestInfoController;
    bool UseLongPress = true;
    /// Any finger opens it, not only the primary one.
    bool UseMultiTouch = false;
    BetterEvent OnShowEvent;
    BetterEvent OnHideEvent;

    /// Without an item it no longer opens.
    void UpdateView(Ptr<const IDisplayableItem> item);
    /// The same, shown in a panel that several widgets share.
    void UpdateView(Ptr<const IDisplayableItem> item, const Ref<TooltipUIController>& sharedPanel);
    void UpdateView(const std::string& title, const std::string& type, const std::string& description,
                    const Asset<Sprite>& icon, const Asset<Sprite>& iconBackground);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void HandlePress(const PointerEvent& pointer);
    void HandlePointerUp(const PointerEvent& pointer);
    void ShowTooltip();
    void HideTooltip();
    /// The item, when it is a chest that the chest information shows.
    Ptr<const LoadedReward> ShownChest() const;

    Ptr<const IDisplayableItem> displayableItem;
    Ref<TooltipUIController> tooltipOverride;
    /// The finger that holds it open.
    std::optional<int> touchId;
    bool isDisabled = false;
};

}  // namespace vm
