/*
 * Registers the content fields of every quest rule kind and refuses filter values that are not
 * known. A kind whose filter is a plain string or number has an OnRead that checks it and throws,
 * so a misspelt element or category stops the read instead of ending up in a quest. Kinds with
 * just an amount, an asset reference or an enum have no check here.
 */
#include "game/liveops/season/QuestRules.h"

#include "game/combat/definitions/PerkSO.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/combat/definitions/filters/TargetFilters.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/progression/WeaponSO.h"

namespace vm {
namespace {

// Compares exactly, case included: "melee" does not pass for "Melee". The error lists the accepted
// choices next to the refused value.
void RequireOneOf(const std::string& value, std::span<const std::string_view> choices) {
    if (std::ranges::count(choices, value) == 0) {
        throw Error(fmt::format("expected one of {}, not \"{}\"", fmt::join(choices, ", "), value));
    }
}

}  // namespace

// The killType field is described below, so its enumerators are listed here; one added to the enum
// belongs in this list too.
VM_ENUM(DefeatPlayersRule::PlayerKillType, Any, Invader, Defender);

VM_DESCRIBE(PerksChosenRule, BaseQuestRule) {
    VM_FIELDS(numChosen, rarity);
}
void PerksChosenRule::OnRead() {
    // Both ends are allowed, so 0 and 6 are refused. The bounds come from the enum but the message
    // spells out 1 to 5, so a change to the rarities must touch both.
    if (rarity < static_cast<int>(PerkRarities::Common) || rarity > static_cast<int>(PerkRarities::Legendary))
        throw Error(fmt::format("expected a perk rarity from 1 to 5, not {}", rarity));
}

VM_DESCRIBE(DealAbilityDamageRule, BaseQuestRule) {
    VM_FIELDS(damage);
}

VM_DESCRIBE(DealAbilityDamageWithWeaponElementRule, BaseQuestRule) {
    VM_FIELDS(damage, element);
}
void DealAbilityDamageWithWeaponElementRule::OnRead() {
    // Checks whatever the field holds, so the default "Neutral" must stay among the weapon
    // elements.
    RequireOneOf(element, ApplicationConstants::WeaponElements);
}

VM_DESCRIBE(DealAbilityDamageWithWeaponTypeRule, BaseQuestRule) {
    VM_FIELDS(damage, category);
}
void DealAbilityDamageWithWeaponTypeRule::OnRead() {
    // Checks against weapon classes, whereas the other weapon type rules check against weapon
    // categories. A category of "Sword" belongs to those and "Melee" to this one.
    RequireOneOf(category, ApplicationConstants::WeaponClasses);
}

VM_DESCRIBE(DealDamageRule, BaseQuestRule) {
    VM_FIELDS(damage);
}

VM_DESCRIBE(DealDamageWithWeaponElementRule, BaseQuestRule) {
    VM_FIELDS(damage, element);
}
void DealDamageWithWeaponElementRule::OnRead() {
    RequireOneOf(element, ApplicationConstants::WeaponElements);
}

VM_DESCRIBE(DealDamageWithWeaponTypeRule, BaseQuestRule) {
    VM_FIELDS(damage, category);
}
void DealDamageWithWeaponTypeRule::OnRead() {
    RequireOneOf(category, ApplicationConstants::WeaponCategories);
}

VM_DESCRIBE(DefeatEnemiesRule, BaseQuestRule) {
    VM_FIELDS(count, entityTag);
}

VM_DESCRIBE(DefeatEnemiesWithWeaponRule, BaseQuestRule) {
    VM_FIELDS(count, entityTag, weapon);
}

VM_DESCRIBE(DefeatEnemiesWithWeaponElementRule, BaseQuestRule) {
    VM_FIELDS(count, entityTag, element);
}
void DefeatEnemiesWithWeaponElementRule::OnRead() {
    RequireOneOf(element, ApplicationConstants::WeaponElements);
}

VM_DESCRIBE(DefeatEnemiesWithWeaponTypeRule, BaseQuestRule) {
    VM_FIELDS(count, entityTag, category);
}
void DefeatEnemiesWithWeaponTypeRule::OnRead() {
    RequireOneOf(category, ApplicationConstants::WeaponCategories);
}

VM_DESCRIBE(DefeatPlayersRule, BaseQuestRule) {
    VM_FIELDS(numPlayers, killType);
}

VM_DESCRIBE(UsePotionRule, BaseQuestRule) {
    VM_FIELDS(numUses);
}

VM_DESCRIBE(RollRule, BaseQuestRule) {
    VM_FIELDS(numRolls);
}

VM_DESCRIBE(StatusAppliedRule, BaseQuestRule) {
    VM_FIELDS(count, status);
}

VM_DESCRIBE(HealingRule, BaseQuestRule) {
    VM_FIELDS(health);
}

VM_DESCRIBE(WinMatchRule, BaseQuestRule) {
    VM_FIELDS(numWins);
}

VM_DESCRIBE(WinMatchWithWeaponRule, BaseQuestRule) {
    VM_FIELDS(numWins, weapon);
}

VM_DESCRIBE(WinMatchWithWeaponElementRule, BaseQuestRule) {
    VM_FIELDS(numWins, element);
}
void WinMatchWithWeaponElementRule::OnRead() {
    RequireOneOf(element, ApplicationConstants::WeaponElements);
}

VM_DESCRIBE(WinMatchWithWeaponTypeRule, BaseQuestRule) {
    VM_FIELDS(numWins, category);
}
void WinMatchWithWeaponTypeRule::OnRead() {
    RequireOneOf(category, ApplicationConstants::WeaponCategories);
}

}  // namespace vm
