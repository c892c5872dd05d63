// The timed events as the backend runs them. The calendar repeats weekly: each week one tower and one
// challenge run, and the next week's challenge, when there is another, is announced. A player's record of an
// event, "events"[its name], belongs to one run and starts again with the next.
#pragma once

#include <optional>

#include "core/Time.h"
#include "core/Value.h"
#include "local/match/Battle.h"
#include "local/match/Matchmaking.h"

namespace vm {

class EventConfigSO;
class TierMapSO;

namespace LiveEvents {

/// One run of an event.
struct Run {
    Asset<EventConfigSO> Config;
    std::string InstanceId;
    double StartsAt = 0;
    /// None for a run that is only announced.
    std::optional<double> ExpiresAt;
};

/// Those that run at that time, then those announced.
std::vector<Run> RunsAt(DateTime now);
/// Writes the player's "schedule", and starts the records of runs that are new to them.
void Refresh(const Dict& player, DateTime now);
/// Whether the player may play that stage now, with that map and the weapon they have equipped.
/// `eventOption` is the ticket's {"id", "stage"}.
bool MayPlay(const Dict& player, DateTime now, const Dict& eventOption, const Asset<TierMapSO>& map);
/// The stage that a match's options name, or none for a match of no event.
std::optional<EventStage> StageOf(const Dict& options);
/// A new match of the same stage for the player, as long as they may still play it; refuses otherwise.
MatchRecord Replay(Store& db, const std::string& uid, const MatchRecord& played);
/// Counts a won match, which took so long, on the player's record of the run that is on now.
void RecordWin(const Dict& player, DateTime now, const EventStage& stage, int timeMS);

}  // namespace LiveEvents
}  // namespace vm
