/*
 * Describes a weapon asset, keeps its per-player state and loads what it refers to. Reading the
 * asset checks its three classifying words, so a misspelled one fails there and not later in play.
 * Level, rarity and loadout are not in the asset: they are read from and written to the player's
 * state through State(). LoadAsync builds the LoadedWeapon, whose getters then find abilities,
 * statuses and perks by their assets.
 */
#include "game/progression/WeaponSO.h"

#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/PerkSO.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/economy/CostsConfigSO.h"
#include "game/economy/CurrencySO.h"
#include "game/foundation/ApplicationConstants.h"

namespace vm {
namespace {

// The match is exact, case included. The error lists the choices so that the wrong word can be
// corrected in the data.
void RequireOneOf(const std::string& value, std::span<const std::string_view> choices) {
    if (std::ranges::count(choices, value) == 0) {
        throw Error(fmt::format("expected one of {}, not \"{}\"", fmt::join(choices, ", "), value));
    }
}

}  // namespace

VM_DESCRIBE_RECORD(WeaponMatchLevelConfig) {
    VM_FIELDS(newDamage, newHealth, newArmor);
}

VM_DESCRIBE_RECORD(WeaponSO::PerkUnlock) {
    VM_FIELDS(level, perk);
}

VM_DESCRIBE(WeaponSO, CardItemSO) {
    VM_FIELDS(category, typeClass, element, description, attackRange, pvpSightRange, critChance,
              critDamageMultiplier, autoAbilityChain, specialAbility, potionAbility, pickupBuffStatus,
              weaponStatusEffect, passivePerks, matchLevels, numPerkChoices, perkChoiceUnlockLevels, perks,
              defaultPerks);
}

WeaponSO::WeaponSO() {
    displayName = {"New Weapon"};
    type = {"Weapon Card"};
}

void WeaponSO::OnRead() {
    RequireOneOf(category, ApplicationConstants::WeaponCategories);
    RequireOneOf(typeClass, ApplicationConstants::WeaponClasses);
    RequireOneOf(element, ApplicationConstants::WeaponElements);
}

// An unset special or potion ability stays in the list as none, so the chain starts at index 2 in
// every case.
std::vector<Asset<AbilitySO>> WeaponSO::GetAbilityConfigs() const {
    std::vector<Asset<AbilitySO>> abilities{specialAbility, potionAbility};
    abilities.insert(abilities.end(), autoAbilityChain.begin(), autoAbilityChain.end());
    return abilities;
}

// Only the loadout id is taken from the equipped weapon; progress starts afresh. If the equipped
// weapon is at level 12 with talents "b", the new one gets level 1, rarity 1, no cards and talents
// "b".
Dict WeaponSO::NewState(const Dict& player) const {
    const std::string loadoutId = player["weapons"][player.GetString("currentWeapon")]["talents"].ToString();
    return {{"level", 1}, {"rarity", 1}, {"cards", 0}, {"seen", false}, {"talents", loadoutId}};
}

const std::vector<LevelCosts>& WeaponSO::LevelRows(const CostsConfigSO& costs) const {
    return costs.weaponLevel;
}

int WeaponSO::CardGoldValue(const CostsConfigSO& costs) const {
    return costs.weaponCardGoldValue;
}

int WeaponSO::displayRarity() const {
    return State().GetInt("rarity");
}

std::string WeaponSO::currentLoadoutId() const {
    return State().GetString("talents");
}

// It can be const because it writes the player's state and leaves the shared asset alone.
void WeaponSO::SetCurrentLoadoutId(const std::string& id) const {
    State().Set("talents", id);
}

Task<Ptr<LoadedWeapon>> WeaponSO::LoadAsync() const {
    std::vector<Asset<PerkSO>> allPerks;
    // The unlock level plays no part here: perks that the player cannot choose yet are loaded too.
    for (const PerkUnlock& unlock : perks) allPerks.push_back(unlock.perk);
    allPerks.insert(allPerks.end(), defaultPerks.begin(), defaultPerks.end());

    const auto loaded = New<LoadedWeapon>();
    loaded->Config = this;
    loaded->MaterialsByRarity = co_await LoadValuesAsync(materials);
    loaded->iconHandle = co_await iconRef.LoadOrDefaultAsync();
    // Only the first passive perk is loaded, and it is kept apart from the lookup below. GetPerk
    // finds it only if it is also among perks or defaultPerks.
    if (!passivePerks.empty()) loaded->passivePerk = co_await LoadOrDefaultAsync(passivePerks.front());
    loaded->abilities = co_await LoadDistinctAsync(GetAbilityConfigs());
    loaded->statusEffects = co_await LoadDistinctAsync(std::vector{pickupBuffStatus, weaponStatusEffect});
    loaded->perks = co_await LoadDistinctAsync(allPerks);
    co_return loaded;
}

Task<Ptr<ILoadedDisplayableReward>> WeaponSO::LoadDisplayableRewardAsync() const {
    co_return co_await LoadAsync();
}

Ptr<LoadedAbility> LoadedWeapon::GetAbility(const Asset<AbilitySO>& ability) const {
    return GetLoaded(abilities, ability);
}

Ptr<LoadedStatusEffect> LoadedWeapon::GetStatusEffect(const Asset<StatusEffectSO>& status) const {
    return GetLoaded(statusEffects, status);
}

Ptr<LoadedPerk> LoadedWeapon::GetPerk(const Asset<PerkSO>& perk) const {
    return GetLoaded(perks, perk);
}

}  // namespace vm
