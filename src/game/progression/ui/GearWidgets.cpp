/*
 * Fills small read-outs of a weapon or of the player from the current game state. The weapon cell
 * and the stats panel listen for events only while enabled and also draw once on enabling, which
 * picks up changes made while they were disabled. The tooltip gets its content through UpdateView,
 * separately from the touch input that decides when it shows. The wildcard popup turns two button
 * clicks into navigation.
 */
#include "game/progression/ui/GearWidgets.h"

#include "engine/ui/Button.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/match/connection/GameController.h"
#include "game/player/PlayerManager.h"
#include "game/progression/WeaponSO.h"
#include "game/progression/ui/StarUIController.h"

namespace vm {

VM_DESCRIBE(GearTooltipUIController, PCGBehaviour) {
    VM_FIELDS(TargetTransform, TitleText, LevelText, RarityText, DamageText, HealthText, ArmorText, Icon,
              RarityHeader, StarController, UseLongPress, OnShowEvent, OnHideEvent);
}

void GearTooltipUIController::UpdateView(const Asset<UIConfigSO>& uiConfig, const Asset<WeaponSO>& weapon,
                                         int level, int rarity) {
    ShowText(TitleText, weapon->displayTitle());
    ShowNumber(LevelText, level);
    ShowText(RarityText, UIConfigSO::GetRarityText(rarity));
    // Levels count from 1 and rows from 0. With 10 rows, level 12 is clamped to 10 and reads row
    // 9, and level 0 reads row 0, while the level label still shows the number passed in. An empty
    // table must skip this, as the clamp would have an upper bound below its lower one, and the
    // three stat labels keep their text.
    if (const int levelCount = static_cast<int>(weapon->matchLevels.size()); levelCount > 0) {
        const WeaponMatchLevelConfig& row = weapon->matchLevels[std::clamp(level, 1, levelCount) - 1];
        ShowNumber(DamageText, row.newDamage);
        ShowNumber(HealthText, row.newHealth);
        ShowNumber(ArmorText, row.newArmor);
    }

    const auto& headers = uiConfig->GearTooltipHeaderBackgroundSprites;
    const auto header = headers.find(static_cast<RarityBackground>(rarity));
    // A rarity without an entry leaves the header sprite as it was.
    if (header != headers.end()) ShowSprite(RarityHeader, header->second);
    if (StarController) StarController->SetValue(rarity);
    if (Icon) spriteAssigner->AssignAsync(Icon, weapon->iconRef.LoadOrDefaultAsync()).FireAndForget();
}

void GearTooltipUIController::OnEnable() {
    // UseLongPress is read only here, so a change to it takes effect the next time the object is
    // enabled.
    TouchDetector& touches = TouchDetector::Get();
    (UseLongPress ? touches.OnLongTap : touches.OnPointerDown)
        .Add({this, &GearTooltipUIController::HandlePress});
    // Lifting or moving the pointer hides the tooltip wherever it happens, since only the press is
    // checked against the target.
    touches.OnPointerUp.Add({this, &GearTooltipUIController::HideTooltip});
    touches.OnPointerMove.Add({this, &GearTooltipUIController::HideTooltip});
}

void GearTooltipUIController::OnDisable() {
    // Hidden first, because once the handlers are removed no pointer event can close it.
    HideTooltip();
    TouchDetector::Get().RemoveAllOf(this);
}

void GearTooltipUIController::HandlePress(const PointerEvent& pointer) {
    if (!TargetTransform || !pointer.Target || !pointer.Target->IsUnder(TargetTransform)) return;
    OnShowEvent.Invoke();
    showingTooltip = true;
}

void GearTooltipUIController::HideTooltip() {
    // The flag is cleared before the event goes out, so a move followed by a release raises
    // OnHideEvent once per showing.
    if (std::exchange(showingTooltip, false)) OnHideEvent.Invoke();
}

VM_DESCRIBE(PlayerWeaponUIController, PCGBehaviour) {
    VM_FIELDS(DisplayableRewardController);
    VM_ACTIONS(populateWeapon);
}

void PlayerWeaponUIController::OnEnable() {
    EventManager::StartListening("WeaponLeveled", {this, &PlayerWeaponUIController::populateWeapon});
    EventManager::StartListening("WeaponChanged", {this, &PlayerWeaponUIController::populateWeapon});
    populateWeapon();
}

void PlayerWeaponUIController::OnDisable() {
    EventManager::StopListening("WeaponLeveled", {this, &PlayerWeaponUIController::populateWeapon});
    EventManager::StopListening("WeaponChanged", {this, &PlayerWeaponUIController::populateWeapon});
}

void PlayerWeaponUIController::populateWeapon() {
    if (!DisplayableRewardController) return;
    const Asset<WeaponSO> equipped = PlayerManager::inst->GetCurrentEquippedWeaponSO();
    // With nothing equipped, the cell keeps what it last showed.
    if (!equipped) return;
    // The same weapon is drawn again, since its level may have changed.
    if (currentWeapon && currentWeapon->Config == equipped)
        DisplayableRewardController->Initialize(currentWeapon);
    // The request is recorded before loading starts, so a further event for the same weapon
    // doesn't start a second load.
    if (std::exchange(currentWeaponConfig, equipped) == equipped) return;

    equipped->LoadAsync().Then({this, [this, equipped](const Task<Ptr<LoadedWeapon>>& load) {
                                    // If B is requested and then C before B has loaded, B's result
                                    // finds C recorded here and is dropped, whichever finishes
                                    // first.
                                    if (!load.IsSucceeded() || currentWeaponConfig != equipped) return;
                                    currentWeapon = load.Result();
                                    DisplayableRewardController->Initialize(currentWeapon);
                                }});
}

VM_DESCRIBE(PlayerStatsUIController, PCGBehaviour) {
    VM_FIELDS(NameText, DamageText, HealthText, ArmorText, LevelText, TrophiesText, TierText);
    VM_ACTIONS(populateStats);
}

void PlayerStatsUIController::OnEnable() {
    EventManager::StartListening("PlayerDataUpdated", {this, &PlayerStatsUIController::populateStats});
    EventManager::StartListening("PlayerStatsUpdated", {this, &PlayerStatsUIController::populateStats});
    populateStats();
}

void PlayerStatsUIController::OnDisable() {
    EventManager::StopListening("PlayerDataUpdated", {this, &PlayerStatsUIController::populateStats});
    EventManager::StopListening("PlayerStatsUpdated", {this, &PlayerStatsUIController::populateStats});
}

void PlayerStatsUIController::populateStats() {
    // PlayerManager must exist before this panel is enabled, because enabling draws at once.
    const PlayerManager& player = *PlayerManager::inst;
    ShowPlainText(NameText, player.GetNickname());
    ShowNumber(DamageText, player.GetTotalDamage());
    ShowNumber(HealthText, player.GetTotalHealth());
    ShowNumber(ArmorText, player.GetTotalArmor());
    ShowNumber(LevelText, player.GetPlayerLevel());
    ShowNumber(TrophiesText, player.GetTrophies());
    ShowNumber(TierText, player.GetCurrentTier());
}

VM_DESCRIBE(WildcardInfoPopupUIController, PCGBehaviour) {
    VM_REQUIRED(ShopButton, BattlePassButton);
    VM_FIELDS(OnGoToShop, OnGoToBattlePass);
}

void WildcardInfoPopupUIController::OnCreate() {
    // Both buttons are used without a null check, which is why they are declared as required
    // above.
    ShopButton->OnClick.Add({this, &WildcardInfoPopupUIController::GoToShop});
    BattlePassButton->OnClick.Add({this, &WildcardInfoPopupUIController::GoToBattlePass});
}

void WildcardInfoPopupUIController::GoToShop() {
    // Listeners run before the navigation starts.
    OnGoToShop.Invoke();
    GameController::inst->GotoShop();
}

void WildcardInfoPopupUIController::GoToBattlePass() {
    OnGoToBattlePass.Invoke();
    GameController::inst->GotoBattlePass();
}

}  // namespace vm
