// - The pass record lives in the player document under "battlepass"[season id], and a query creates it when
//   it is missing. The manager keeps nothing of it, so a fetch of the document is all it takes to refresh.
// - Every change is made locally first, with its events, and then sent; the completions of the operations
//   run before the backend answers.
// - It is rebuilt with the document: hold on to it only through PlayerManager::GetBattlePassManager.
#pragma once

#include "core/Time.h"
#include "engine/assets/Assets.h"
#include "game/liveops/season/BattlePassConfigSO.h"

namespace vm {

class IAwardable;
class RewardSO;
class Sprite;
class VaultmarchConfigRootSO;
struct ResourceSource;

/// The season pass: which season is on, the player's progress in it, and what changes that progress.
class BattlePassManager : public Object {
public:
    using CanNotAffordCallback = Callback<void(Asset<CurrencySO>, int)>;

    static constexpr const char* EVENT_BATTLE_PASS_UPDATED = "EVENT_BATTLE_PASS_UPDATED";
    static constexpr const char* EVENT_BATTLE_PASS_PURCHASE = "EVENT_BATTLE_PASS_PURCHASE";
    static constexpr const char* kErrorCode_PurchaseLevel = "BP00";
    static constexpr const char* kErrorCode_CollectReward = "BP01";
    static constexpr const char* kErrorCode_CollectEndReward = "BP02";
    static constexpr const char* kErrorCode_PassSeen = "BP04";
    static constexpr const char* kErrorCode_PurchasePass = "BP06";
    static constexpr const char* kErrorCode_CollectGuildReward = "BP07";

    /// What the player document says about the seasons.
    class ServerValues {
    public:
        explicit ServerValues(const Dict& playerData);

        const std::optional<std::string>& PreviousSeasonId() const { return previousSeasonId; }
        const std::optional<std::string>& CurrentSeasonId() const { return currentSeasonId; }
        /// Epoch seconds; -1 when the document has none.
        std::int64_t CurrentSeasonEndEpochTime() const { return currentSeasonEndEpochTime; }

    private:
        std::optional<std::string> previousSeasonId;
        std::optional<std::string> currentSeasonId;
        std::int64_t currentSeasonEndEpochTime = -1;
    };

    /// The operations change the record but send nothing.
    bool TestMode = false;

    /// Picks the seasons. `playerData` is the document that the record lives in.
    BattlePassManager(const VaultmarchConfigRootSO& configRoot, const ServerValues& values, Dict playerData);

    /// The current season's key art. Without a current season there is nothing to load.
    Task<> PreloadAssets();

    bool HasCurrentSeason() const { return static_cast<bool>(currentSeasonConfig); }
    const Asset<BattlePassConfigSO>& GetCurrentSeasonConfig() const;

    // Queries of the current season's record.

    int GetTokens() const;
    int GetLevel() const;
    int GetNextLevel() const { return GetLevel() + 1; }
    int GetMaxLevel() const;
    bool IsMaxLevel() const { return GetLevel() == GetMaxLevel(); }
    /// At the last level, what one end reward takes.
    int GetTokensToNext() const;
    bool HasPremium() const;
    bool HasSeenPass() const;
    int getEndRewardsEarned() const;
    int getEndRewardsCollected() const;
    int getEndRewardsSeen() const;
    int GetNumEndRewardsToCollect() const { return getEndRewardsEarned() - getEndRewardsCollected(); }
    /// Every level up to the current one counts in each owned lane, whether or not the row fills it.
    int GetNumRewardsToCollect() const;
    bool IsCurrentSeasonRewardCollected(int level, bool isPremium) const;
    const std::vector<BattlePassRewardRow>& GetRewardRowsForCurrentSeason() const;
    const ShopCost& GetPurchaseNextLevelCost() const;
    const ShopCost& GetPurchasePremiumPassCost() const;
    /// The end reward when it is a chest.
    Asset<RewardSO> GetEndReward() const;
    const std::string& GetCurrentSeasonId() const;
    std::string GetCurrentSeasonTitle() const;
    std::string GetCurrentSeasonSubtitle() const;
    std::optional<std::string> GetPreviousSeasonTitle() const;
    const LocalNotificationTexts* GetNextSeasonStartNotif() const;
    /// Negative once the season is over.
    double GetTimeRemaining() const;
    bool IsSeasonOver() const;
    Asset<Sprite> GetCurrentSeasonHeroSprite() const { return loadedCurrentSeasonHeroSprite.Asset(); }
    Asset<Sprite> GetCurrentSeasonBackgroundSprite() const {
        return loadedCurrentSeasonBackgroundSprite.Asset();
    }

    // Changes, each told to the backend.

    /// Reports the levels and end rewards that were reached since the last report.
    void MarkProgressSeen();
    void MarkPassSeen();
    /// Only analytics hears of it.
    void MarkUpsellSeen() const;
    void PurchasePremium(Action onComplete, CanNotAffordCallback onCanNotAfford);
    /// Does nothing at the last level.
    void PurchaseNextLevel(Action onComplete, CanNotAffordCallback onCanNotAfford);
    /// The lane of that level must have an item.
    void CollectReward(int level, bool isPremium, Action onComplete);
    /// Only while end rewards wait to be collected.
    void CollectEndReward(Action onComplete);

    // The rewards that guild members' passes share with their guild, once per member up to a season's
    // maximum.

    bool HasCollectedBPRewardFrom(const std::string& memberUid) const;
    bool HasCollectedMaxBPRewards() const;
    const Asset<IDisplayableRewardLoadable>& GetCurrentGuildRewardItem() const;
    int GetCurrentGuildRewardQuantity() const;
    /// Completes at once, also when there is nothing to collect from that member.
    void CollectBattlePassGuildReward(const std::string& messageID, const std::string& sourcePlayerUID,
                                      Action onComplete);

private:
    /// How the grant of one reward went, for its reply.
    struct Grant {
        Asset<IAwardable> Reward;
        int Quantity = 0;
        bool IsSimple = false;
        bool IsPassReward = true;
    };

    void SelectSeasons(const std::vector<Asset<BattlePassConfigSO>>& seasonList, const ServerValues& values);
    Dict GetCurrentSeasonData() const;
    const BattlePassConfigSO& Season() const;
    Grant GrantReward(const Asset<IDisplayableRewardLoadable>& item, int quantity,
                      bool isPassReward = true) const;
    /// The member uids of "guildRewardsCollected", which a query stores when it is missing.
    List GuildRewardsCollected() const;
    void Send(const std::string& command, bool isBlocking, Dict parameters, const char* errorCode,
              Callback<void(Dict)> onReply);
    /// The parameters that every analytics event of the pass has.
    Dict PassParameters() const;
    void LogLevelUp(int level) const;
    std::string PremiumText() const;
    /// A new transaction of this season.
    ResourceSource SourceOf(const std::string& eventName, const std::string& name) const;
    void ConfirmGrant(const Grant& grant, const ResourceSource& source, const Dict& reply) const;

    Dict playerData;
    Asset<BattlePassConfigSO> currentSeasonConfig;
    Asset<BattlePassConfigSO> previousSeasonConfig;
    Asset<BattlePassConfigSO> nextSeasonConfig;
    std::int64_t currentSeasonEndEpochTime = 0;
    AssetHandle<const Sprite> loadedCurrentSeasonHeroSprite;
    AssetHandle<const Sprite> loadedCurrentSeasonBackgroundSprite;
};

}  // namespace vm
