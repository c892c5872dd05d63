// Chests and their loot. Only the backend draws from the tables; the client shows what they may give.
#pragma once

#include <array>

#include "game/economy/RewardDefinition.h"

namespace vm {

class CurrencySO;
class LoadedLootTable;
class LoadedReward;
class LoadedTableRoll;
class LoadedTournamentTier;

/// One entry of a loot table.
struct LootRoll {
    /// A reward, or a loot table to draw from in turn.
    Asset<PCGSerializedAsset> itemObject;
    /// Multiplies the count of the roll that draws this entry.
    float mult = 1;
    int weight = 1;
};

/// Weighted entries, of which a roll draws one.
class LootTableSO : public PCGSerializedAsset, public IRuntimeLoadable<LoadedLootTable> {
public:
    /// What chest information shows this table with.
    AssetReference<GameObject> ChestElementTemplateRef;
    std::vector<Asset<LootTableSO>> includeTables;
    std::vector<LootRoll> addedRolls;
    /// Cosmetics that the player has are not drawn.
    bool excludeOwned = false;

    /// The entries of the included tables, then its own. The content check refuses tables that loop.
    std::vector<LootRoll> rolls() const;

    Task<Ptr<LoadedLootTable>> LoadAsync() const override;
};

/// A chest. Granting one starts the opening sequence, and the backend's reply says what was in it.
class RewardSO : public DisplayableRewardDefinition, public IRuntimeLoadable<LoadedReward> {
public:
    static constexpr int kRollListCount = 13;

    /// A count between `min` and `max` of what a table gives, shared out among `splits` draws.
    class TableRoll : public Object, public IRuntimeLoadable<LoadedTableRoll> {
    public:
        Asset<LootTableSO> tableObject;
        int min = 1;
        int max = 1;
        int splits = 1;

        Task<Ptr<LoadedTableRoll>> LoadAsync() const override;
    };
    using Rolls = std::vector<Ptr<TableRoll>>;

    /// What the chest holds in addition in one tournament tier.
    class TournamentTier : public Object, public IRuntimeLoadable<LoadedTournamentTier> {
    public:
        Rolls rolls;

        Task<Ptr<LoadedTournamentTier>> LoadAsync() const override;
    };

    /// When above 0, item cells show it in place of the granted count.
    int displayQuantityOverride = -1;
    int unlockTimeSeconds = 0;
    AssetReference<const Sprite> shopBackgroundRef;
    AssetReference<GameObject> chestTemplateRef;
    std::vector<Asset<CurrencySO>> walletPreviewCurrencies;
    std::vector<Asset<RewardSO>> bundlePreviews;
    /// By the player's tier. A tier without rolls has those of `rolls0`.
    Rolls rolls0, rolls1, rolls2, rolls3, rolls4, rolls5, rolls6, rolls7, rolls8, rolls9, rolls10, rolls11,
        rolls12;
    /// From tournament tier 1.
    std::vector<Ptr<TournamentTier>> tournamentTiers;

    Asset<Sprite> shopBackground() const { return shopBackgroundRef.Peek(); }
    Template<GameObject> chestTemplate() const { return chestTemplateRef.Peek(); }
    std::array<Rolls, kRollListCount> RollsByTier() const;
    int GetRollsIndexForTier(int tier) const;
    /// The last entry for a tier beyond it; -1 when there are no rolls for that tournament tier.
    int GetIndexForTournamentTier(int tournamentTier) const;

    std::string displayType() const override { return Localization::Translate("Chest"); }
    std::string analyticsType() const override { return "Chest"; }
    int displayRarity() const override { return 0; }
    int displayLevel() const override { return -1; }
    int displayLevelMax() const override { return -1; }
    int progressCurrent() const override { return -1; }
    bool isOwned() const override { return false; }
    /// Raises "ChestStart" with a ChestStart, and returns false.
    bool award(const Dict& stateData, int count, Action onComplete) const override;

    Task<Ptr<LoadedReward>> LoadAsync() const override;
    Task<Ptr<ILoadedDisplayableReward>> LoadDisplayableRewardAsync() const override;
};

/// What the event "ChestStart" carries.
struct ChestStart {
    /// The name of the chest.
    std::string chest;
    /// To be called when the player leaves the opening sequence.
    Action callback;
};

/// A loot table with its element template.
class LoadedLootTable : public Object {
public:
    Asset<LootTableSO> Config;

    Template<GameObject> ChestElementTemplate() const { return chestElementTemplateHandle.Asset(); }

private:
    friend class LootTableSO;

    AssetHandle<GameObject> chestElementTemplateHandle;
};

/// A roll with its table, if it has one.
class LoadedTableRoll : public Object {
public:
    Asset<RewardSO::TableRoll> Config;
    Ptr<LoadedLootTable> Table;
};

/// The loaded rolls of one tournament tier.
class LoadedTournamentTier : public Object {
public:
    Asset<RewardSO::TournamentTier> Config;
    std::vector<Ptr<LoadedTableRoll>> Rolls;
};

/// A chest with its art and all its rolls.
class LoadedReward : public LoadedRewardOf<RewardSO> {
public:
    std::vector<Ptr<LoadedReward>> BundlePreviews;

    Asset<Sprite> ShopBackground() const { return shopBackgroundHandle.Asset(); }
    Template<GameObject> ChestTemplate() const { return chestTemplateHandle.Asset(); }
    std::vector<Ptr<LoadedTableRoll>> GetRollsForTier(int tier) const;
    std::vector<Ptr<LoadedTableRoll>> GetRollsForTournamentTier(int tournamentTier) const;

private:
    friend class RewardSO;

    AssetHandle<const Sprite> shopBackgroundHandle;
    AssetHandle<GameObject> chestTemplateHandle;
    std::vector<std::vector<Ptr<LoadedTableRoll>>> rollsByTier;
    std::vector<Ptr<LoadedTournamentTier>> tournamentTierRolls;
};

}  // namespace vm
