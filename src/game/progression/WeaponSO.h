#pragma once

#include "game/progression/CardItemSO.h"

namespace vm {

class AbilitySO;
class LoadedAbility;
class LoadedPerk;
class LoadedStatusEffect;
class LoadedWeapon;
class PerkSO;
class StatusEffectSO;

/// What a weapon adds to the player's own values at one of its levels.
struct WeaponMatchLevelConfig {
    int newDamage = 0;
    int newHealth = 0;
    int newArmor = 0;
};

/// What the player fights with. Its state is "weapons"[name]: "level", "rarity", "cards", "seen", "talents".
class WeaponSO : public CardItemSO, public IRuntimeLoadable<LoadedWeapon> {
public:
    /// A perk that can be offered from a weapon level on.
    struct PerkUnlock {
        int level = 1;
        Asset<PerkSO> perk;
    };

    WeaponSO();

    // The choices for these three are in ApplicationConstants.
    std::string category = "Sword";
    std::string typeClass = "Melee";
    std::string element = "Neutral";
    Term description{"<description>"};
    float attackRange = 1;
    float pvpSightRange = 3;
    float critChance = 0.1f;
    float critDamageMultiplier = 0.5f;
    std::vector<Asset<AbilitySO>> autoAbilityChain;
    Asset<AbilitySO> specialAbility;
    Asset<AbilitySO> potionAbility;
    Asset<StatusEffectSO> pickupBuffStatus;
    Asset<StatusEffectSO> weaponStatusEffect;
    /// The first is the weapon's passive perk.
    std::vector<Asset<PerkSO>> passivePerks;
    /// From level 1.
    std::vector<WeaponMatchLevelConfig> matchLevels;
    int numPerkChoices = 1;
    std::vector<int> perkChoiceUnlockLevels{20, 30};
    std::vector<PerkUnlock> perks;
    std::vector<Asset<PerkSO>> defaultPerks;

    /// The special ability, the potion, then the attack chain.
    std::vector<Asset<AbilitySO>> GetAbilityConfigs() const;

    std::string_view StateKey() const override { return "weapons"; }
    /// A new weapon is bound to the loadout of the equipped one.
    Dict NewState(const Dict& player) const override;
    const std::vector<LevelCosts>& LevelRows(const CostsConfigSO& costs) const override;
    int CardGoldValue(const CostsConfigSO& costs) const override;

    std::string displayDescription() const { return description.Translate(); }
    std::string analyticsType() const override { return "Weapon Card"; }
    bool displayRarityAsStars() const { return true; }
    int displayRarity() const;
    std::string currentLoadoutId() const;
    void SetCurrentLoadoutId(const std::string& id) const;

    Task<Ptr<LoadedWeapon>> LoadAsync() const override;
    Task<Ptr<ILoadedDisplayableReward>> LoadDisplayableRewardAsync() const override;

private:
    void OnRead() override;
};

/// A weapon with its icon, materials, abilities, statuses and perks.
class LoadedWeapon : public LoadedRewardOf<WeaponSO> {
public:
    LoadedMaterials MaterialsByRarity;
    Ptr<LoadedPerk> passivePerk;

    // These throw RuntimeDataNotLoadedException for what is not the weapon's.
    Ptr<LoadedAbility> GetAbility(const Asset<AbilitySO>& ability) const;
    Ptr<LoadedStatusEffect> GetStatusEffect(const Asset<StatusEffectSO>& status) const;
    Ptr<LoadedPerk> GetPerk(const Asset<PerkSO>& perk) const;

private:
    friend class WeaponSO;

    LoadedLookup<AbilitySO, LoadedAbility> abilities;
    LoadedLookup<StatusEffectSO, LoadedStatusEffect> statusEffects;
    LoadedLookup<PerkSO, LoadedPerk> perks;
};

}  // namespace vm
