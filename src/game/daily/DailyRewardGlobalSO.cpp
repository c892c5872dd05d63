/*
 * Derives the opening and closing time of each day from the start of a list, and judges from these
 * whether a day is open or missed. The rules keep no state: the caller passes in the settings, the
 * start and the current time.
 */
#include "game/daily/DailyRewardGlobalSO.h"

namespace vm {
namespace {

constexpr double kSecondsPerHour = 60 * 60;
constexpr double kSecondsPerDay = 24 * kSecondsPerHour;

}  // namespace

VM_DESCRIBE_RECORD(DailyRewardItem) {
    VM_FIELDS(rewardItem, rewardQuantity, autoShow);
}

VM_DESCRIBE(DailyRewardListSO, PCGSerializedAsset) {
    VM_FIELDS(rewardRows, megaRewardRow, headerImageRef);
}

VM_DESCRIBE(DailyRewardGlobalSO, PCGSerializedAsset) {
    VM_FIELDS(dailyRewardLists, missedDayCost, rewardIntervalHours, collectGraceHours, cooldownHours);
}

Asset<DailyRewardListSO> DailyRewardGlobalSO::FindList(std::string_view id) const {
    Asset<DailyRewardListSO> found;
    for (const Asset<DailyRewardListSO>& list : dailyRewardLists) {
        if (list && list->Name() == id) found = list;
    }
    return found;
}

double DailyRewardRules::DayOpens(const DailyRewardGlobalSO& settings, double start, int day) {
    // The hours are multiplied as floats and widened only for the seconds. Doing this in double
    // could shift a bound by a rounding step.
    const float hours = settings.rewardIntervalHours * static_cast<float>(day);
    return start + hours * kSecondsPerHour;
}

double DailyRewardRules::DayCloses(const DailyRewardGlobalSO& settings, double start, int day) {
    const float interval = settings.rewardIntervalHours;
    // With an interval of 24 and a grace of 4, day 2 opens after 48 hours and closes after 24 + 48
    // + 4 = 76, so it overlaps day 3 for four hours.
    const float hours = interval + interval * static_cast<float>(day) + settings.collectGraceHours;
    return start + hours * kSecondsPerHour;
}

bool DailyRewardRules::IsDayAvailable(const DailyRewardGlobalSO& settings, double start, double now,
                                      int day) {
    // Both bounds are inclusive, while IsDayMissed asks for strictly later than closing, so a day
    // is never available and missed at once.
    return DayOpens(settings, start, day) <= now && now <= DayCloses(settings, start, day);
}

bool DailyRewardRules::IsDayMissed(const DailyRewardGlobalSO& settings, double start, double now, int day,
                                   bool isCollected) {
    return !isCollected && now > DayCloses(settings, start, day);
}

double DailyRewardRules::WholeDaysSince(double start, double now) {
    return std::trunc((now - start) / kSecondsPerDay);
}

int DailyRewardRules::TodayIndex(double start, double now, int dayCount) {
    if (dayCount <= 0) return -1;
    // In a list of 7 days, 9.5 days after the start count as 9 and are held at index 6.
    return std::min(static_cast<int>(WholeDaysSince(start, now)), dayCount - 1);
}

}  // namespace vm
