// The weapon detail popup, where a weapon is levelled, up-tiered and equipped, and the up-tier view that it
// queues when an upgrade gains a star. The popup does not own the weapon it shows. Every widget is optional
// unless described as required.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class AbilityIconUIController;
class Button;
class DisplayableRewardUIController;
class GearItemUIController;
class IDisplayableItem;
class Image;
class Label;
class LoadedUIDisplayable;
class LoadedWeapon;
class MaterialsCurrencyHudController;
class PerkIconUIController;
class Popup;
class PopupReferenceAsset;
class RectTransform;
class StarUIController;
class StatusEffectIconUIController;
class UIConfigSO;
class UIDisplayableSO;
class WeaponSO;
struct WeaponMatchLevelConfig;

/// The old and the new card of a weapon that has just gained a star.
class GearUpTierUIController : public PCGBehaviour {
public:
    Ref<Label> PlayerNameText;
    Ref<Label> OldItemTitleText, OldItemLevelText;
    Ref<Image> OldItemHeaderBackground;
    Ref<Label> OldItemTierText, OldItemElementText, OldItemTypeText;
    Ref<Image> OldItemIcon, OldItemBackground;
    Ref<StarUIController> OldItemStarController;
    Ref<Label> ItemTitleText, ItemLevelText;
    Ref<Image> ItemHeaderBackground;
    Ref<Label> ItemTierText, ItemElementText, ItemTypeText;
    Ref<Image> ItemIcon, ItemBackground;
    Ref<StarUIController> ItemStarController;
    Ref<Label> DamageText, HealthText, ArmorText;
    Ref<Label> OldDamageText, OldHealthText, OldArmorText;
    Ref<Label> DeltaDamageText, DeltaHealthText, DeltaArmorText;

    void Initialize(const Asset<UIConfigSO>& config, Ptr<LoadedWeapon> newWeapon);
    /// From the weapon's state, which the upgrade has already raised.
    void Rebuild();

private:
    /// The widgets of one of the two cards.
    struct Card {
        Ref<Label> Title, Level;
        Ref<Image> HeaderBackground;
        Ref<Label> Tier, Element, Type;
        Ref<Image> Icon;
        Ref<StarUIController> Stars;
    };

    void ShowCard(const Card& card, int level, int rarity) const;

    Asset<UIConfigSO> uiConfig;
    Ptr<LoadedWeapon> weapon;
};

/// The weapon detail popup.
class GearPopupUIController : public PCGSerializedBehaviour {
public:
    /// The containers of the perk list: the unlocked perks, then one for each star rank.
    enum class Rarity { Unlocked = 1, Star1, Star2, Star3, Star4, Star5 };

    /// A part of the perk list that is shown or hidden as a whole.
    struct PerkContainer {
        Ref<GameObject> Root;
        Ref<GameObject> Header;
        Ref<GameObject> Contents;
    };

    Ref<RectTransform> LayoutRoot;
    /// The loadout list, where the weapon's talent loadout is chosen.
    Asset<PopupReferenceAsset> loadoutSelectionPopupRef;
    Ref<Label> currentLoadoutNameText;
    std::vector<Ref<GameObject>> warningBadges;
    Template<PerkIconUIController> PerkItemTemplate;
    Template<PerkIconUIController> LockedPerkItemTemplate;
    BetterEvent OnLevelUp;
    Ref<Popup> GearUpTierPopup;
    Ref<GearUpTierUIController> GearUpTierController;
    Ref<Popup> PerkUnlockedPopup;
    Ref<AbilityIconUIController> AbilityController;
    Ref<PerkIconUIController> PassivePerkController;
    Ref<PerkIconUIController> PerkUnlockedController;
    Ref<StatusEffectIconUIController> StatusEffectController;
    Ref<DisplayableRewardUIController> PerkUnlockedGearDisplableController;
    Ref<MaterialsCurrencyHudController> CurrencyHudController;
    Ref<DisplayableRewardUIController> CardCostDisplabaleRewardController;
    BetterEvent onGotoShop;
    Ref<Label> ItemTitleText, ItemElementText;
    Ref<StarUIController> ItemStarController;
    BetterEvent OnItemDefault, OnItemMaxRarity;
    BetterEvent OnCanAffordEvent, OnCanNotAffordEvent;
    BetterEvent OnCanAffordCardsEvent, OnCanNotAffordCardsEvent;
    Ref<GearItemUIController> ItemController;
    Ref<Label> DamageText, DamageUpgradeAmountText;
    Ref<GameObject> DamageUpgradeBackgroundObj, DamageUpgradeAmountObj;
    Ref<Label> HealthText, HealthUpgradeAmountText;
    Ref<GameObject> HealthUpgradeBackgroundObj, HealthUpgradeAmountObj;
    Ref<Label> ArmorText, ArmorUpgradeAmountText;
    Ref<GameObject> ArmorUpgradeBackgroundObj, ArmorUpgradeAmountObj;
    Ref<GameObject> ItemLevelRoot;
    Ref<GameObject> ItemMaterialCostRoot;
    Ref<Button> ItemLevelButton;
    Ref<Image> ItemLevelGoldIcon, ItemLevelMaterialIcon;
    Ref<Label> ItemLevelGoldCost, ItemLevelMaterialCost, ItemLevelXPReward, ItemLevelTargetLevel;
    Ref<GameObject> ItemEquipRoot;
    Ref<Button> ItemEquipButton;
    Ref<RectTransform> ItemPerksListContentTransform;
    Ref<GameObject> PerksUnlockedContainer;
    std::map<Rarity, PerkContainer> PerksLockedContainers;
    Asset<UIDisplayableSO> OnePerkChoiceTokenDisplayableSO;
    Asset<UIDisplayableSO> TwoPerkChoiceTokenDisplayableSO;
    Asset<UIDisplayableSO> ThreePerkChoiceTokenDisplayableSO;

    void Initialize(const Asset<UIConfigSO>& config, Ptr<LoadedWeapon> newWeapon, Action levelUp,
                    Action equip);
    /// Read-only: neither the equip nor the upgrade area shows.
    void Initialize(const Asset<UIConfigSO>& config, Ptr<LoadedWeapon> newWeapon);
    /// `postLevelUp` lets the perk-unlocked popup show for what the new level unlocked.
    void Rebuild(bool postLevelUp);
    void RebuildButtonCost();
    void DisableButton();
    void ShowLoadoutSelectionPopup();
    void refreshLoadout();
    void handleUptier();

private:
    using Token = Ptr<LoadedUIDisplayable>;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    Routine LoadTokens();
    void Bind(const Asset<UIConfigSO>& config, Ptr<LoadedWeapon> newWeapon);
    void ShowIdentity();
    void ShowStats(int level, int maxLevel);
    static void ShowGain(const Ref<GameObject>& arrow, const Ref<GameObject>& amount,
                         const Ref<Label>& amountText, int gain);
    bool ShowPerks(int level, int rarity);
    bool AddPerkChoiceTokens(int level);
    bool AddPerkUnlocks(int level);
    void SortContainers();
    void RelayOut();
    void HandleLevelUpClick();
    void ShowNotEnoughPopup();
    void GoToShop();
    PerkContainer* ContainerFor(int unlockLevel);
    Ref<GameObject> UnlockedContents();
    Ref<PerkIconUIController> AddCell(const Template<PerkIconUIController>& cellTemplate,
                                      const Ref<GameObject>& contents,
                                      const Ptr<const IDisplayableItem>& item, int rarity, int unlockLevel);
    void ShowUnlockedAtLevel(const Ptr<const IDisplayableItem>& item, int rarity, int level);
    const WeaponMatchLevelConfig& StatsAt(int level) const;

    Asset<UIConfigSO> uiConfig;
    Ptr<LoadedWeapon> weapon;
    Action onEquipClick;
    Action onLevelUpClick;
    bool canAffordGold = false;
    bool canAffordMats = false;
    /// The one-, two- and three-choice tokens, once loaded.
    std::vector<Token> tokens;
};

}  // namespace vm
