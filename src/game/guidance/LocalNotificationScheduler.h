#pragma once

#include "core/Object.h"
#include "core/Ref.h"

namespace vm {

class BattlePassManager;
class DailyRewardManager;
class NotificationsManager;
class QuestManager;
class RemoteConfigManager;
class ScheduleManager;
class ShopManager;
class TokenPoolManager;
class VaultmarchConfigRootSO;
class WeeklyTournamentManager;

/// Decides which reminders bring the player back while the game is in the background: their ids, texts and
/// delays. Pausing schedules them and resuming cancels every one, so each pause starts from nothing.
class LocalNotificationScheduler : public Object {
public:
    static constexpr int NOTIFICATION_FORGOT_CHEST = 200;
    static constexpr int NOTIFICATION_REENGAGE = 300;
    static constexpr int NOTIFICATION_QUEST_REFRESH_DAILY = 400;
    static constexpr int NOTIFICATION_TOKENS_FULL = 600;
    static constexpr int NOTIFICATION_SEASON_ENDING = 700;
    static constexpr int NOTIFICATION_SEASON_BEGIN = 800;
    static constexpr int NOTIFICATION_EVENT_START = 900;
    static constexpr int NOTIFICATION_TOURNAMENT_WEEK_START = 1000;
    static constexpr int NOTIFICATION_TOURNAMENT_DAY_START = 1100;
    static constexpr int NOTIFICATION_TOURNAMENT_END = 1200;
    static constexpr int NOTIFICATION_FREE_SHOP_REFRESH = 1300;
    static constexpr int NOTIFICATION_DAILY_REWARD = 1400;
    static constexpr int NOTIFICATION_DAILY_REWARD_D30 = 1450;

    /// Added to the notifications of something that starts.
    static constexpr int START_NOTIF_DELAY_SECONDS = 600;
    static constexpr double INIT_CURRENT_TIME_THRESHOLD_SECONDS = 7200;
    static constexpr int NOTIFICATION_TESTS[] = {169, 969, 1269, 1569};

    /// The feature managers whose reminders it schedules.
    struct Features {
        Ptr<ShopManager> Shop;
        Ptr<BattlePassManager> BattlePass;
        Ptr<QuestManager> Quests;
        Ptr<TokenPoolManager> TokenPool;
        Ptr<ScheduleManager> Schedule;
        Ptr<DailyRewardManager> DailyRewards;
        Ptr<WeeklyTournamentManager> Tournament;
    };

    /// Any of them may be missing; without the first three, pausing schedules nothing.
    LocalNotificationScheduler(Asset<VaultmarchConfigRootSO> contentRoot,
                               Ptr<NotificationsManager> notifications, Ptr<RemoteConfigManager> remoteConfig,
                               Features features, double currentTimeSeconds);

    void OnPause(int currentTier, double currentTimeSeconds);
    void OnUnpause();
    /// A developer's test, for an index from 0 to 3.
    void ScheduleTestNotif(int index, int seconds);

private:
    void Schedule(int id, const std::string& titleKey, const std::string& messageKey, double seconds) const;
    void ScheduleReengage() const;
    void ScheduleShop() const;
    void ScheduleSeason(double now) const;
    void ScheduleEvent(double now) const;
    void ScheduleDailyReward() const;
    void ScheduleTournament(double now) const;
    /// At the player's usual time of day on or after the moment, at most 22 hours after it, or at the time
    /// stored for it when that comes between. Gives the seconds scheduled, or -1.
    double ScheduleTournamentNotif(double now, double seconds, std::int64_t storedTicks, int id,
                                   const std::string& titleKey, const std::string& messageKey) const;

    Asset<VaultmarchConfigRootSO> contentRoot;
    Ptr<NotificationsManager> notificationsManager;
    Ptr<RemoteConfigManager> remoteConfigManager;
    Features features;
    /// The server's time when the document was last fetched.
    double initializedTimeSeconds;
};

}  // namespace vm
