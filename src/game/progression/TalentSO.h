#pragma once

#include "game/progression/CardItemSO.h"

namespace vm {

class LoadedPerk;
class LoadedTalent;
class PerkSO;

/// A bonus that is put into a slot of a loadout. Its state is "talents"[name]: "level", "cards", "seen".
class TalentSO : public CardItemSO, public IRuntimeLoadable<LoadedTalent> {
public:
    static constexpr const char* OFFENSE = "offense";
    static constexpr const char* DEFENSE = "defense";

    /// A perk that the talent gives to some weapons.
    struct ActivePerkRule {
        Asset<PerkSO> perk;
        Asset<RewardItemValueList> weaponList;

        bool AppliesTo(std::string_view weaponName) const;
    };

    TalentSO();

    /// From 2 (uncommon) to 5 (legendary).
    int rarity = 2;
    /// Also the key of a loadout's slot list.
    std::string category = OFFENSE;
    /// It stands for an empty slot on the screens.
    bool isEmpty = false;
    Term compatabilityDescription;
    Asset<PerkSO> activePerkDisplay;
    std::vector<ActivePerkRule> activePerkRules;
    /// The bonus at level 1, and what each further level adds.
    Asset<PerkSO> passiveBasePerk;
    Asset<PerkSO> passiveAdditivePerk;

    std::string_view StateKey() const override { return "talents"; }
    Dict NewState(const Dict& player) const override;
    const std::vector<LevelCosts>& LevelRows(const CostsConfigSO& costs) const override;
    int CardGoldValue(const CostsConfigSO& costs) const override;
    /// A rarer talent starts higher, for the same card prices.
    int minLevel() const override;
    int getCostLevelFromTalentLevel(int level) const { return CostLevel(level); }

    /// That of its active perk.
    std::string displayDescription() const;
    std::string analyticsType() const override { return "Rune Card"; }
    bool displayRarityAsStars() const { return false; }
    int displayRarity() const { return rarity; }
    /// With the equipped weapon.
    bool isActivePerkEnabled() const;

    Task<Ptr<LoadedTalent>> LoadAsync() const override;
    Task<Ptr<ILoadedDisplayableReward>> LoadDisplayableRewardAsync() const override;

private:
    void OnRead() override;
};

/// A talent with its icon, materials and perks.
class LoadedTalent : public LoadedRewardOf<TalentSO> {
public:
    LoadedMaterials MaterialsByRarity;

    Asset<Sprite> displayIconBackground() const override;
    std::string displayCompatability() const { return Config->compatabilityDescription.Translate(); }
    /// Throws RuntimeDataNotLoadedException for a perk that is not the talent's.
    Ptr<LoadedPerk> GetPerk(const Asset<PerkSO>& perk) const;

private:
    friend class TalentSO;

    LoadedLookup<PerkSO, LoadedPerk> perks;
};

}  // namespace vm
