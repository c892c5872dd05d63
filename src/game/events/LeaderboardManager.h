#pragma once

#include "game/events/EventsManager.h"

namespace vm {

/// The season's and the events' leaderboards. It keeps nothing: each call sends its command and hands the
/// reply on as it came.
class LeaderboardManager : public Object {
public:
    using ReplyCallback = Callback<void(Dict)>;

    static constexpr const char* kErrorCodeSeason = "Lead01";
    static constexpr const char* kErrorCodePreviousSeason = "Lead02";
    static constexpr const char* kErrorCodeEvent = "Lead10";

    void RetrieveSeasonLeaderboardData(ReplyCallback onComplete) const;
    void RetrievePreviousSeasonLeaderboardData(ReplyCallback onComplete) const;
    void RetrieveEventLeaderboardData(const EventsManager::EventData& event, ReplyCallback onComplete) const;
    /// A tower's stage, from 0.
    void RetrieveEventStageLeaderboardData(const EventsManager::EventData& event, int stage,
                                           ReplyCallback onComplete) const;
};

}  // namespace vm
