#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Button;
class DisplayableRewardUIController;
class Image;
class Label;
class LoadedWeapon;
class ProgressBar;
class StarUIController;
class UIConfigSO;
class WeaponSO;

/// The cell that draws a weapon with the player's state of it, wherever a weapon card is shown.
class GearItemUIController : public PCGBehaviour {
public:
    // Required.
    Ref<Image> gearIcon;
    Ref<GameObject> progressView, maxProgressView, levelView, maxLevelView;

    Ref<DisplayableRewardUIController> DisplayableRewardController;
    /// Written only for a locked weapon.
    Ref<Image> gearBackground;
    Ref<StarUIController> starUIController;
    std::vector<Ref<ProgressBar>> upgradeProgress;
    Ref<Label> nameText, elementText, levelText, progressValueText, progressMaxValueText;
    Ref<GameObject> lockedView, equippedView, canLevelRoot, canUptierRoot, isNewRoot;
    Ref<Button> button;

    void Initialize(const Asset<UIConfigSO>& config, Ptr<LoadedWeapon> newWeapon, Action newOnClick = {});
    /// A positive override is the number of stars, whatever the weapon's rarity.
    void Rebuild(int rarityOverride = 0);

    /// None without a weapon.
    Asset<WeaponSO> WeaponConfig() const;
    // As of the last rebuild.
    bool IsNewItem() const { return isNewItem; }
    bool CanLevelItem() const { return canLevelItem; }
    bool CanUptierItem() const { return canUptierItem; }

private:
    void OnCreate() override;
    void ShowIdentity() const;
    void ShowLocked() const;
    void ShowLevel(const Dict& state) const;
    void ShowMarks();

    Asset<UIConfigSO> uiConfig;
    Ptr<LoadedWeapon> weapon;
    Action onClick;
    bool isNewItem = false;
    bool canLevelItem = false;
    bool canUptierItem = false;
};

/// Lets a tutorial step react to which weapon a cell shows.
class TutorialGearItemInspector : public PCGBehaviour {
public:
    BetterEvent OnGearMatches;
    BetterEvent OnGearDoesNotMatch;
    Ref<vm::GearItemUIController> GearItemUIController;
    /// The name of a weapon's asset.
    std::string WeaponToMatch;

    void Evaluate();

private:
    void OnEnable() override { Evaluate(); }
};

}  // namespace vm
