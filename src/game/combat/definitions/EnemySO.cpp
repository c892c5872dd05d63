/*
 * Answers which ability an index of a monster means, and loads a monster with its abilities.
 * LoadAsync awaits the listed abilities and then the one used on death, and hands both to the
 * LoadedEnemy constructor. That indexes them by definition, which is how GetAbility finds them
 * later.
 */
#include "game/combat/definitions/EnemySO.h"

#include "game/combat/definitions/StatusEffectSO.h"
#include "game/combat/definitions/filters/TargetFilters.h"
#include "game/foundation/localization/LocalizationUtilities.h"

namespace vm {

VM_ENUM(TargetPriority, VeryLow, Low, Normal, High, VeryHigh);

VM_DESCRIBE(EnemySO, PCGSerializedAsset) {
    VM_FIELDS(displayName, template_, abilities, onDeathAbility, entityTags, brainFilename, priority);
    VM_FIELDS(xpReward, maxHealth, baseDamage, baseArmor, tournamentPointsReward);
    VM_FIELDS(xpBalanceNdx, healthBalanceNdx, damageBalanceNdx, armorBalanceNdx, tournamentPointsBalanceNdx);
    VM_FIELDS(radius, isFlying, skipAvoidance, immuneToMovementEffects, followsMasterThroughPortals,
              ignoreAsClearCondition, runSpeed, sprintSpeed, sightRange, agroRange, attackRange,
              pickupDropChanceSmall, pickupDropChanceBig, startWithEffectConfigs);
}

std::string EnemySO::displayTitle() const {
    return LocalizationUtilities::TryGetTranslation(displayName.Key);
}

Asset<AbilitySO> EnemySO::GetAbilityConfig(int abilityNdx) const {
    // With three listed abilities, 0 to 2 pick from the list, 3 gives the ability used on death,
    // and -1 or 4 gives none.
    if (abilityNdx < 0 || abilityNdx > std::ssize(abilities)) return {};
    return abilityNdx == std::ssize(abilities) ? onDeathAbility : abilities[abilityNdx];
}

Task<Ptr<LoadedEnemy>> EnemySO::LoadAsync() const {
    const std::vector<Ptr<LoadedAbility>> loadedAbilities = co_await LoadAllAsync(abilities);
    const Ptr<LoadedAbility> loadedOnDeath = co_await LoadOrDefaultAsync(onDeathAbility);
    co_return New<LoadedEnemy>(this, loadedAbilities, loadedOnDeath);
}

LoadedEnemy::LoadedEnemy(Asset<EnemySO> config, std::vector<Ptr<LoadedAbility>> abilities,
                         Ptr<LoadedAbility> onDeathAbility)
    : Config(std::move(config)), Abilities(std::move(abilities)), OnDeathAbility(std::move(onDeathAbility)) {
    // Reads the members, since the parameters of nearly the same name have been moved from by now.
    for (const Ptr<LoadedAbility>& ability : Abilities) Index(ability);
    Index(OnDeathAbility);
}

Ptr<LoadedAbility> LoadedEnemy::GetAbility(const Asset<AbilitySO>& ability) const {
    return GetLoaded(abilitiesByConfig, ability);
}

void LoadedEnemy::Index(const Ptr<LoadedAbility>& ability) {
    // A missing ability, as OnDeathAbility may be, is skipped. For a definition already present,
    // emplace inserts nothing and reports false, so the duplicate ends the construction instead of
    // being dropped silently.
    if (ability && !abilitiesByConfig.emplace(ability->Config, ability).second) {
        throw Error("{} lists the ability {} twice", Config->Name(), ability->Config->Name());
    }
}

}  // namespace vm
