#pragma once

#include "game/daily/DailyRewardGlobalSO.h"

namespace vm {

class ILoadedDisplayableReward;

/// The player's daily login rewards: which days of the list the backend gave them can be collected, missed or
/// bought through, and the commands that collect them. Collections change only this manager's copies, which
/// last until the next fetch of the document rebuilds it.
class DailyRewardManager : public Object {
public:
    static constexpr const char* EVENT_DAILY_REWARD_UPDATED = "EVENT_DAILY_REWARD_UPDATED";
    static constexpr const char* kErrorCode_CollectReward = "DR01";
    static constexpr const char* kErrorCode_BuyReward = "DR02";
    static constexpr const char* kErrorCode_CollectMegaReward = "DR03";
    static constexpr const char* kErrorCode_MarkSeen = "DR04";

    /// The document's "dailyLoginReward", read once.
    struct ServerValues {
        explicit ServerValues(const Dict& playerData);

        bool ValidData = false;
        std::string RewardListId;
        std::int64_t StartEpochTime = 0;
        std::vector<int> CollectedNdxs;
        bool IsMegaCollected = false;
        int LastItemSeen = -1;
    };

    using CanNotAffordCallback = Callback<void(Asset<CurrencySO>, int)>;

    /// Without valid data there is no list.
    DailyRewardManager(Asset<DailyRewardGlobalSO> config, const ServerValues& serverValues);

    bool HasActiveList() const { return dailyRewardGlobalSo && dailyRewardListSo; }
    std::vector<DailyRewardItem> GetCurrentRewardRows() const;
    int TotalRewardsToCollect() const;
    Asset<DailyRewardListSO> GetActiveRewardListConfig() const { return dailyRewardListSo; }
    ShopCost GetBuyThroughCost() const { return dailyRewardGlobalSo->missedDayCost; }
    bool IsFirstList() const;
    bool IsItemCollected(int ndx) const;
    bool IsItemAvailable(int ndx) const;
    bool IsItemMissed(int ndx) const;
    bool HasRewardsToCollect() const;
    bool HasCollectedMegaReward() const { return isMegaCollected; }
    bool ShouldAutoShowPopup() const;
    /// -1 without a list.
    int GetTodayIndex() const;
    // Time spans in seconds; zero without a list.
    double GetNextItemTime() const;
    /// Negative once the last day has opened.
    double GetLastItemTime() const;
    double GetListEndTime() const;
    bool IsInCooldownPeriod() const;

    /// The caller makes sure that the day is available and not collected.
    void CollectReward(Ptr<ILoadedDisplayableReward> loadedReward, int ndx);
    void PurchaseMissedReward(Ptr<ILoadedDisplayableReward> loadedReward, int ndx, Action onComplete,
                              CanNotAffordCallback onCanNotAfford);
    /// The caller makes sure that every day is collected.
    void CollectMegaReward();
    void MarkSeen();

private:
    double Now() const;
    double Elapsed() const { return Now() - startTime; }
    /// Grants the day locally and sends the command; the reply records it under `sourceType`.
    void GrantAndSend(const Ptr<ILoadedDisplayableReward>& loadedReward, int ndx, const char* command,
                      const char* errorCode, const char* sourceType);

    Asset<DailyRewardGlobalSO> dailyRewardGlobalSo;
    Asset<DailyRewardListSO> dailyRewardListSo;
    /// Seconds since the Unix epoch.
    double startTime = 0;
    std::vector<int> collectedNdxs;
    bool isMegaCollected = false;
    int lastItemSeen = -1;
};

}  // namespace vm
