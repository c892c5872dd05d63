// The icons of perks, abilities and statuses. A tap on one opens the shared info popup for its item. Every
// widget in them is optional.
#pragma once

#include "game/combat/definitions/PerkSO.h"

namespace vm {

class Image;
class Label;
class PopupReferenceAsset;
class TooltipUIController;
class UIConfigSO;

/// What the three kinds of icon share.
class CombatIconUIController : public PCGBehaviour {
public:
    using Item = Ptr<const IDisplayableItem>;

    Ref<Image> Icon;
    Ref<Label> NameText;
    Ref<Label> DescriptionText;
    Ref<TooltipUIController> Tooltip;
    Asset<PopupReferenceAsset> PerkInfoPopup;

protected:
    /// With a `tooltipOverride`, the tooltip shows in that shared panel.
    void Show(Item newItem, const Ref<TooltipUIController>& tooltipOverride);
    /// Does nothing unless the item is a Loaded.
    template <class Loaded, class... Details>
    void OpenInfo(const Details&... details) const;

private:
    Item item;
};

/// A perk on the background of its rarity.
class PerkIconUIController : public CombatIconUIController {
public:
    Ref<GameObject> RarityBackgroundRoot;
    Ref<Image> RarityBackground;
    Ref<Label> UnlockLevelText;
    // As last given, for callers that sort icons.
    int UnlockLevel = 0;
    PerkRarities Rarity = PerkRarities::None;

    void Initialize(const Asset<UIConfigSO>& uiConfig, Item perk, PerkRarities rarity, int unlockLevel,
                    const Ref<TooltipUIController>& tooltipOverride = {});
    void OnTap();
};

/// An ability.
class AbilityIconUIController : public CombatIconUIController {
public:
    void Initialize(Item ability, const Ref<TooltipUIController>& tooltipOverride = {});
    void OnTap();
};

/// A status, with its name in the colour of an element.
class StatusEffectIconUIController : public CombatIconUIController {
public:
    void Initialize(const Asset<UIConfigSO>& uiConfig, Item status, std::string newElement);
    /// This form shows the status's large picture.
    void Initialize(const Asset<UIConfigSO>& uiConfig, Item status, std::string newElement,
                    const Ref<TooltipUIController>& tooltipOverride);
    void OnTap();

private:
    void SetElement(const UIConfigSO& uiConfig, std::string newElement);

    std::string element;
};

}  // namespace vm
