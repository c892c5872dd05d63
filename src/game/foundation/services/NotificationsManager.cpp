/*
 * Schedules local notifications on the device and remembers when the tournament ones are due.
 * Initialize must run first, since it builds the channel name that ScheduleNotification puts into
 * each notification. Scheduling and cancelling go through Guarded, which turns exceptions into log
 * entries. The tournament setters and getters share StoreTicks and StoredTicks and touch only the
 * preferences: storing a time schedules nothing.
 */
#include "game/foundation/services/NotificationsManager.h"

#include "core/Log.h"
#include "engine/device/Preferences.h"
#include "online/Sinks.h"

namespace vm {
namespace {

/// 1 once push messaging has given this device a token.
constexpr const char* NOTIFICATION_PREF = "NotificationsInitialized";
// Each key holds a point in time in ticks, not a span of seconds. Renaming one loses the times
// already stored on devices.
constexpr const char* TOURNAMENT_WEEK_NOTIFICATION_PREF = "TournamentWeekNotificationSpanSeconds";
constexpr const char* TOURNAMENT_DAY_NOTIFICATION_PREF = "TournamentDayNotificationSpanSeconds";
constexpr const char* TOURNAMENT_END_NOTIFICATION_PREF = "TournamentEndNotificationSpanSeconds";

// 2,419,200 seconds: a delay of exactly that is accepted, and one second more is dropped.
constexpr int kMaxDelaySeconds = 28 * 24 * 60 * 60;
constexpr std::int64_t kTicksPerMillisecond = 10'000;
constexpr std::int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;

// Runs the work at once, so callers can capture locals by reference. Only exceptions derived from
// std::exception are caught; others pass through to the caller.
template <class F>
void Guarded(F work) {
    try {
        work();
    } catch (const std::exception& failure) {
        Log::Error("Local notifications improperly configured: {}", failure.what());
        CrashReports::Log(fmt::format("Exception with notifications\n{}", failure.what()));
    }
}

void StoreTicks(const char* key, double currentTimeSeconds, double seconds) {
    // Only the current time is rounded to a whole second; the delay is added as it is. With 100.4
    // and 60 the stored moment is second 160.
    const std::int64_t ticks = NotificationsManager::TicksOf(std::nearbyint(currentTimeSeconds) + seconds);
    Preferences::SetString(key, std::to_string(ticks));
    Preferences::Save();
}

std::int64_t StoredTicks(const char* key) {
    const std::string stored = Preferences::GetString(key);
    // The ticks were written as decimal text and are parsed back here. Empty text becomes -1,
    // which keeps "nothing stored" apart from a stored 0.
    return stored.empty() ? -1 : Value(stored).AsLong();
}

}  // namespace

void NotificationsManager::Initialize(const std::string& appName) {
    // Added before Start, so that a token arriving during the start is not missed.
    Push::TokenReceived().Add({this, [] {
                                   Preferences::SetInt(NOTIFICATION_PREF, 1);
                                   Preferences::Save();
                               }});
    Push::Start();
    channelName = "pcgnotif" + appName;
    LocalNotifications::RegisterChannel({.Id = channelName,
                                         .Name = "reminders",
                                         .Description = "Reminders from Pellucor Games, Inc.",
                                         .Importance = LocalNotifications::Importance::High});
}

void NotificationsManager::ScheduleNotification(int notifId, const std::string& title,
                                                const std::string& message, int seconds) {
    if (seconds < 1 || seconds > kMaxDelaySeconds) return;
    Guarded([&] {
        // No token has been recorded yet, so push messaging is started again. The notification
        // itself does not wait for the token.
        if (Preferences::GetInt(NOTIFICATION_PREF) == 0) Push::Start();
        LocalNotifications::Schedule(notifId, {.Title = title,
                                               .Text = message,
                                               .SmallIcon = "icon_small",
                                               .LargeIcon = "icon_large",
                                               .FireTime = Time::UtcNow().AddSeconds(seconds),
                                               .BadgeNumber = 1,
                                               .ChannelId = channelName});
    });
}

void NotificationsManager::RemovePendingNotification(int notifId) {
    Guarded([&] { LocalNotifications::Cancel(notifId); });
}

void NotificationsManager::RemoveAllNotifications() {
    Guarded(LocalNotifications::CancelAll);
}

void NotificationsManager::SetTournamentWeekNotificationDateTimeTicks(double currentTimeSeconds,
                                                                      double seconds) {
    StoreTicks(TOURNAMENT_WEEK_NOTIFICATION_PREF, currentTimeSeconds, seconds);
}

std::int64_t NotificationsManager::GetTournamentWeekNotificationDateTimeTicks() const {
    return StoredTicks(TOURNAMENT_WEEK_NOTIFICATION_PREF);
}

void NotificationsManager::SetTournamentDayNotificationDateTimeTicks(double currentTimeSeconds,
                                                                     double seconds) {
    StoreTicks(TOURNAMENT_DAY_NOTIFICATION_PREF, currentTimeSeconds, seconds);
}

std::int64_t NotificationsManager::GetTournamentDayNotificationDateTimeTicks() const {
    return StoredTicks(TOURNAMENT_DAY_NOTIFICATION_PREF);
}

void NotificationsManager::SetTournamentEndNotificationDateTimeTicks(double currentTimeSeconds,
                                                                     double seconds) {
    StoreTicks(TOURNAMENT_END_NOTIFICATION_PREF, currentTimeSeconds, seconds);
}

std::int64_t NotificationsManager::GetTournamentEndNotificationDateTimeTicks() const {
    return StoredTicks(TOURNAMENT_END_NOTIFICATION_PREF);
}

// Forgets the stored times only. Notifications already scheduled stay until they are removed by id
// or all together.
void NotificationsManager::ClearTournamentNotifcationPrefs() {
    Preferences::DeleteKey(TOURNAMENT_WEEK_NOTIFICATION_PREF);
    Preferences::DeleteKey(TOURNAMENT_DAY_NOTIFICATION_PREF);
    Preferences::DeleteKey(TOURNAMENT_END_NOTIFICATION_PREF);
}

std::int64_t NotificationsManager::TicksOf(double unixSeconds) {
    // Moves the origin from 1970 to the year 1 and the unit from milliseconds to 100 ns. Unix
    // second 1 is 1,000 ms, or 10,000,000 ticks, which gives 621,355,968,010,000,000.
    return kTicksAtUnixEpoch + DateTime::FromUnixSeconds(unixSeconds).UnixMilliseconds * kTicksPerMillisecond;
}

}  // namespace vm
