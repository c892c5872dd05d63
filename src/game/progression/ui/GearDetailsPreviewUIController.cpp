/*
 * Fills a weapon card from a LoadedWeapon that is already complete, so nothing is awaited here.
 * Initialize stores the weapon, and the four Show methods then read it from there, each filling
 * its own part of the card. Only the stats depend on the player, through the level in the weapon's
 * state; the rest comes from the weapon itself.
 */
#include "game/progression/ui/GearDetailsPreviewUIController.h"

#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/foundation/content/UIConfigSO.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/ui/TooltipUIController.h"
#include "game/match/ui/PerkIcons.h"
#include "game/player/PlayerManager.h"
#include "game/progression/WeaponSO.h"

namespace vm {
namespace {

/// An element without a colour keeps the label's own.
void ShowInElementColor(const Ref<Label>& label, std::string text, const std::string& element) {
    if (!label) return;
    label->SetText(std::move(text));
    const auto& colors = PlayerManager::inst->uiConfig->ElementColors;
    if (const auto found = colors.find(element); found != colors.end()) label->SetColor(found->second);
}

}  // namespace

VM_DESCRIBE(GearDetailsPreviewUIController, PCGBehaviour) {
    VM_FIELDS(TitleText, ElementText, GearIcon, GearBackground, DamageText, HealthText, ArmorText,
              PassivePerkController, AbilityTooltip, AbilityIcon, AbilityTitleText, StatusTooltip, StatusIcon,
              StatusTitleText, StatusDescriptionText);
}

void GearDetailsPreviewUIController::Initialize(Ptr<const LoadedWeapon> newWeapon) {
    if (!newWeapon) return;
    // It has to be stored before the Show methods run, because they dereference it without a test.
    weapon = std::move(newWeapon);
    ShowIdentity();
    ShowAbility();
    ShowStatus();
    ShowStats();
}

void GearDetailsPreviewUIController::ShowIdentity() const {
    const UIConfigSO& config = *PlayerManager::inst->uiConfig;
    const WeaponSO& definition = *weapon->Config;
    ShowSprite(GearIcon, weapon->displayIcon());
    // The card uses the background for locked gear whatever the weapon's rarity. If the config has
    // no such sprite, the image keeps its own.
    const auto locked = config.GearBackgroundSprites.find(RarityBackground::Locked);
    if (locked != config.GearBackgroundSprites.end()) ShowSprite(GearBackground, locked->second);
    // WeaponSO::LoadAsync sets passivePerk only when passivePerks has an entry, so front() below
    // is valid whenever this test passes.
    if (PassivePerkController && weapon->passivePerk) {
        PassivePerkController->Initialize(PlayerManager::inst->uiConfig, weapon->passivePerk,
                                          definition.passivePerks.front()->rarity, 0);
    }
    ShowText(TitleText, weapon->displayTitle());
    ShowInElementColor(ElementText, UIConfigSO::GetElementText(definition.element), definition.element);
}

// The unset case is sorted out first because GetAbility throws for what the weapon did not load. A
// special ability that is set is found, as LoadAsync takes it in through GetAbilityConfigs. None
// gives an empty title.
void GearDetailsPreviewUIController::ShowAbility() const {
    const Ptr<LoadedAbility> ability =
        weapon->Config->specialAbility ? weapon->GetAbility(weapon->Config->specialAbility) : nullptr;
    if (AbilityTooltip) AbilityTooltip->UpdateView(ability);
    ShowText(AbilityTitleText, ability ? ability->displayTitle() : "");
    ShowSprite(AbilityIcon, ability ? ability->displayIcon() : nullptr);
}

void GearDetailsPreviewUIController::ShowStatus() const {
    const Asset<StatusEffectSO>& config = weapon->Config->weaponStatusEffect;
    const Ptr<LoadedStatusEffect> status = config ? weapon->GetStatusEffect(config) : nullptr;
    if (StatusTooltip) StatusTooltip->UpdateView(status);
    ShowSprite(StatusIcon, status ? status->displayIconReward() : nullptr);
    // The colour follows the weapon's element, not the status.
    ShowInElementColor(StatusTitleText, status ? status->displayTitle() : "", weapon->Config->element);
    ShowText(StatusDescriptionText, status ? status->displayDescription() : "");
}

void GearDetailsPreviewUIController::ShowStats() const {
    const std::vector<WeaponMatchLevelConfig>& levels = weapon->Config->matchLevels;
    // This also protects the clamp below, whose upper bound must not be less than 1.
    if (levels.empty()) return;
    // A weapon that the player does not have reads as level 1.
    const int level = PlayerManager::inst->GetWeaponState(weapon->name()).GetInt("level", 1);
    // Levels count from 1 and rows from 0, and a level past the table uses the last row. With
    // three rows, level 1 reads index 0 and level 5 is clamped to 3 and reads index 2.
    const WeaponMatchLevelConfig& row = levels[std::clamp(level, 1, static_cast<int>(levels.size())) - 1];
    ShowNumber(DamageText, row.newDamage);
    ShowNumber(HealthText, row.newHealth);
    ShowNumber(ArmorText, row.newArmor);
}

}  // namespace vm
