// The daily login rewards: collecting a day, buying a missed one through, the reward for all of them, and
// the day whose popup was seen.
#include "game/daily/DailyRewardGlobalSO.h"
#include "local/backend/DailyLogin.h"
#include "local/backend/Rewards.h"

namespace vm {
namespace {

// Refuses before dereferencing a missing asset, so the commands can use the result directly.
// EnsureList reads the asset itself instead, because there a missing one means only that nothing
// is to be done.
const DailyRewardGlobalSO& Settings() {
    const Asset<DailyRewardGlobalSO> settings = ContentRoot().dailyRewards;
    Require(static_cast<bool>(settings), "There are no daily rewards");
    return *settings;
}

/// The player's list as the backend keeps it.
struct ActiveList {
    // Refuses when the record's id matches no configured list, so the methods and commands can use
    // the list without checking it. The time is the player's own clock, in Unix seconds like
    // "startedAt".
    explicit ActiveList(const CommandCall& call)
        : record(call.Player()["dailyLoginReward"].IsDict() ? call.Player()["dailyLoginReward"].AsDict()
                                                            : Dict()),
          list(Settings().FindList(record.GetString("id"))),
          start(static_cast<double>(record.GetLong("startedAt"))),
          now(call.Db.NowOf(call.Player()).UnixSeconds()) {
        Require(static_cast<bool>(list), "There is no daily reward list");
    }

    int DayCount() const { return static_cast<int>(list->rewardRows.size()); }
    // The entries are day indexes in the order in which they were collected, not sorted, hence the
    // search through all of them.
    bool IsCollected(int day) const {
        const List collected = record.GetList("collected");
        return std::ranges::any_of(collected, [day](const Value& entry) { return entry.AsInt() == day; });
    }

    /// The day that the request names, which must be one of the list's and not collected yet.
    int RequestedDay(const CommandCall& call) const {
        // Days count from 0: with seven rows, 0 to 6 pass and 7 is refused. Collect indexes the
        // rows without a check of its own and relies on this one.
        const int day = RequireWhole(call.Request["item"], 0, DayCount() - 1, "There is no such day");
        Require(!IsCollected(day), "That day was collected before");
        return day;
    }

    // Expects a day from RequestedDay, with the command's own conditions already met and any price
    // paid. It records the day and then grants the row's reward, whose reply becomes the
    // command's.
    Dict Collect(CommandCall& call, int day) const {
        record.EnsureList("collected").Add(day);
        const DailyRewardItem& row = list->rewardRows[day];
        return GrantReward(call.Db, call.Player(), *row.rewardItem, row.rewardQuantity);
    }

    // Writes through this reach the player's own record, which is why a const ActiveList can still
    // change it and no command stores it back. It must stay declared before the list and the
    // start, since members are initialised in this order and both read it.
    Dict record;
    Asset<DailyRewardListSO> list;
    double start;
    double now;
};

Dict DailyLoginCollect(CommandCall& call) {
    const ActiveList active(call);
    const int day = active.RequestedDay(call);
    Require(DailyRewardRules::IsDayAvailable(Settings(), active.start, active.now, day),
            "That day is not open");
    return active.Collect(call, day);
}

Dict DailyLoginBuyThrough(CommandCall& call) {
    const ActiveList active(call);
    const int day = active.RequestedDay(call);
    Require(DailyRewardRules::IsDayMissed(Settings(), active.start, active.now, day, false),
            "That day was not missed");
    // Paid after every check and before Collect, so a payment that is refused leaves the day
    // uncollected and grants nothing.
    Spend(call.Player(), Settings().missedDayCost);
    return active.Collect(call, day);
}

Dict DailyLoginCollectMegaReward(CommandCall& call) {
    const ActiveList active(call);
    // Days bought through count like the others, since Collect records both in the same list. The
    // reward for all days has its own flag, set before the grant, so a second request is refused.
    for (int day = 0; day < active.DayCount(); ++day) {
        Require(active.IsCollected(day), "Not every day is collected");
    }
    Require(!active.record.GetBool("megaCollected"), "The reward for all days was collected before");
    active.record.Set("megaCollected", true);
    const DailyRewardItem& row = active.list->megaRewardRow;
    return GrantReward(call.Db, call.Player(), *row.rewardItem, row.rewardQuantity);
}

Dict DailyLoginMarkItemSeen(CommandCall& call) {
    const ActiveList active(call);
    // The days up to today's can be marked: if today is 3, the request may name 0 to 3.
    const int today = DailyRewardRules::TodayIndex(active.start, active.now, active.DayCount());
    const int day = RequireWhole(call.Request["item"], 0, today, "That day has not come");
    active.record.Set("lastItemSeen", day);
    return {};
}

const CommandSet kCommands{{"dailyLoginCollect", DailyLoginCollect},
                           {"dailyLoginBuyThrough", DailyLoginBuyThrough},
                           {"dailyLoginCollectMegaReward", DailyLoginCollectMegaReward},
                           {"dailyLoginMarkItemSeen", DailyLoginMarkItemSeen}};

// The start is cut to whole seconds of the player's clock, the same clock that IsOver is given. A
// last seen item of -1 lies before day 0, so no day counts as seen yet.
Dict NewRecord(const Store& db, const Dict& player, const Asset<DailyRewardListSO>& list) {
    return {{"id", list->Name()},
            {"startedAt", static_cast<std::int64_t>(db.NowOf(player).UnixSeconds())},
            {"megaCollected", false},
            {"lastItemSeen", -1},
            {"collected", List()}};
}

/// The list after the one of that name; after the last comes the second, since the first is a newcomer's.
Asset<DailyRewardListSO> NextList(const DailyRewardGlobalSO& settings, std::string_view current) {
    // With lists A, B and C, A leads to B, B to C and C back to B. A name that is no longer
    // configured starts again at A, and a sole list follows itself. The lists must not be empty,
    // which EnsureList checks first.
    const auto& lists = settings.dailyRewardLists;
    const auto found = std::ranges::find(lists, current, [](const auto& list) { return list->Name(); });
    if (found == lists.end()) return lists.front();
    if (found + 1 != lists.end()) return *(found + 1);
    return lists.size() > 1 ? lists[1] : lists.front();
}

bool IsOver(const DailyRewardGlobalSO& settings, const Dict& record, double now) {
    const Asset<DailyRewardListSO> list = settings.FindList(record.GetString("id"));
    // A record whose list has been dropped from the content counts as over, so that EnsureList
    // replaces it.
    if (!list) return true;
    // The cooldown follows the last day's interval. Seven rows at 24 hours with a cooldown of 12
    // make 180 hours, so the list is over from 648,000 seconds after its start, that second
    // included.
    const float hours =
        settings.rewardIntervalHours * static_cast<float>(list->rewardRows.size()) + settings.cooldownHours;
    return now >= static_cast<double>(record.GetLong("startedAt")) + hours * 60 * 60;
}

}  // namespace

// Gives a player without a record the first list, and replaces a list that is over; one still
// running is left untouched, with its collected days.
void DailyLogin::EnsureList(const Store& db, const Dict& player) {
    const Asset<DailyRewardGlobalSO> settings = ContentRoot().dailyRewards;
    if (!settings || settings->dailyRewardLists.empty()) return;
    const Value record = player["dailyLoginReward"];
    if (!record.IsDict())
        return player.Set("dailyLoginReward", NewRecord(db, player, settings->dailyRewardLists.front()));
    // However long the player was away, only one step is taken, and the next list starts now
    // rather than when the old one ended.
    if (IsOver(*settings, record.AsDict(), db.NowOf(player).UnixSeconds())) {
        player.Set("dailyLoginReward",
                   NewRecord(db, player, NextList(*settings, record.AsDict().GetString("id"))));
    }
}

namespace {

// The development menu's actions on the daily login rewards.

/// A fresh list, begun today.
void StartList(CommandCall& call, std::size_t index) {
    const auto& lists = Settings().dailyRewardLists;
    // Must come before the clamp below: the size is unsigned, so 0 - 1 would wrap to a huge index.
    // With a single list, index 1 is clamped to 0, and ResetToSecond starts that list.
    Require(!lists.empty(), "There are no daily reward lists");
    call.Player().Set("dailyLoginReward",
                      NewRecord(call.Db, call.Player(), lists[std::min(index, lists.size() - 1)]));
}

void ResetToInitial(CommandCall& call) {
    StartList(call, 0);
}

void ResetToSecond(CommandCall& call) {
    StartList(call, 1);
}

/// Marks every day collected, or each day with an even chance.
void Complete(CommandCall& call, bool isEveryDay) {
    // Comes first because ActiveList refuses a player who has no list, and so that a list that is
    // over is replaced before its days are marked.
    DailyLogin::EnsureList(call.Db, call.Player());
    const ActiveList active(call);
    List collected;
    for (int day = 0; day < active.DayCount(); ++day) {
        if (isEveryDay || call.Db.Chance.Range(0, 2) == 0) collected.Add(day);
    }
    // Replaces what was collected, so the random variant can also open days again. No day's reward
    // is granted, and the flag of the reward for all days stays as it was.
    active.record.Set("collected", collected);
}

const DevelopmentActionSet kDevelopmentActions{
    {"dailyLoginResetToInitial", ResetToInitial},
    {"dailyLoginResetToSecond", ResetToSecond},
    {"dailyLoginCompleteRandom", [](CommandCall& call) { Complete(call, false); }},
    {"dailyLoginCompleteAll", [](CommandCall& call) { Complete(call, true); }}};

}  // namespace
}  // namespace vm
