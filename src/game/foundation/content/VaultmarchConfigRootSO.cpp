/*
 * Names the described fields of the global configuration and the content root, loads the trophy
 * ladder's tiers, and turns a reward reference into its definition. GlobalConfigSO::LoadAsync
 * gives a new loaded object per call, and FindReward first picks a table by type and then searches
 * it by name.
 */
#include "game/foundation/content/VaultmarchConfigRootSO.h"

#include "game/combat/definitions/EnemySO.h"
#include "game/combat/definitions/InteractableSO.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/daily/DailyRewardGlobalSO.h"
#include "game/economy/BundleConfigSO.h"
#include "game/economy/CostsConfigSO.h"
#include "game/economy/RewardRowListSO.h"
#include "game/economy/RewardSO.h"
#include "game/events/EventConfigSO.h"
#include "game/liveops/season/BattlePassConfigSO.h"
#include "game/liveops/season/QuestConfigSO.h"
#include "game/liveops/season/TokenPoolManager.h"
#include "game/match/TierMapSO.h"
#include "game/player/PlayerConfigSO.h"
#include "game/progression/CosmeticSO.h"
#include "game/progression/TalentSO.h"
#include "game/progression/TierSO.h"
#include "game/progression/WeaponSO.h"
#include "game/promo/PromoCodeManager.h"
#include "game/social/guilds/GuildsSO.h"
#include "game/tournament/TournamentConfigSO.h"

namespace vm {

VM_DESCRIBE_RECORD(RarityTable) {
    VM_FIELDS(rarity, chance);
}

VM_DESCRIBE(GlobalConfigSO, PCGSerializedAsset) {
    VM_FIELDS(lastModifiedTime, serverUpdateIntervalMS, abilityTickInterval, spawnInvulnerability,
              botsAutoCollectPowerups, matchExpirationSeconds, rarityChances, portalIntervals, tierSOOrder);
}

Task<Ptr<LoadedGlobalConfig>> GlobalConfigSO::LoadAsync() const {
    const auto loaded = New<LoadedGlobalConfig>();
    loaded->Config = this;
    // The loads run together, yet the results keep the order of tierSOOrder, so index 0 is tier 1.
    // A missing tier leaves a null at its index instead of shifting the later ones, so readers
    // must check for it. If a running load fails, this one fails too.
    loaded->Tiers = co_await LoadAllAsync(tierSOOrder);
    co_return loaded;
}

VM_DESCRIBE(VaultmarchConfigRootSO, PCGSerializedAsset) {
    VM_FIELDS(dailyRewards);
    VM_FIELDS(global, player, costs, weapons, talents, rewards, cosmetics, timedCosmetics, maps, currencies,
              bundles, reoffers, enemies, interactables, rewardRows, lootTables, botProfiles, statusEffects);
    VM_FIELDS(events);
    VM_FIELDS(seasonPassQuests, quests);
    VM_FIELDS(seasonPasses, tokenPool, promoGroups);
    VM_FIELDS(weeklyTournaments);
    VM_FIELDS(guilds);
}

Asset<RewardDefinition> VaultmarchConfigRootSO::FindReward(std::string_view type,
                                                           std::string_view name) const {
    // The type text must match exactly, including case. It selects the table, so a weapon and a
    // currency may share a name without being confused. A type outside these five gives none, just
    // as an unknown name does.
    if (type == "WeaponSO") return FindByName(weapons, name);
    if (type == "CosmeticSO") return FindByName(cosmetics, name);
    if (type == "CurrencySO") return FindByName(currencies, name);
    if (type == "RewardSO") return FindByName(rewards, name);
    if (type == "TalentSO") return FindByName(talents, name);
    return {};
}

}  // namespace vm
