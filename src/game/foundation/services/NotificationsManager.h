#pragma once

#include <string>

#include "core/Object.h"

namespace vm {

/// Schedules and cancels the game's local notifications. Which ones exist is the scheduler's business. A
/// failure of the device is logged, and the caller is not told.
class NotificationsManager : public Object {
public:
    void Initialize(const std::string& appName);

    /// Does nothing unless the delay is from one second to 28 days.
    void ScheduleNotification(int notifId, const std::string& title, const std::string& message, int seconds);
    void RemovePendingNotification(int notifId);
    void RemoveAllNotifications();

    // When the tournament's notifications fire, kept on the device in ticks (100 ns since the year 1, UTC).
    // A getter gives -1 when nothing is stored.
    void SetTournamentWeekNotificationDateTimeTicks(double currentTimeSeconds, double seconds);
    void SetTournamentDayNotificationDateTimeTicks(double currentTimeSeconds, double seconds);
    void SetTournamentEndNotificationDateTimeTicks(double currentTimeSeconds, double seconds);
    std::int64_t GetTournamentWeekNotificationDateTimeTicks() const;
    std::int64_t GetTournamentDayNotificationDateTimeTicks() const;
    std::int64_t GetTournamentEndNotificationDateTimeTicks() const;
    void ClearTournamentNotifcationPrefs();

    static std::int64_t TicksOf(double unixSeconds);

private:
    std::string channelName;
};

}  // namespace vm
