// The timed events' own commands. Matches of their stages are asked for with "createMatchTicket".
#include "game/events/EventConfigSO.h"
#include "local/backend/LiveEvents.h"
#include "local/backend/Rewards.h"

namespace vm {
namespace {

/// The player's record of the event's run that is on now. Refuses for an event that does not run.
Dict ActiveRecord(CommandCall& call, LiveEvents::Run& run) {
    const std::string name = call.Request["name"].AsString();
    const DateTime now = call.Db.NowOf(call.Player());
    const auto isIt = [&](const LiveEvents::Run& other) {
        return other.Config->Name() == name && other.ExpiresAt && now.UnixSeconds() <= *other.ExpiresAt;
    };
    const std::vector<LiveEvents::Run> runs = LiveEvents::RunsAt(now);
    const auto found = std::ranges::find_if(runs, isIt);
    Require(found != runs.end(), "That event is not running");
    run = *found;
    LiveEvents::Refresh(call.Player(), now);
    return call.Player().GetDict("events").GetDict(name);
}

/// What the row pays, and whether the player has earned it.
struct Row {
    Asset<IDisplayableRewardLoadable> Reward;
    int Count = 0;
    bool IsEarned = false;
};

int StageCount(const BaseEventMode& mode) {
    if (const auto* tower = dynamic_cast<const EventModeTower*>(&mode))
        return static_cast<int>(tower->stages.size());
    return static_cast<int>(dynamic_cast<const EventModeChallenge&>(mode).stages.size());
}

/// The row of a stage index that StageCount allows.
Row RowOf(const BaseEventMode& mode, int ndx, int progress) {
    if (const auto* tower = dynamic_cast<const EventModeTower*>(&mode)) {
        const EventTowerStage& stage = *tower->stages[ndx];
        return {stage.reward, stage.count, ndx < progress};
    }
    const auto& challenge = dynamic_cast<const EventModeChallenge&>(mode);
    const EventChallengeStage& stage = *challenge.stages[ndx];
    Require(static_cast<bool>(stage.reward), "That level pays nothing");
    return {stage.reward, stage.count, progress >= stage.stage};
}

Dict EventsCollectReward(CommandCall& call) {
    LiveEvents::Run run;
    const Dict record = ActiveRecord(call, run);
    const BaseEventMode& mode = *run.Config->eventMode;
    const int ndx = RequireWhole(call.Request["stage"], 0, StageCount(mode) - 1, "No such stage");
    const Row row = RowOf(mode, ndx, record.GetInt("progress"));
    Require(row.IsEarned, "That stage has not been beaten");
    const List collected = record.GetList("collectedRewards");
    Require(std::ranges::count(collected, Value(ndx)) == 0, "That reward was collected before");
    collected.Add(ndx);
    record.Set("collectedRewards", collected);
    if (!row.Reward) return {};
    return GrantReward(call.Db, call.Player(), *row.Reward->awardable(), row.Count);
}

Dict EventsSeen(CommandCall& call) {
    LiveEvents::Run run;
    ActiveRecord(call, run).Set("seen", true);
    return {};
}

const CommandSet kCommands{{"eventsCollectReward", EventsCollectReward}, {"eventsSeen", EventsSeen}};

}  // namespace
}  // namespace vm
