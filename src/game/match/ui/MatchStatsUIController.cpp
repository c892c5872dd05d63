/*
 * Fills one row of the statistics table from a player's entry, or one cell from a picked perk. A
 * row first settles whether it belongs to the local player, since both the name colour and the
 * background depend on that. The texts are written at once, while the weapon arrives in two
 * asynchronous steps: its definition is loaded, then its icon is assigned, and the tooltip is
 * filled after that. What those later steps need is copied into their callbacks, because the entry
 * is only borrowed for the call.
 */
#include "game/match/ui/MatchStatsUIController.h"

#include "engine/render/Sprite.h"
#include "engine/ui/ProgressBar.h"
#include "game/combat/definitions/PerkSO.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/match/ui/HudWidgets.h"
#include "game/match/ui/PerkIcons.h"
#include "game/player/PlayerManager.h"
#include "game/progression/WeaponSO.h"
#include "game/progression/ui/GearWidgets.h"

namespace vm {

void LoadWeaponOf(const Dict& entry, const Ref<GameObject>& caller,
                  Callback<void(Asset<WeaponSO>)> onLoaded) {
    const std::string address = entry.GetString("weapon");
    // The address is captured by value, so the failure log can still name it when the load ends
    // after this call has returned.
    GameOperationsDirector::inst->LoadAssetAsyncThreadSafe<WeaponSO>(
        caller, address, Unowned([address, onLoaded](const Task<AssetHandle<WeaponSO>>& load) {
            load.IsSucceeded() ? onLoaded(load.Result().Asset())
                               : Log::Error("Failed to load the weapon {}", address);
        }));
}

VM_DESCRIBE(MatchStatsUIController, PCGBehaviour) {
    VM_REQUIRED(BackgroundImage);
    VM_FIELDS(WeaponIcon, PlayerNameText, PlayerGuidText, PlayerLevelText, WeaponLevelText, PlayerTrophyText,
              PlayerRankText, EnemyKillShotsText, GearTooltipUIController, FirstRankBackground,
              SecondRankBackground, ThirdRankBackground, OtherRankBackground, ShowTrophy, ShowRank,
              DamageDealtText, TeamDamageDealtText, DamageDealtProgressBar, OddBackgroundColor,
              EvenBackgroundColor, PlayerBackgroundColor, OpponentOddBackgroundColor,
              OpponentEvenBackgroundColor, OpponentPlayerBackgroundColor, NameTextColor, PlayerNameTextColor,
              onShouldShowTutorialStats);
}

void MatchStatsUIController::Initialize(const Value& entry, int teamDamage, int rowIndex, bool isLocalTeam) {
    // Must come before the two calls below, which read it to choose the name colour and the
    // background.
    IsLocalPlayer = entry["id"] == PlayerManager::inst->GetUID();
    if (entry.HasValue()) ShowPlayer(entry.AsDict(), teamDamage);
    BackgroundImage->SetColor(BackgroundColor(rowIndex, isLocalTeam));
}

void MatchStatsUIController::SetIsTutorial(bool isTutorial) {
    if (isTutorial) onShouldShowTutorialStats.Invoke();
}

// The local player's colour takes precedence over the striping. Other rows alternate by index, so
// row 0 is even and row 1 is odd, and each case has a second colour for the opposing team.
Color MatchStatsUIController::BackgroundColor(int rowIndex, bool isLocalTeam) const {
    if (IsLocalPlayer) return isLocalTeam ? PlayerBackgroundColor : OpponentPlayerBackgroundColor;
    if (rowIndex % 2 == 1) return isLocalTeam ? OddBackgroundColor : OpponentOddBackgroundColor;
    return isLocalTeam ? EvenBackgroundColor : OpponentEvenBackgroundColor;
}

void MatchStatsUIController::ShowPlayer(const Dict& entry, int teamDamage) {
    ShowPlacement(entry);
    ShowPlainText(PlayerNameText, entry.GetString("name"));
    if (PlayerNameText) PlayerNameText->SetColor(IsLocalPlayer ? PlayerNameTextColor : NameTextColor);
    ShowPlainText(PlayerGuidText, entry.GetString("guildName"));
    ShowNumber(PlayerLevelText, entry.GetInt("level"));
    ShowNumber(WeaponLevelText, entry.GetInt("weaponLevel"));
    ShowNumber(PlayerTrophyText, entry.GetInt("trophies"));
    ShowNumber(EnemyKillShotsText, entry.GetInt("kills"));
    ShowNumber(DamageDealtText, entry.GetInt("damage"));
    ShowNumber(TeamDamageDealtText, teamDamage);
    if (DamageDealtProgressBar) {
        // The team's total is the bar's maximum, so the bar shows a share: 300 damage of a team's
        // 1200 is a quarter of a bar that starts at zero.
        DamageDealtProgressBar->SetMax(static_cast<float>(teamDamage));
        DamageDealtProgressBar->SetValue(entry.GetFloat("damage"));
    }
    // Level and rarity are read now and kept by value, as the entry may be gone when the weapon
    // has loaded.
    const auto show = [this, level = entry.GetInt("weaponLevel"), rarity = entry.GetInt("rarity")](
                          const Asset<WeaponSO>& weapon) { ShowWeapon(weapon, level, rarity); };
    LoadWeaponOf(entry, GetObject(), {this, show});
}

void MatchStatsUIController::ShowPlacement(const Dict& entry) {
    // The entry's rank counts from zero, so rank 0 becomes place 1. An entry without a rank gives
    // -1, which no rank of zero or more can produce. Widening before the addition keeps the
    // largest int from overflowing.
    const std::int64_t place = entry.Contains("rank") ? std::int64_t{entry.GetInt("rank")} + 1 : -1;
    ShowStanding(place, PlayerRankText,
                 {FirstRankBackground, SecondRankBackground, ThirdRankBackground, OtherRankBackground},
                 ShowTrophy, ShowRank);
}

void MatchStatsUIController::ShowWeapon(const Asset<WeaponSO>& weapon, int level, int rarity) {
    const auto fillTooltip = [=, this](const Task<bool>& isAssigned) {
        // A false result leaves the tooltip untouched, so it is filled only after its weapon's
        // icon has been assigned.
        if (!isAssigned.Result() || !GearTooltipUIController) return;
        GearTooltipUIController->UpdateView(PlayerManager::inst->uiConfig, weapon, level, rarity);
    };
    spriteAssigner.AssignAsync(WeaponIcon, weapon->iconRef.LoadOrDefaultAsync()).Then({this, fillTooltip});
}

VM_DESCRIBE(MatchStatsPerkUIController, PCGBehaviour) {
    VM_REQUIRED(perkIconUIController);
    VM_FIELDS(IndexText, onNoStack, onStackOne, onStackTwo, onStackThree);
}

void MatchStatsPerkUIController::Initialize(Ptr<LoadedPerk> perk, int pickNumber, int stackCount) {
    loadedPerk = std::move(perk);
    // Reads the member, because the parameter was moved from on the line before.
    perkIconUIController->Initialize(PlayerManager::inst->uiConfig, loadedPerk, loadedPerk->Config->rarity,
                                     0);
    ShowNumber(IndexText, pickNumber);
    const BetterEvent* marks[] = {&onNoStack, &onStackOne, &onStackTwo, &onStackThree};
    // Exactly one mark is raised per call. The clamp keeps the index within the four entries, so a
    // count of 5 raises onStackThree and a negative one onNoStack.
    marks[std::clamp(stackCount, 0, 3)]->Invoke();
}

}  // namespace vm
