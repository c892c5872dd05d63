#include "game/guidance/LocalNotificationScheduler.h"

#include "core/Log.h"
#include "core/Text.h"
#include "game/daily/DailyRewardManager.h"
#include "game/economy/ShopManager.h"
#include "game/events/EventConfigSO.h"
#include "game/events/ScheduleManager.h"
#include "game/foundation/RemoteConfigManager.h"
#include "game/foundation/localization/RemoteLocalization.h"
#include "game/foundation/services/NotificationsManager.h"
#include "game/liveops/season/BattlePassManager.h"
#include "game/liveops/season/QuestManager.h"
#include "game/liveops/season/TokenPoolManager.h"
#include "game/tournament/WeeklyTournamentManager.h"

namespace vm {
namespace {

constexpr double kSecondsPerDay = 24 * 60 * 60;
constexpr double kLatestAfterMoment = 22 * 60 * 60;

/// Epoch seconds of device ticks.
double SecondsOfTicks(std::int64_t ticks) {
    return static_cast<double>(ticks - NotificationsManager::TicksOf(0)) / 1e7;
}

}  // namespace

LocalNotificationScheduler::LocalNotificationScheduler(Asset<VaultmarchConfigRootSO> contentRoot,
                                                       Ptr<NotificationsManager> notifications,
                                                       Ptr<RemoteConfigManager> remoteConfig,
                                                       Features features, double currentTimeSeconds)
    : contentRoot(std::move(contentRoot)),
      notificationsManager(std::move(notifications)),
      remoteConfigManager(std::move(remoteConfig)),
      features(std::move(features)),
      initializedTimeSeconds(currentTimeSeconds) {}

void LocalNotificationScheduler::OnPause(int currentTier, double currentTimeSeconds) {
    if (!contentRoot || !notificationsManager || !remoteConfigManager) return;
    ScheduleReengage();
    ScheduleShop();
    if (currentTier >= 2) ScheduleSeason(currentTimeSeconds);
    ScheduleEvent(currentTimeSeconds);
    ScheduleDailyReward();
    // Soon after a fetch, the tournament's times are those of the fetch.
    ScheduleTournament(currentTimeSeconds - initializedTimeSeconds < INIT_CURRENT_TIME_THRESHOLD_SECONDS
                           ? initializedTimeSeconds
                           : currentTimeSeconds);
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
    if (!features.Shop) return;
    const double remaining = features.Shop->GetShopRefreshRemaining();
    if (remaining <= 0 || features.Shop->HasFreeShowItem()) return;
    Schedule(NOTIFICATION_FREE_SHOP_REFRESH, "NOTIF_SHOP_NEW_TITLE", "NOTIF_SHOP_NEW_MESSAGE", remaining);
}

void LocalNotificationScheduler::ScheduleDailyReward() const {
    if (!features.DailyRewards) return;
    const double untilLast = features.DailyRewards->GetLastItemTime();
    if (untilLast <= 0) return;
    const bool isFirst = features.DailyRewards->IsFirstList();
    Schedule(NOTIFICATION_DAILY_REWARD_D30,
             isFirst ? "NOTIF_DAILY_REWARD_DAY30_TITLE" : "NOTIF_DAILY_REWARD_TITLE",
             isFirst ? "NOTIF_DAILY_REWARD_DAY30_MESSAGE" : "NOTIF_DAILY_REWARD_MESSAGE",
             START_NOTIF_DELAY_SECONDS + untilLast);
    const double untilNext = features.DailyRewards->GetNextItemTime();
    if (untilLast < kSecondsPerDay || untilNext <= 0) return;
    Schedule(NOTIFICATION_DAILY_REWARD, "NOTIF_DAILY_REWARD_TITLE", "NOTIF_DAILY_REWARD_MESSAGE",
             START_NOTIF_DELAY_SECONDS + untilNext);
}

void LocalNotificationScheduler::ScheduleSeason(double now) const {
    const Ptr<BattlePassManager>& pass = features.BattlePass;
    const double remaining = pass && pass->HasCurrentSeason() ? pass->GetTimeRemaining() : 0;
    if (remaining > 0) {
        const double lead = remoteConfigManager->GetFloat("NOTIF_SEASON_ENDING_LEAD_TIME_SECONDS");
        if (remaining > lead) {
            Schedule(NOTIFICATION_SEASON_ENDING, "NOTIF_SEASON_ENDING_TITLE", "NOTIF_SEASON_ENDING_MESSAGE",
                     remaining - lead);
        }
        const LocalNotificationTexts* next = pass->GetNextSeasonStartNotif();
        const std::string title = next ? next->Title() : "";
        const std::string message = next ? next->Message() : "";
        notificationsManager->ScheduleNotification(
            NOTIFICATION_SEASON_BEGIN,
            title.empty()
                ? RemoteLocalization::GetTranslation(*remoteConfigManager, "NOTIF_SEASON_BEGIN_GENERIC_TITLE")
                : title,
            message.empty() ? RemoteLocalization::GetTranslation(*remoteConfigManager,
                                                                 "NOTIF_SEASON_BEGIN_GENERIC_MESSAGE")
                            : message,
            static_cast<int>(std::trunc(START_NOTIF_DELAY_SECONDS + remaining)));
    }
    if (features.Quests) {
        const double untilQuests = features.Quests->GetNextDailyQuestTime() - now + START_NOTIF_DELAY_SECONDS;
        if (untilQuests < remaining) {
            Schedule(NOTIFICATION_QUEST_REFRESH_DAILY, "NOTIF_QUEST_REFRESH_DAILY_TITLE",
                     "NOTIF_QUEST_REFRESH_DAILY_MESSAGE", untilQuests);
        }
    }
    if (features.TokenPool && !features.TokenPool->AreTokensFull()) {
        Schedule(NOTIFICATION_TOKENS_FULL, "NOTIF_TOKENS_FULL_TITLE", "NOTIF_TOKENS_FULL_MESSAGE",
                 features.TokenPool->GetSecondsToFullTokens() - now + START_NOTIF_DELAY_SECONDS);
    }
}

void LocalNotificationScheduler::ScheduleEvent(double now) const {
    if (!features.Schedule) return;
    const ScheduledEvent* first = nullptr;
    for (const Ptr<ScheduledEvent>& entry : features.Schedule->ActiveEventConfigs()) {
        if (!entry->Config || entry->StartsAtSeconds <= now) continue;
        const LocalNotificationTexts& texts = entry->Config->startNotif;
        if (texts.Title().empty() || texts.Message().empty()) continue;
        if (!first || entry->StartsAtSeconds < first->StartsAtSeconds) first = entry.Get();
    }
    if (!first) return;
    notificationsManager->ScheduleNotification(
        NOTIFICATION_EVENT_START, first->Config->startNotif.Title(), first->Config->startNotif.Message(),
        static_cast<int>(std::trunc(START_NOTIF_DELAY_SECONDS + first->StartsAtSeconds - now)));
}

void LocalNotificationScheduler::ScheduleTournament(double now) const {
    const Ptr<WeeklyTournamentManager>& tournament = features.Tournament;
    if (!tournament) return;
    NotificationsManager& store = *notificationsManager;
    if (tournament->IsActive()) {
        const double dayRemaining = tournament->GetDayTimeRemaining();
        const std::int64_t storedDay = store.GetTournamentDayNotificationDateTimeTicks();
        const double storedDaySeconds = SecondsOfTicks(storedDay);
        if (tournament->HaveUnplayedTournamentMap() && storedDay >= 0 &&
            storedDaySeconds > now - (kSecondsPerDay - dayRemaining) &&
            storedDaySeconds < now + dayRemaining) {
            Schedule(NOTIFICATION_TOURNAMENT_DAY_START, "NOTIF_TOURNAMENT_DAY_BEGIN_GENERIC_TITLE",
                     "NOTIF_TOURNAMENT_DAY_BEGIN_GENERIC_MESSAGE", storedDaySeconds - now);
        } else if (tournament->GetCurrentDay() < tournament->GetTotalDays()) {
            const double day = ScheduleTournamentNotif(
                now, dayRemaining, storedDay, NOTIFICATION_TOURNAMENT_DAY_START,
                "NOTIF_TOURNAMENT_DAY_BEGIN_GENERIC_TITLE", "NOTIF_TOURNAMENT_DAY_BEGIN_GENERIC_MESSAGE");
            if (day > 0) store.SetTournamentDayNotificationDateTimeTicks(now, day);
        }
        const double end = ScheduleTournamentNotif(
            now, tournament->GetTournamentTimeRemaining(), store.GetTournamentEndNotificationDateTimeTicks(),
            NOTIFICATION_TOURNAMENT_END, "NOTIF_TOURNAMENT_WEEK_ENDED_GENERIC_TITLE",
            "NOTIF_TOURNAMENT_WEEK_ENDED_GENERIC_MESSAGE");
        if (end > 0) store.SetTournamentEndNotificationDateTimeTicks(now, end);
    }
    const double week = ScheduleTournamentNotif(
        now, tournament->NextTournamentTimeRemaining(), store.GetTournamentWeekNotificationDateTimeTicks(),
        NOTIFICATION_TOURNAMENT_WEEK_START, "NOTIF_TOURNAMENT_WEEK_BEGIN_GENERIC_TITLE",
        "NOTIF_TOURNAMENT_WEEK_BEGIN_GENERIC_MESSAGE");
    if (week > 0) store.SetTournamentWeekNotificationDateTimeTicks(now, week);
}

double LocalNotificationScheduler::ScheduleTournamentNotif(double now, double seconds,
                                                           std::int64_t storedTicks, int id,
                                                           const std::string& titleKey,
                                                           const std::string& messageKey) const {
    if (seconds <= 0) return -1;
    const double wholeNow = std::trunc(now);
    const double moment = std::trunc(now + seconds);
    const double nowTimeOfDay = std::fmod(wholeNow, kSecondsPerDay);
    const double momentTimeOfDay = std::fmod(moment, kSecondsPerDay);
    double at = moment - momentTimeOfDay + nowTimeOfDay + START_NOTIF_DELAY_SECONDS;
    if (nowTimeOfDay < momentTimeOfDay) at += kSecondsPerDay;
    at = std::min(at, moment + kLatestAfterMoment);
    if (storedTicks >= 0) {
        const double stored = SecondsOfTicks(storedTicks);
        if (stored > moment && stored < at) at = stored;
    }
    const double delay = std::trunc(at - now);
    if (delay <= 0) return -1;
    Schedule(id, titleKey, messageKey, delay);
    return delay;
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
