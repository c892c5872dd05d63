/*
 * Plays event stages tick by tick without people until a message announces the result, and checks
 * that result and the clock messages seen on the way.
 */
#include "game/match/TierMapSO.h"
#include "local/backend/Rewards.h"
#include "local/match/MatchSimulation.h"
#include "support/GameTest.h"

namespace vm {
namespace {

// Keeps a match that never ends from hanging the test.
constexpr int kLongestMatchTicks = 7000;

struct Ending {
    std::string Type;
    Dict Payload;
    /// The "t" of each "ems".
    std::vector<std::int64_t> TimerStarts;
};

/// Plays a match of an event stage to its result.
Ending PlayStage(const std::string& map, EventStage stage) {
    MatchSimulation match(FindByName(ContentRoot().maps, map), {}, 1, stage);
    Ending ending;
    for (int tick = 0; tick < kLongestMatchTicks; ++tick) {
        for (const MatchMessage& message : match.Tick(false)) {
            // Noted before the check for the end, so a clock that starts in the same tick ahead of
            // the result still counts.
            if (message.Type == "ems") ending.TimerStarts.push_back(message.Payload["t"].AsLong());
            if (message.Type == "complete" || message.Type.starts_with("event")) {
                ending.Type = message.Type;
                ending.Payload = message.Payload.AsDict();
                return ending;
            }
        }
    }
    // The type stays empty here, so the caller's comparison fails as well.
    ADD_FAILURE() << "The match did not end";
    return ending;
}

using EventMatchTest = GameTest;

TEST_F(EventMatchTest, AStageThatIsBeatenCompletesWithoutAClock) {
    const Ending ending = PlayStage("AshenTower1", {"Tower_Ashen", 0});
    EXPECT_EQ(ending.Type, "eventComplete");
    EXPECT_FALSE(ending.Payload.Contains("reason"));
    EXPECT_TRUE(ending.TimerStarts.empty());
}

TEST_F(EventMatchTest, AHardLevelRunsOutOfTimeAfterItsClockStarted) {
    const Ending ending = PlayStage("FrostChallenge", {"Challenge_Frost", 15, 40, 2});
    EXPECT_EQ(ending.Type, "eventFail");
    EXPECT_EQ(ending.Payload["reason"], Value(1));
    ASSERT_EQ(ending.TimerStarts.size(), 1U);
    const int limit = FindByName(ContentRoot().maps, "FrostChallenge")->eventTimeLimitSeconds;
    // The limit is in seconds and the reported time in milliseconds, with 200 ms of tolerance.
    EXPECT_NEAR(ending.Payload.GetDouble("timeMS"), limit * 1000.0, 200);
}

}  // namespace
}  // namespace vm
