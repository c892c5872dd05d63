/*
 * Describes the cost tables' fields and loads the config with its two currencies; the loaded
 * object points back at the config, so the tables themselves are read there.
 */
#include "game/economy/CostsConfigSO.h"

#include "game/economy/CurrencySO.h"

namespace vm {

VM_DESCRIBE_RECORD(LevelCosts) {
    VM_FIELDS(level, goldCost, cardCost, materialRarity, materialCost, xpReward);
}

VM_DESCRIBE(CostsConfigSO, PCGSerializedAsset) {
    VM_FIELDS(goldConfig, gemConfig, weaponCardGoldValue, weaponLevel, talentCardGoldValues, talentLevel,
              gemToMinutes);
}

Task<Ptr<LoadedCostsConfig>> CostsConfigSO::LoadAsync() const {
    const auto loaded = New<LoadedCostsConfig>();
    loaded->Config = this;
    loaded->Gold = co_await LoadOrDefaultAsync(goldConfig);
    // Starts only once the gold has loaded.
    loaded->Gems = co_await LoadOrDefaultAsync(gemConfig);
    co_return loaded;
}

}  // namespace vm
