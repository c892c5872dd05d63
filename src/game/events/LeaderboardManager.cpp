/*
 * Sends each leaderboard request through PlayerManager::inst, which must exist by then; the
 * methods differ only in command name, arguments and error code.
 */
#include "game/events/LeaderboardManager.h"

#include "game/player/PlayerManager.h"

namespace vm {

void LeaderboardManager::RetrieveSeasonLeaderboardData(ReplyCallback onComplete) const {
    PlayerManager::inst->CallUpdateCommand("getSeasonLeaderboard", false, {}, kErrorCodeSeason,
                                           std::move(onComplete));
}

void LeaderboardManager::RetrievePreviousSeasonLeaderboardData(ReplyCallback onComplete) const {
    PlayerManager::inst->CallUpdateCommand("getPrevSeasonLeaderboard", false, {}, kErrorCodePreviousSeason,
                                           std::move(onComplete));
}

// The event's name alone does not tell two runs of it apart, so the run's instanceId goes along
// with it.
void LeaderboardManager::RetrieveEventLeaderboardData(const EventsManager::EventData& event,
                                                      ReplyCallback onComplete) const {
    PlayerManager::inst->CallUpdateCommand("getEventLeaderboard", false,
                                           {{"name", event.EventId()}, {"instanceId", event.InstanceId()}},
                                           kErrorCodeEvent, std::move(onComplete));
}

// Shares kErrorCodeEvent with the request for the whole event, so the code alone does not tell
// which of the two failed. The stage is sent unchanged.
void LeaderboardManager::RetrieveEventStageLeaderboardData(const EventsManager::EventData& event, int stage,
                                                           ReplyCallback onComplete) const {
    PlayerManager::inst->CallUpdateCommand(
        "getEventStageLeaderboard", false,
        {{"name", event.EventId()}, {"stage", stage}, {"instanceId", event.InstanceId()}}, kErrorCodeEvent,
        std::move(onComplete));
}

}  // namespace vm
