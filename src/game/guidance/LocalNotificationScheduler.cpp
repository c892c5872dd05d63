#include "game/guidance/LocalNotificationScheduler.h"

#include "core/Log.h"
#include "core/Text.h"
#include "game/daily/DailyRewardManager.h"
#include "game/economy/ShopManager.h"
#include "game/foundation/RemoteConfigManager.h"
#include "game/foundation/localization/RemoteLocalization.h"
#include "game/foundation/services/NotificationsManager.h"

namespace vm {
namespace {

constexpr double kSecondsPerDay = 24 * 60 * 60;

}  // namespace

LocalNotificationScheduler::LocalNotificationScheduler(Asset<VaultmarchConfigRootSO> contentRoot,
                                                       Ptr<NotificationsManager> notifications,
                                                       Ptr<RemoteConfigManager> remoteConfig,
                                                       Ptr<ShopManager> shop,
                                                       Ptr<DailyRewardManager> dailyRewards,
                                                       double currentTimeSeconds)
    : contentRoot(std::move(contentRoot)),
      notificationsManager(std::move(notifications)),
      remoteConfigManager(std::move(remoteConfig)),
      shopManager(std::move(shop)),
      dailyRewardManager(std::move(dailyRewards)),
      initializedTimeSeconds(currentTimeSeconds) {}

void LocalNotificationScheduler::OnPause(int /*currentTier*/, double /*currentTimeSeconds*/) {
    if (!contentRoot || !notificationsManager || !remoteConfigManager) return;
    ScheduleReengage();
    ScheduleShop();
    ScheduleDailyReward();
}

void LocalNotificationScheduler::OnUnpause() {
    if (notificationsManager) notificationsManager->RemoveAllNotifications();
}

void LocalNotificationScheduler::Schedule(int id, const std::string& titleKey, const std::string& messageKey,
                                          double seconds) const {
    notificationsManager->ScheduleNotification(
        id, RemoteLocalization::GetTranslation(*remoteConfigManager, titleKey),
        RemoteLocalization::GetTranslation(*remoteConfigManager, messageKey),
        static_cast<int>(std::trunc(seconds)));
}

void LocalNotificationScheduler::ScheduleReengage() const {
    Schedule(NOTIFICATION_REENGAGE, "NOTIF_REENGAGE_TITLE", "NOTIF_REENGAGE_MESSAGE",
             remoteConfigManager->GetInt("NOTIF_REENGAGE_SECONDS"));
}

void LocalNotificationScheduler::ScheduleShop() const {
    if (!shopManager) return;
    const double remaining = shopManager->GetShopRefreshRemaining();
    if (remaining <= 0 || shopManager->HasFreeShowItem()) return;
    Schedule(NOTIFICATION_FREE_SHOP_REFRESH, "NOTIF_SHOP_NEW_TITLE", "NOTIF_SHOP_NEW_MESSAGE", remaining);
}

void LocalNotificationScheduler::ScheduleDailyReward() const {
    if (!dailyRewardManager) return;
    const double untilLast = dailyRewardManager->GetLastItemTime();
    if (untilLast <= 0) return;
    const bool isFirst = dailyRewardManager->IsFirstList();
    Schedule(NOTIFICATION_DAILY_REWARD_D30,
             isFirst ? "NOTIF_DAILY_REWARD_DAY30_TITLE" : "NOTIF_DAILY_REWARD_TITLE",
             isFirst ? "NOTIF_DAILY_REWARD_DAY30_MESSAGE" : "NOTIF_DAILY_REWARD_MESSAGE",
             START_NOTIF_DELAY_SECONDS + untilLast);
    const double untilNext = dailyRewardManager->GetNextItemTime();
    if (untilLast < kSecondsPerDay || untilNext <= 0) return;
    Schedule(NOTIFICATION_DAILY_REWARD, "NOTIF_DAILY_REWARD_TITLE", "NOTIF_DAILY_REWARD_MESSAGE",
             START_NOTIF_DELAY_SECONDS + untilNext);
}

void LocalNotificationScheduler::ScheduleTestNotif(int index, int seconds) {
    if (index < 0 || index >= static_cast<int>(std::size(NOTIFICATION_TESTS))) {
        return Log::Error(
            "{}", Text::Format("Did not schedule notification test with index {0}: Out of Bounds", index));
    }
    notificationsManager->ScheduleNotification(
        NOTIFICATION_TESTS[index], Text::Format("Test Notification {0}", index),
        Text::Format("Test notification {0}, requested at {1}", index,
                     Text::FormatDate(Time::UtcNow(), "yyyy-MM-dd HH:mm:ss")),
        seconds);
}

}  // namespace vm
