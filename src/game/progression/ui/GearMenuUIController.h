// The gear tab: every weapon in a grid by weapon type, the tooltip over a tapped one, and the badges that
// count new weapons and weapons that can be levelled now. The weapons belong to the shared loaded gear lists;
// the menu builds its cells once and rebuilds them in place.
#pragma once

#include "engine/render/Rect.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Button;
class Canvas;
class GearItemUIController;
class GearPopupUIController;
class Label;
class LoadedUIConfigGear;
class LoadedWeapon;
class Popup;
class RectTransform;
class ScrollView;
class UIConfigSO;
class WeaponSO;

/// The small panel over a tapped weapon: equip, level up or up-tier, info.
class GearItemTooltipUIController : public PCGBehaviour {
public:
    Ref<GameObject> parentView;
    Ref<Button> infoButton, levelButton, uptierButton, equipButton;
    Ref<GameObject> infoButtonRoot, levelButtonRoot, uptierButtonRoot, equipButtonRoot;
    Ref<RectTransform> gearItemContainerTransform;
    Ref<GearItemUIController> gearItemController;
    /// The panel of the buttons, which stands beside the weapon in the place of its neighbour.
    Ref<RectTransform> actionsPanel;

    void Initialize(const Ref<GearItemUIController>& cell, const Asset<UIConfigSO>& uiConfig,
                    Ptr<LoadedWeapon> weapon, Action equip, Action info);
    /// Right of the weapon, or left of it for a weapon nearer the right edge.
    void PlaceActions(bool onTheRight);
    void ForceHideView();

private:
    void OnCreate() override;
    void HideThen(const Action& action);

    Action onInfoClick;
    Action onEquipClick;
};

/// The weapons tab of the main menu.
class GearMenuUIController : public PCGSerializedBehaviour {
public:
    Ref<Canvas> rootCanvas;
    Ref<GearItemUIController> equippedGearController;
    Template<GameObject> gearItemTemplate;
    Ref<RectTransform> gearContentTransform;
    Ref<Popup> gearPopupView;
    Ref<GameObject> gearTooltipView;
    Ref<GearItemTooltipUIController> gearTooltipUIController;
    Ref<ScrollView> gearScrollView;
    Ref<RectTransform> gearScrollSafeArea;
    Ref<GameObject> lockedTooltipRoot;
    BetterEvent onLockedItemTap;
    Ref<RectTransform> jumpBarTransform;
    Ref<GameObject> jumpToTopButtonRoot;
    Ref<Label> foundItemsText, totalItemsText;
    Ref<Label> DamageText, HealthText, ArmorText;
    std::vector<Ref<GameObject>> newItemsBadges;
    std::vector<Ref<Label>> newItemsBadgeTexts;
    std::vector<Ref<GameObject>> levelItemsBadges;
    std::vector<Ref<Label>> levelItemsBadgeTexts;
    /// The grid of each weapon type.
    std::map<std::string, Ref<GameObject>> gearGridContainers;

    GearMenuUIController();

    void ShowGearTooltip(const Ref<GearItemUIController>& cell, const Ptr<LoadedWeapon>& weapon);
    void ShowGearInfo(const Ptr<LoadedWeapon>& weapon);
    void EquipGear(const Ptr<LoadedWeapon>& weapon, bool rebuildPopup);
    void UpgradeGear(const Asset<WeaponSO>& weapon);
    /// Also counts weapons that have no cell.
    void PopulateBadges();
    void OnScreenEnter();
    /// Brings the rectangle's top to the top of the visible part.
    void ScrollToLocation(const Ref<RectTransform>& location);

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

    Routine BuildGear();
    void AddCell(const Ref<GameObject>& grid, const Ptr<LoadedWeapon>& weapon, const std::string& equipped);
    void ShowEquipped(const Ptr<LoadedWeapon>& weapon);
    void RefreshCells();
    void handlePlayerData();
    void populateFoundItems();
    void populateStats();
    void RebuildCellOf(const std::string& weaponName);
    Ref<GearPopupUIController> Popup() const;
    Rect RectOf(const RectTransform& rect) const;
    void OpenTooltip(const Ref<GearItemUIController>& cell, const Ptr<LoadedWeapon>& weapon);
    bool IsLeftOfMiddle(Vec3 place) const;
    void CloseTooltipOnScroll();
    void ScrollContentTo(float y, float seconds);
    void RebuildAfterUpgrade(bool levelRose);

    float prevScrollY = 0;
    float scrollCheckTime = 0;
    Asset<UIConfigSO> uiConfig;
    Ptr<LoadedUIConfigGear> loadedUIConfigGear;
    std::map<std::string, Ref<GearItemUIController>> itemControllers;
};

}  // namespace vm
