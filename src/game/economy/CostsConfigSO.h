#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "game/foundation/content/RuntimeLoadable.h"

namespace vm {

class CostsConfigSO;
class CurrencySO;
class LoadedCurrency;

/// One row of a level table. The row at index L is the cost of going from level L to L + 1.
struct LevelCosts {
    /// For the author only: rows are used by position.
    int level = 0;
    int goldCost = 0;
    int cardCost = 0;
    /// "uncommon", "rare", "epic" or "legendary": which of the item's materials is paid.
    std::string materialRarity;
    int materialCost = 0;
    int xpReward = 0;
};
using WeaponLevelCosts = LevelCosts;
using TalentLevelCosts = LevelCosts;

/// The cost tables with their two currencies.
class LoadedCostsConfig : public Object {
public:
    Asset<CostsConfigSO> Config;
    Ptr<LoadedCurrency> Gold;
    Ptr<LoadedCurrency> Gems;
};

/// What levels cost and what surplus cards are worth. A table's row count is the highest level.
class CostsConfigSO : public PCGSerializedAsset, public IRuntimeLoadable<LoadedCostsConfig> {
public:
    Asset<CurrencySO> goldConfig;
    Asset<CurrencySO> gemConfig;
    int weaponCardGoldValue = 5;
    std::vector<WeaponLevelCosts> weaponLevel;
    /// By rarity, from uncommon.
    std::vector<int> talentCardGoldValues{10, 100, 1000, 15000};
    std::vector<TalentLevelCosts> talentLevel;
    /// The minutes of a chest's unlock time that one gem buys.
    int gemToMinutes = 10;

    Task<Ptr<LoadedCostsConfig>> LoadAsync() const override;
};

}  // namespace vm
