/*
 * Works out the player's combat stats and upgrade limits from the raw document and the content
 * tables. A total adds the player's base value for the level to the equipped weapon's value, then
 * scales the sum by the bonus of the talents in that weapon's loadout. Levels count from 1 while
 * the tables are indexed from 0, so the lookups differ by whether they want the current level's
 * row or the next one. Upgrade rules are left to Levelling.
 */
#include "game/player/PlayerManager.h"

#include "game/combat/definitions/PerkKinds.h"
#include "game/economy/CostsConfigSO.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/player/PlayerConfigSO.h"
#include "game/progression/Levelling.h"
#include "game/progression/TalentSO.h"
#include "game/progression/TalentsManager.h"
#include "game/progression/WeaponSO.h"

namespace vm {
namespace {

// Used in headless mode in place of the document's equipped weapon, so the name can be given
// without reading player data.
constexpr const char* kHeadlessWeapon = "Sword_Neutral";

const WeaponMatchLevelConfig& CurrentWeaponValues(const PlayerManager& player) {
    const Asset<WeaponSO> weapon = player.GetCurrentEquippedWeaponSO();
    // Level 1 is entry 0. A state without a level reads as level 1, and a level outside the table
    // is rejected by at().
    return weapon->matchLevels.at(player.GetWeaponState(weapon->Name()).GetInt("level", 1) - 1);
}

// Here the level is the row index itself, with no shift by one. With 10 rows, levels 0 to 9 have a
// cost, while -1 and 10 give 0 rather than failing.
int CardCostAt(const std::vector<LevelCosts>& rows, int level) {
    return level >= 0 && level < std::ssize(rows) ? rows[level].cardCost : 0;
}

// The bonus is a fraction, not a percentage: a base of 200 with 0.15 gives 230.
int WithBonus(int base, float bonus) {
    return RoundToInt((1 + bonus) * static_cast<float>(base));
}

}  // namespace

int PlayerManager::GetPlayerLevel() const {
    return CheckBadContent() ? 1 : rawPlayerData->GetInt("level", 1);
}

int PlayerManager::GetPlayerXP() const {
    return GetRawData().GetInt("xp");
}

bool PlayerManager::IsMaxPlayerLevel() const {
    return GetPlayerLevel() >= std::ssize(GetPlayerConfig()->levelPower);
}

int PlayerManager::GetPlayerXPToNextLevel() const {
    // Level 5 is row 4, so index 5 holds what level 6 needs. At the last level that index would be
    // past the end, which is why the maximum is tested first.
    return IsMaxPlayerLevel() ? 0 : GetPlayerConfig()->levelPower.at(GetPlayerLevel()).xpNeeded;
}

int PlayerManager::GetPlayerBaseDamageForLevel(int level) const {
    // The level must run from 1 to the table's size, as at() rejects anything else; health and
    // armor follow the same rule.
    return GetPlayerConfig()->levelPower.at(level - 1).damage;
}

int PlayerManager::GetPlayerBaseHealthForLevel(int level) const {
    return GetPlayerConfig()->levelPower.at(level - 1).health;
}

int PlayerManager::GetPlayerBaseArmorForLevel(int level) const {
    return GetPlayerConfig()->levelPower.at(level - 1).armor;
}

std::string PlayerManager::GetCurrentEquippedWeapon() const {
    return headlessMode ? kHeadlessWeapon : GetRawData().GetString("currentWeapon");
}

Asset<WeaponSO> PlayerManager::GetCurrentEquippedWeaponSO() const {
    if (CheckBadContent()) return {};
    return GetWeaponConfigById(GetCurrentEquippedWeapon());
}

int PlayerManager::GetCurrentWeaponDamage() const {
    return CurrentWeaponValues(*this).newDamage;
}

int PlayerManager::GetCurrentWeaponHealth() const {
    return CurrentWeaponValues(*this).newHealth;
}

int PlayerManager::GetCurrentWeaponArmor() const {
    return CurrentWeaponValues(*this).newArmor;
}

// Headless mode and an unknown name both give an empty Dict, so callers should read fields with
// defaults that suit a missing weapon.
Dict PlayerManager::GetWeaponState(std::string_view name) const {
    const Asset<WeaponSO> weapon = headlessMode ? nullptr : GetWeaponConfigById(name);
    return weapon ? Levelling::StateOf(*weapon, GetRawData()) : Dict();
}

Dict PlayerManager::GetTalentState(std::string_view name) const {
    const Asset<TalentSO> talent = headlessMode ? nullptr : GetTalentConfigById(name);
    return talent ? Levelling::StateOf(*talent, GetRawData()) : Dict();
}

int PlayerManager::CountOwnedWeapons() const {
    // A record alone does not make a weapon owned; its level has to be above 0.
    const auto isOwned = [](const DictEntry& weapon) { return weapon.Value.AsDict().GetInt("level") > 0; };
    return static_cast<int>(std::ranges::count_if(GetRawData().GetDict("weapons"), isOwned));
}

int PlayerManager::SeenWeaponCount() const {
    const auto isSeen = [](const DictEntry& weapon) { return weapon.Value.AsDict().GetBool("seen"); };
    return static_cast<int>(std::ranges::count_if(GetRawData().GetDict("weapons"), isSeen));
}

int PlayerManager::GetWeaponLevelMax() const {
    // The cost table has one row per level, so its length is the highest level.
    return static_cast<int>(GetCostsConfig()->weaponLevel.size());
}

int PlayerManager::GetTalentLevelMax() const {
    return static_cast<int>(GetCostsConfig()->talentLevel.size());
}

int PlayerManager::GetWeaponCardCost(int level) const {
    return CardCostAt(GetCostsConfig()->weaponLevel, level);
}

int PlayerManager::GetTalentLevelCost(int level) const {
    return CardCostAt(GetCostsConfig()->talentLevel, level);
}

bool PlayerManager::CanUpgradeWeapon(const Asset<WeaponSO>& weapon) const {
    return Levelling::CanUpgrade(*GetCostsConfig(), *weapon, GetRawData());
}

bool PlayerManager::CanUpgradeTalent(const Asset<TalentSO>& talent) const {
    return Levelling::CanUpgrade(*GetCostsConfig(), *talent, GetRawData());
}

bool PlayerManager::CanUptierWeapon(const Asset<WeaponSO>& weapon) const {
    return Levelling::CanUptier(*GetCostsConfig(), *weapon, GetRawData());
}

// Adds up the passive talents of one perk kind in the loadout named by the equipped weapon. The
// kind must match exactly: a perk class derived from the requested one is not counted.
float PlayerManager::getBonusPercentIncreaseForType(const std::type_info& perkKind) const {
    const std::string loadoutId = GetWeaponState(GetCurrentEquippedWeapon()).GetString("talents");
    const Ptr<TalentLoadoutData> loadout =
        talentsManager ? talentsManager->GetLoadoutForId(loadoutId) : nullptr;
    // A missing manager or an unknown loadout means no bonus, not an error.
    if (!loadout) return 0;
    float bonus = 0;
    for (const auto& slots : {loadout->Offense, loadout->Defense}) {
        for (const std::string& name : slots) {
            // An empty name is skipped before the lookup, which would otherwise log it as a
            // missing talent.
            const Asset<TalentSO> talent = name.empty() ? nullptr : GetTalentConfigById(name);
            if (!talent || !talent->passiveBasePerk || *talent->passiveBasePerk->GetType().Type != perkKind)
                continue;
            const Asset<PerkSO> additive = talent->passiveAdditivePerk;
            const float perLevel = additive ? additive->displayablePercentIncrease() / 100 : 0;
            const auto levelsGained = static_cast<float>(GetTalentState(name).GetInt("level") - 1);
            // The base perk counts in full and the additive perk once per level above the first. A
            // base of 10 percent with 2 percent per level at level 4 adds 0.10 + 0.02 * 3 = 0.16
            // to the sum so far.
            bonus = perLevel * levelsGained +
                    (talent->passiveBasePerk->displayablePercentIncrease() / 100 + bonus);
        }
    }
    return bonus;
}

// General damage perks count towards both automatic and ability damage. The two bonuses are added,
// not multiplied: 0.10 and 0.05 give 0.15.
float PlayerManager::GetBonusAutoDamagePercent() const {
    return getBonusPercentIncreaseForType(typeid(DamagePerkSO)) +
           getBonusPercentIncreaseForType(typeid(AutoDamagePerkSO));
}

float PlayerManager::GetBonusAbilityDamagePercent() const {
    return getBonusPercentIncreaseForType(typeid(DamagePerkSO)) +
           getBonusPercentIncreaseForType(typeid(AbilityDamagePerkSO));
}

float PlayerManager::GetBonusHealthPercent() const {
    return getBonusPercentIncreaseForType(typeid(HealthPerkSO));
}

float PlayerManager::GetBonusArmorPercent() const {
    return getBonusPercentIncreaseForType(typeid(ArmorPerkSO));
}

// Uses the automatic attack bonus, so ability perks do not show in this total. A base of 100, a
// weapon of 60 and a bonus of 0.25 give 200.
int PlayerManager::GetTotalDamage() const {
    return WithBonus(GetPlayerBaseDamage() + GetCurrentWeaponDamage(), GetBonusAutoDamagePercent());
}

int PlayerManager::GetTotalHealth() const {
    return WithBonus(GetPlayerBaseHealth() + GetCurrentWeaponHealth(), GetBonusHealthPercent());
}

int PlayerManager::GetTotalArmor() const {
    return WithBonus(GetPlayerBaseArmor() + GetCurrentWeaponArmor(), GetBonusArmorPercent());
}

}  // namespace vm
