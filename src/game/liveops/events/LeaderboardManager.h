#pragma once

#include "core/Callback.h"
#include "core/Value.h"

namespace vm {

/// The season's leaderboards. It keeps nothing: each call sends its command and hands the reply on as it
/// came.
class LeaderboardManager : public Object {
public:
    using ReplyCallback = Callback<void(Dict)>;

    static constexpr const char* kErrorCodeSeason = "Lead01";
    static constexpr const char* kErrorCodePreviousSeason = "Lead02";

    void RetrieveSeasonLeaderboardData(ReplyCallback onComplete) const;
    void RetrievePreviousSeasonLeaderboardData(ReplyCallback onComplete) const;
};

}  // namespace vm
