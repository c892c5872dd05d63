// Widgets that show a weapon, or the player's power, outside the gear menu. Their parts are optional.
#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "game/foundation/assets/AsyncSpriteAssigner.h"

namespace vm {

class Button;
class DisplayableRewardUIController;
class Image;
class Label;
class LoadedWeapon;
class StarUIController;
class UIConfigSO;
class WeaponSO;
struct PointerEvent;

/// Describes a weapon at some level for as long as a finger rests on it.
class GearTooltipUIController : public PCGBehaviour {
public:
    /// The press must land on this object or below it.
    Ref<GameObject> TargetTransform;
    Ref<Label> TitleText, LevelText, RarityText, DamageText, HealthText, ArmorText;
    Ref<Image> Icon, RarityHeader;
    Ref<StarUIController> StarController;
    bool UseLongPress = true;
    BetterEvent OnShowEvent;
    BetterEvent OnHideEvent;

    /// A level outside the weapon's table shows the stats of the nearest one in it.
    void UpdateView(const Asset<UIConfigSO>& uiConfig, const Asset<WeaponSO>& weapon, int level, int rarity);

private:
    void OnEnable() override;
    void OnDisable() override;
    void HandlePress(const PointerEvent& pointer);
    void HideTooltip();

    bool showingTooltip = false;
    Ptr<AsyncSpriteAssigner> spriteAssigner = New<AsyncSpriteAssigner>();
};

/// The equipped weapon, as a reward cell.
class PlayerWeaponUIController : public PCGBehaviour {
public:
    Ref<DisplayableRewardUIController> DisplayableRewardController;

    void populateWeapon();

private:
    void OnEnable() override;
    void OnDisable() override;

    /// The last one asked for, which may still be loading.
    Asset<WeaponSO> currentWeaponConfig;
    Ptr<LoadedWeapon> currentWeapon;
};

/// The player's name, totals, level, trophies and tier.
class PlayerStatsUIController : public PCGBehaviour {
public:
    Ref<Label> NameText, DamageText, HealthText, ArmorText, LevelText, TrophiesText, TierText;

    void populateStats();

private:
    void OnEnable() override;
    void OnDisable() override;
};

/// Tells where wildcards come from, and leads there.
class WildcardInfoPopupUIController : public PCGBehaviour {
public:
    Ref<Button> ShopButton;
    Ref<Button> BattlePassButton;
    BetterEvent OnGoToShop;
    BetterEvent OnGoToBattlePass;

private:
    void OnCreate() override;
    void GoToShop();
    void GoToBattlePass();
};

}  // namespace vm
