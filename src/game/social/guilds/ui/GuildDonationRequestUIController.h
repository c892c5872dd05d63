// Asking the guild for weapon cards: the screen of the weapons that may be asked for, by weapon type, with a
// tooltip to ask or to read about the weapon, and the widget that tells whether a request may be made now.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Button;
class Canvas;
class GearItemUIController;
class Label;
class LoadedUIConfigGear;
class LoadedWeapon;
class Popup;
class RectTransform;
class ScrollView;
class UIConfigSO;
class ViewUIController;

/// The small panel over a tapped weapon: ask for its cards, or read about it.
class GearDonationRequestTooltipUIController : public PCGBehaviour {
public:
    Ref<GameObject> parentView;
    Ref<Button> requestButton;
    Ref<Button> infoButton;
    Ref<GearItemUIController> gearItemController;
    Action onRequestTap;
    Action onInfoTap;

    void Initialize(const Ref<GearItemUIController>& cell, const Asset<UIConfigSO>& uiConfig,
                    Ptr<LoadedWeapon> weapon, Action request, Action info);
    void ForceHideView();

private:
    void OnCreate() override;
    void HideThen(const Action& action);
};

/// The weapons that the player owns and may still use cards for, each type under its header.
class GuildDonationRequestUIController : public PCGBehaviour {
public:
    /// The cells and header of one weapon type.
    struct GridHookup {
        std::string Name;
        Ref<GameObject> Root;
        Ref<GameObject> Header;
    };

    Ref<Canvas> rootCanvas;
    Ref<Popup> gearPopupRef;
    Ref<ViewUIController> parentView;
    Template<GameObject> gearItemTemplate;
    Ref<RectTransform> gearContentTransform;
    Ref<GameObject> gearTooltipView;
    Ref<GearDonationRequestTooltipUIController> gearTooltipUIController;
    /// Shown over a weapon whose cards are all there.
    Ref<GameObject> gearMaxedView;
    Ref<ScrollView> gearScrollView;
    Ref<RectTransform> gearScrollSafeArea;
    BetterEvent onNoWeaponsAvailableForRequest;
    BetterEvent onWeaponsAvailableForRequest;
    std::vector<GridHookup> gearGridContainers;

    GuildDonationRequestUIController();

    void ShowGearTooltip(const Ref<GearItemUIController>& cell, const Ptr<LoadedWeapon>& weapon);

private:
    void OnCreate() override;
    void OnEnable() override;

    Routine BuildGear();
    /// The hookups of the types that have a weapon to ask for, in the order of the gear lists.
    std::vector<std::pair<const GridHookup*, std::vector<Ptr<LoadedWeapon>>>> RequestableGroups() const;
    void AddCell(const GridHookup& hookup, const Ptr<LoadedWeapon>& weapon);
    void OpenTooltip(const Ref<GearItemUIController>& cell, const Ptr<LoadedWeapon>& weapon);
    void CloseTooltipOnScroll();
    void requestGear(const Ptr<LoadedWeapon>& weapon);
    void showGearInfo(const Ptr<LoadedWeapon>& weapon);

    float prevScrollY = 0;
    float scrollCheckTime = 0;
    Asset<UIConfigSO> uiConfig;
    Ptr<LoadedUIConfigGear> loadedUIConfigGear;
    std::map<std::string, Ref<GearItemUIController>> itemControllers;
};

/// Whether a weapon-card request may be made now, and otherwise how long until it may.
class GuildDonationRequestAvailabilityUIController : public PCGBehaviour {
public:
    BetterEvent onDonationRequestAvailable;
    BetterEvent onDonationRequestUnavailable;
    Ref<Label> nextDonationRequestAt;

    void Rebuild();

private:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace vm
