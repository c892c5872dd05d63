// The authored daily login rewards, and the rules of their days that the client and the backend share.
#pragma once

#include "game/economy/CurrencySO.h"

namespace vm {

/// The reward of one day.
struct DailyRewardItem {
    /// Both awardable and loadable for display, because the popup shows every row before it opens.
    Asset<RewardDefinition> rewardItem;
    int rewardQuantity = 1;
    /// The popup opens by itself on this day.
    bool autoShow = true;
};

/// A list of days that the backend may give a player, with the reward for collecting all of them.
class DailyRewardListSO : public PCGSerializedAsset {
public:
    std::vector<DailyRewardItem> rewardRows;
    DailyRewardItem megaRewardRow;
    AssetReference<const Sprite> headerImageRef;
};

/// Every list, and the timing and price that they share. Hours are single precision, as sums of them are.
class DailyRewardGlobalSO : public PCGSerializedAsset {
public:
    /// The first is a new player's.
    std::vector<Asset<DailyRewardListSO>> dailyRewardLists;
    ShopCost missedDayCost;
    float rewardIntervalHours = 24;
    float collectGraceHours = 4;
    float cooldownHours = 48;

    /// The last of that name, or none.
    Asset<DailyRewardListSO> FindList(std::string_view id) const;
};

/// When the days of a list that started at `start` open and close. Times are seconds since the Unix epoch.
namespace DailyRewardRules {

double DayOpens(const DailyRewardGlobalSO& settings, double start, int day);
double DayCloses(const DailyRewardGlobalSO& settings, double start, int day);
bool IsDayAvailable(const DailyRewardGlobalSO& settings, double start, double now, int day);
/// Closed and not collected.
bool IsDayMissed(const DailyRewardGlobalSO& settings, double start, double now, int day, bool isCollected);
/// Calendar days of 24 hours, truncated towards zero, whatever the interval of the list's days.
double WholeDaysSince(double start, double now);
/// The whole days since the start, at most the last day; -1 for a list without days.
int TodayIndex(double start, double now, int dayCount);

}  // namespace DailyRewardRules

}  // namespace vm
