#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "game/foundation/content/RuntimeLoadable.h"

namespace vm {

class BattlePassGlobalConfigSO;
class BattlePassQuestsConfigSO;
class BundleConfigSO;
class CosmeticSO;
class CostsConfigSO;
class CurrencySO;
class CustomMatchesSO;
class DailyRewardGlobalSO;
class EnemySO;
class EventConfigSO;
class GlobalConfigSO;
class GuildsSO;
class InteractableSO;
class LoadedTier;
class LootTableSO;
class PlayerBotProfileSO;
class PlayerConfigSO;
class PromoCodeGroupSO;
class QuestConfigSO;
class ReofferConfigSO;
class RewardDefinition;
class RewardRowListSO;
class RewardSO;
class ScheduleConfigSO;
class StatusEffectSO;
class TalentSO;
class TierMapSO;
class TierSO;
class TimedCosmeticSO;
class TokenPoolConfigSO;
class TournamentGlobalConfigSO;
class WeaponSO;

/// How likely one rarity is, as a weight.
struct RarityTable {
    int rarity = 1;
    int chance = 25;
};

/// The global configuration with all tiers, in their order.
class LoadedGlobalConfig : public Object {
public:
    Asset<GlobalConfigSO> Config;
    std::vector<Ptr<LoadedTier>> Tiers;
};

/// The tuning that all matches share, and the trophy ladder. Times are seconds unless named otherwise.
class GlobalConfigSO : public PCGSerializedAsset, public IRuntimeLoadable<LoadedGlobalConfig> {
public:
    std::string lastModifiedTime;
    int serverUpdateIntervalMS = 100;
    float abilityTickInterval = 1;
    float spawnInvulnerability = 1;
    bool botsAutoCollectPowerups = true;
    int matchExpirationSeconds = 600;
    std::vector<RarityTable> rarityChances;
    std::vector<float> portalIntervals;
    /// Tier 1 first.
    std::vector<Asset<TierSO>> tierSOOrder;

    Task<Ptr<LoadedGlobalConfig>> LoadAsync() const override;
};

/// Lists every table of the game's content. Documents and messages name an entry by its Name().
class VaultmarchConfigRootSO : public PCGSerializedAsset {
public:
    static constexpr const char* kAddress = "Design/ConfigRoot";

    Asset<GlobalConfigSO> global;
    Asset<PlayerConfigSO> player;
    Asset<CostsConfigSO> costs;
    std::vector<Asset<WeaponSO>> weapons;
    std::vector<Asset<TalentSO>> talents;
    std::vector<Asset<RewardSO>> rewards;
    std::vector<Asset<CosmeticSO>> cosmetics;
    std::vector<Asset<TimedCosmeticSO>> timedCosmetics;
    std::vector<Asset<TierMapSO>> maps;
    std::vector<Asset<CurrencySO>> currencies;
    std::vector<Asset<BundleConfigSO>> bundles;
    std::vector<Asset<ReofferConfigSO>> reoffers;
    std::vector<Asset<EnemySO>> enemies;
    std::vector<Asset<InteractableSO>> interactables;
    std::vector<Asset<RewardRowListSO>> rewardRows;
    std::vector<Asset<LootTableSO>> lootTables;
    std::vector<Asset<PlayerBotProfileSO>> botProfiles;
    std::vector<Asset<StatusEffectSO>> statusEffects;

    // Live events, the season and the social features.
    Asset<TournamentGlobalConfigSO> weeklyTournaments;
    Asset<DailyRewardGlobalSO> dailyRewards;
    Asset<GuildsSO> guilds;
    Asset<CustomMatchesSO> customMatches;
    Asset<BattlePassQuestsConfigSO> seasonPassQuests;
    Asset<TokenPoolConfigSO> tokenPool;
    Asset<ScheduleConfigSO> liveOpsSchedule;
    Asset<BattlePassGlobalConfigSO> seasonPasses;
    std::vector<Asset<QuestConfigSO>> quests;
    std::vector<Asset<EventConfigSO>> events;
    std::vector<Asset<PromoCodeGroupSO>> promoGroups;

    /// The weapon, cosmetic, currency, chest or talent that a reward reference names, or none.
    Asset<RewardDefinition> FindReward(std::string_view type, std::string_view name) const;
};

/// The first definition of that name, or none.
template <class T>
Asset<T> FindByName(const std::vector<Asset<T>>& definitions, std::string_view name) {
    for (const Asset<T>& definition : definitions) {
        if (definition && definition->Name() == name) return definition;
    }
    return {};
}

}  // namespace vm
