#pragma once

#include "game/combat/definitions/AbilitySO.h"

namespace vm {

class EntityTagConstant;
class LoadedEnemy;
class StatusEffectSO;

/// How much a monster is preferred as a target.
enum class TargetPriority { VeryLow = 10, Low = 20, Normal = 30, High = 40, VeryHigh = 50 };

/// One kind of monster or pet.
class EnemySO : public PCGSerializedAsset, public IRuntimeLoadable<LoadedEnemy> {
public:
    Term displayName{"New Enemy"};
    /// The name of its view's template, in the folder of enemy templates.
    std::string template_;
    /// In the order of their indices. No ability may be there twice, nor be the one used on death.
    std::vector<Asset<AbilitySO>> abilities;
    Asset<AbilitySO> onDeathAbility;
    std::vector<Asset<EntityTagConstant>> entityTags;

    // Only the match server reads the rest.
    /// Names its behaviour.
    std::string brainFilename = "DefaultBrain";
    TargetPriority priority = TargetPriority::Normal;
    int xpReward = 5;
    int maxHealth = 100;
    int baseDamage = 1;
    int baseArmor = 0;
    int tournamentPointsReward = 0;
    // The labels of those five in the balance table.
    std::string xpBalanceNdx;
    std::string healthBalanceNdx;
    std::string damageBalanceNdx;
    std::string armorBalanceNdx;
    std::string tournamentPointsBalanceNdx;

    float radius = 1;
    bool isFlying = false;
    bool skipAvoidance = false;
    bool immuneToMovementEffects = false;
    bool followsMasterThroughPortals = false;
    bool ignoreAsClearCondition = false;
    float runSpeed = 2;
    float sprintSpeed = 3;
    float sightRange = 5;
    float agroRange = 3;
    float attackRange = 2;
    float pickupDropChanceSmall = 0;
    float pickupDropChanceBig = 0;
    std::vector<Asset<StatusEffectSO>> startWithEffectConfigs;

    std::string displayTitle() const;
    /// The index after the last of `abilities` names the ability used on death; any further one names none.
    Asset<AbilitySO> GetAbilityConfig(int abilityNdx) const;
    Task<Ptr<LoadedEnemy>> LoadAsync() const override;
};

/// A monster with its abilities.
class LoadedEnemy : public Object {
public:
    /// Throws when two of the abilities have one definition.
    LoadedEnemy(Asset<EnemySO> config, std::vector<Ptr<LoadedAbility>> abilities,
                Ptr<LoadedAbility> onDeathAbility);

    const Asset<EnemySO> Config;
    const std::vector<Ptr<LoadedAbility>> Abilities;
    const Ptr<LoadedAbility> OnDeathAbility;

    /// Throws RuntimeDataNotLoadedException for an ability that the monster does not have.
    Ptr<LoadedAbility> GetAbility(const Asset<AbilitySO>& ability) const;

private:
    void Index(const Ptr<LoadedAbility>& ability);

    LoadedLookup<AbilitySO, LoadedAbility> abilitiesByConfig;
};

}  // namespace vm
