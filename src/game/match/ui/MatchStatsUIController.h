// The rows and cells of the match-complete screen.
#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "game/foundation/assets/AsyncSpriteAssigner.h"

namespace vm {

class GearTooltipUIController;
class Graphic;
class Image;
class Label;
class LoadedPerk;
class PerkIconUIController;
class ProgressBar;
class WeaponSO;

/// Loads the weapon that a player's entry names. One that cannot be loaded is logged.
void LoadWeaponOf(const Dict& entry, const Ref<GameObject>& caller, Callback<void(Asset<WeaponSO>)> onLoaded);

/// One player's row in the table of statistics. All but the background is optional.
class MatchStatsUIController : public PCGBehaviour {
public:
    Ref<Graphic> BackgroundImage;
    Ref<Image> WeaponIcon;
    Ref<Label> PlayerNameText;
    /// The name of the player's guild.
    Ref<Label> PlayerGuidText;
    Ref<Label> PlayerLevelText;
    Ref<Label> WeaponLevelText;
    Ref<Label> PlayerTrophyText;
    Ref<Label> PlayerRankText;
    Ref<Label> EnemyKillShotsText;
    Ref<vm::GearTooltipUIController> GearTooltipUIController;
    Ref<GameObject> FirstRankBackground;
    Ref<GameObject> SecondRankBackground;
    Ref<GameObject> ThirdRankBackground;
    Ref<GameObject> OtherRankBackground;
    BetterEvent ShowTrophy;
    BetterEvent ShowRank;
    Ref<Label> DamageDealtText;
    Ref<Label> TeamDamageDealtText;
    Ref<ProgressBar> DamageDealtProgressBar;
    Color OddBackgroundColor;
    Color EvenBackgroundColor;
    Color PlayerBackgroundColor;
    Color OpponentOddBackgroundColor;
    Color OpponentEvenBackgroundColor;
    Color OpponentPlayerBackgroundColor;
    Color NameTextColor;
    Color PlayerNameTextColor;
    BetterEvent onShouldShowTutorialStats;

    bool IsLocalPlayer = false;

    /// Without an entry it is an empty row.
    void Initialize(const Value& entry, int teamDamage, int rowIndex, bool isLocalTeam);
    void SetIsTutorial(bool isTutorial);

private:
    void ShowPlayer(const Dict& entry, int teamDamage);
    void ShowPlacement(const Dict& entry);
    void ShowWeapon(const Asset<WeaponSO>& weapon, int level, int rarity);
    Color BackgroundColor(int rowIndex, bool isLocalTeam) const;

    AsyncSpriteAssigner spriteAssigner;
};

/// One perk that the local player picked, with a mark for how often it had been picked before.
class MatchStatsPerkUIController : public PCGBehaviour {
public:
    Ref<PerkIconUIController> perkIconUIController;
    Ref<Label> IndexText;
    BetterEvent onNoStack;
    BetterEvent onStackOne;
    BetterEvent onStackTwo;
    BetterEvent onStackThree;

    void Initialize(Ptr<LoadedPerk> perk, int pickNumber, int stackCount);

private:
    Ptr<LoadedPerk> loadedPerk;
};

}  // namespace vm
