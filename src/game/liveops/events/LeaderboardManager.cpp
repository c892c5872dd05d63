/*
 * Requests the season's or the previous season's leaderboard through PlayerManager, which has to
 * exist by then; each request has its own error code and moves the caller's callback along to
 * receive the reply.
 */
#include "game/liveops/events/LeaderboardManager.h"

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

}  // namespace vm
