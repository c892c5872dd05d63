/*
 * Runs the weekly calendar of events and keeps each player's progress in it. RunsAt works out the
 * runs from the clock alone, so no calendar is stored. ActiveRun picks the one that is on by name,
 * and RecordOf finds or restarts the player's record of it; MayPlay and RecordWin both go through
 * these two. Records are edited in place inside the player's document.
 */
#include "local/backend/LiveEvents.h"

#include <cmath>

#include "game/economy/RewardDefinition.h"
#include "game/events/EventConfigSO.h"
#include "local/backend/Rewards.h"
#include "local/backend/Store.h"

namespace vm {
namespace LiveEvents {
namespace {

/// A Monday, at midnight UTC.
constexpr double kCalendarStart = 1623628800;
constexpr double kWeekSeconds = 7 * 24 * 60 * 60;

// The order of the content list is the order of rotation, so adding, removing or moving an event
// changes which one a given week gets.
std::vector<Asset<EventConfigSO>> EventsOfType(EventTypeType type) {
    std::vector<Asset<EventConfigSO>> events;
    for (const Asset<EventConfigSO>& event : ContentRoot().events) {
        if (event && event->eventMode && event->eventMode->EventType() == type) events.push_back(event);
    }
    return events;
}

// Week 2 of an event gives the id "<name>-2" and a start of 1623628800 + 2 * 604800 = 1624838400.
// Without an expiry the run counts as announced only; RunsAt adds one to those that are on.
Run RunOfWeek(const Asset<EventConfigSO>& event, std::int64_t week) {
    return {event, fmt::format("{}-{}", event->Name(), week), kCalendarStart + kWeekSeconds * week, {}};
}

// An announced run has no expiry and is passed over, so an event can't be played before its week.
std::optional<Run> ActiveRun(DateTime now, std::string_view name) {
    for (const Run& run : RunsAt(now)) {
        if (run.Config->Name() == name && run.ExpiresAt && now.UnixSeconds() <= *run.ExpiresAt) return run;
    }
    return {};
}

Dict FreshRecord(const Run& run) {
    return {{"instanceId", run.InstanceId}, {"progress", 0}, {"collectedRewards", List()}};
}

/// The player's record of the run, started afresh when it belongs to an earlier one.
Dict RecordOf(const Dict& player, const Run& run) {
    // The instance id carries the week, so an event that comes round again doesn't match its old
    // record and starts from progress 0. A record whose reward list is missing is replaced as
    // well.
    const Dict events = player.EnsureDict("events");
    const Dict record = events.GetDict(run.Config->Name());
    if (record.GetString("instanceId") == run.InstanceId && record["collectedRewards"].IsList())
        return record;
    events.Set(run.Config->Name(), FreshRecord(run));
    return events.GetDict(run.Config->Name());
}

bool MayPlayTower(const EventModeTower& tower, const Run& run, const Dict& record, DateTime now, int stageNdx,
                  const Asset<TierMapSO>& map, const std::string& weaponId) {
    if (stageNdx < 0 || stageNdx >= std::ssize(tower.stages)) return false;
    const EventTowerStage& stage = *tower.stages[stageNdx];
    // Progress is the first stage not yet beaten. At progress 2, stage 2 is reachable, stage 1
    // only if it is replayable, and stage 3 not at all.
    const int progress = record.GetInt("progress");
    const bool isReachable = stageNdx == progress || (stageNdx < progress && stage.replayable);
    const bool isOpen = now.UnixSeconds() >= run.StartsAt + stage.UnlockDelaySeconds();
    return isReachable && isOpen && stage.tierMap == map && stage.AllowsWeapon(weaponId);
}

bool MayPlayChallenge(const EventModeChallenge& challenge, const Dict& record, int level,
                      const Asset<TierMapSO>& map) {
    // With progress 10, an interval of 5 and a maximum of 12, levels 1 to 12 are open: the maximum
    // cuts off 13 to 15.
    const int highestOpen = record.GetInt("progress") + challenge.unlockDifficultyInterval;
    return level >= 1 && level <= std::min(highestOpen, challenge.GetMaxDifficulty()) &&
           challenge.tierMap == map;
}

}  // namespace

std::vector<Run> RunsAt(DateTime now) {
    const auto week =
        static_cast<std::int64_t>(std::floor((now.UnixSeconds() - kCalendarStart) / kWeekSeconds));
    std::vector<Run> running, announced;
    for (const EventTypeType type : {EventTypeType::Tower, EventTypeType::Challenge}) {
        const std::vector<Asset<EventConfigSO>> events = EventsOfType(type);
        const auto count = static_cast<std::int64_t>(events.size());
        if (count == 0) continue;
        // With three events of a type, week 7 runs events[1] and announces events[2] for week 8. A
        // lone event is on every week and is not announced.
        Run run = RunOfWeek(events[week % count], week);
        run.ExpiresAt = run.StartsAt + kWeekSeconds;
        running.push_back(run);
        if (count > 1) announced.push_back(RunOfWeek(events[(week + 1) % count], week + 1));
    }
    running.insert(running.end(), announced.begin(), announced.end());
    return running;
}

void Refresh(const Dict& player, DateTime now) {
    List entries;
    for (const Run& run : RunsAt(now)) {
        const Dict entry{
            {"name", run.Config->Name()}, {"instanceId", run.InstanceId}, {"startsAt", run.StartsAt}};
        // Only a run that is on touches the player's record; an announced event keeps the record
        // of its last run until its own week.
        if (run.ExpiresAt) {
            entry.Set("expiresAt", *run.ExpiresAt);
            RecordOf(player, run);
        }
        entries.Add(entry);
    }
    // Makes "events" exist even when no run is on and RecordOf was not called.
    player.EnsureDict("events");
    player.Set("schedule", Dict{{"events", entries}});
}

bool MayPlay(const Dict& player, DateTime now, const Dict& eventOption, const Asset<TierMapSO>& map) {
    const std::optional<Run> run = ActiveRun(now, eventOption.GetString("id"));
    // Tower stages count from 0, challenge levels from 1; each mode checks its own end.
    if (!run || !eventOption["stage"].IsWholeIn(0, std::numeric_limits<int>::max())) return false;
    // This can write: a record left from an earlier run is replaced even if the answer turns out
    // to be no.
    const Dict record = RecordOf(player, *run);
    const int stage = eventOption["stage"].AsInt();
    if (const auto* tower = dynamic_cast<const EventModeTower*>(run->Config->eventMode.Get()))
        return MayPlayTower(*tower, *run, record, now, stage, map, player.GetString("currentWeapon"));
    if (const auto* challenge = dynamic_cast<const EventModeChallenge*>(run->Config->eventMode.Get()))
        return MayPlayChallenge(*challenge, record, stage, map);
    return false;
}

std::optional<EventStage> StageOf(const Dict& options) {
    const Dict option = options.GetDict("event");
    // Looked up in the content and not in the calendar, so a match still knows its stage after the
    // event's week is over.
    const Asset<EventConfigSO> config = FindByName(ContentRoot().events, option.GetString("id"));
    if (!config) return {};
    EventStage stage{config->Name(), option.GetInt("stage")};
    if (const auto* challenge = dynamic_cast<const EventModeChallenge*>(config->eventMode.Get())) {
        // A level is as hard as the last row at or below it.
        for (const Ptr<EventChallengeStage>& row : challenge->stages) {
            // Relies on rows sorted by stage. With rows at 1, 5 and 10, level 7 takes row 5; a
            // level below the first row keeps the defaults of EventStage.
            if (row->stage > stage.Stage) break;
            stage.HpMult = row->hpMult;
            stage.DamageMult = row->damageMult;
        }
    }
    return stage;
}

MatchRecord Replay(Store& db, const std::string& uid, const MatchRecord& played) {
    Require(MayPlay(db.Player(uid), db.NowOf(db.Player(uid)), played.Options.GetDict("event"), played.Map),
            "That stage is out of reach");
    // Reached only once the check has passed, so a refused replay records no match. The new match
    // has this player alone in its first team.
    MatchRecord match{.Map = played.Map, .Type = played.Type, .Options = played.Options.Clone()};
    match.Teams[0] = {uid};
    match.Id = Matchmaking::Record(db, match);
    return match;
}

namespace {

/// The leaderboards' times: a tower's best time of each stage beaten and their sum; a challenge's time at its
/// highest level beaten.
void RecordTime(const Dict& record, bool isTower, int stage, int progressBefore, int timeMS) {
    // A higher level replaces the time even when slower. With level 5 beaten in 60000, level 6 in
    // 90000 stores 90000, level 5 in 50000 stores 50000, and level 4 changes nothing.
    if (!isTower) {
        if (stage > progressBefore || (stage == progressBefore && timeMS < record.GetInt("timeMS", timeMS)))
            record.Set("timeMS", timeMS);
        return;
    }
    const Dict times = record.EnsureDict("stageTimesMS");
    const std::string key = std::to_string(stage);
    // A stage without a time yet falls back to the new one, so the first win is stored as it is.
    times.Set(key, std::min(timeMS, times.GetInt(key, timeMS)));
    // Summed again from all stages, so a better time lowers the total: 40000 and 50000 make 90000,
    // and beating the first stage in 30000 makes it 80000.
    int total = 0;
    for (const DictEntry& each : times) total += each.Value.AsInt();
    record.Set("timeMS", total);
}

}  // namespace

void RecordWin(const Dict& player, DateTime now, const EventStage& stage, int timeMS) {
    const std::optional<Run> run = ActiveRun(now, stage.Id);
    // A win that comes in when its event is no longer on counts for nothing.
    if (!run) return;
    const Dict record = RecordOf(player, *run);
    // Read before the update and passed to RecordTime as it was. With the new value, a first win
    // at a higher level would look like a repeat, and a slower time would be dropped.
    const int progress = record.GetInt("progress");
    const bool isTower = run->Config->eventMode->EventType() == EventTypeType::Tower;
    // Replaying an earlier tower stage leaves progress alone; only beating the stage at progress
    // opens the next.
    if (isTower && stage.Stage == progress) record.Set("progress", progress + 1);
    if (!isTower) record.Set("progress", std::max(progress, stage.Stage));
    RecordTime(record, isTower, stage.Stage, progress, timeMS);
}

}  // namespace LiveEvents
}  // namespace vm
