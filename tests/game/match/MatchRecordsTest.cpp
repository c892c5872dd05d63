/*
 * Checks how match records are read from server data, without a match running. Expand turns JSON
 * text into an action queue and Listing flattens it to type and index, so that order and content
 * compare as one string. The progress tests fill a MatchProgress from a message or by hand and
 * read the values meant for display.
 */
#include "core/Codec.h"
#include "game/match/ActionQueueEntry.h"
#include "game/match/MatchProgress.h"
#include "support/GameTest.h"

namespace vm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using MatchRecordsTest = GameTest;

ActionQueue Expand(const std::string& queue) {
    return ActionQueueEntry::ExpandActionQueue(Dict{{"q", Json::Parse(queue)}});
}

std::string Listing(const ActionQueue& queue) {
    std::string listing;
    for (const ActionQueueEntry& entry : queue) listing += fmt::format("{}{} ", entry.Type, entry.Index);
    return listing;
}

TEST_F(MatchRecordsTest, OnlyAQueueWithABatchIsSorted) {
    EXPECT_TRUE(ActionQueueEntry::ExpandActionQueue({}).empty());
    // Without a batch the order of arrival stays, 5 before 2, and the entry that is no object is
    // dropped.
    EXPECT_EQ(Listing(Expand(R"([{"t":"x","i":5}, 7, {"t":"y","i":2}])")), "x5 y2 ");

    // The batch "b" holds a type, a list of indexes and shared data, and expands into y3 and y4.
    // Its presence has the whole queue sorted by index; z has none, counts as -1 and comes first.
    const ActionQueue queue = Expand(R"([{"t":"x","i":5}, {"t":"b","1":["y",[3,4],{"a":1}]}, {"t":"z"}])");
    EXPECT_EQ(Listing(queue), "z-1 y3 y4 x5 ");
    EXPECT_EQ(queue[2].Data.GetInt("a"), 1);
}

TEST_F(MatchRecordsTest, AnUnreadableActionIsReportedAndTheRestArePlayed) {
    const ActionQueue queue =
        Expand(R"([{"i":1}, {"t":"k","1":3}, {"t":"b","1":["y",[9,"no"],{}]}, {"t":"x","i":2}])");
    EXPECT_EQ(Listing(queue), "x2 y9 ");
    EXPECT_THAT(TakeErrors(),
                ElementsAre(HasSubstr("type 'unknown'"), HasSubstr("type 'k'"), HasSubstr("type 'b'")));
}

TEST_F(MatchRecordsTest, PositionalArgumentsWinOverNamedOnes) {
    const ActionQueueEntry entry = Expand(R"([{"t":"x","1":[250,1500,"hi"],"d":{"a":1}}])").at(0);
    // The named data is dropped altogether once a positional list is there, not merged with it.
    EXPECT_TRUE(entry.Data.IsEmpty());
    // Fixed numbers are hundredths, so 250 reads as 2.5, and seconds come as milliseconds, so 1500
    // reads as 1.5. GetString gives an empty string for a number, while an index past the end
    // throws.
    EXPECT_FLOAT_EQ(entry.GetFixedNumber(0), 2.5f);
    EXPECT_FLOAT_EQ(entry.GetSeconds(1), 1.5f);
    EXPECT_EQ(entry.GetString(0) + entry.GetString(2), "hi");
    EXPECT_THROW(entry.GetInteger(3), ValueError);
}

TEST_F(MatchRecordsTest, OnlyCountersComeFromTheServer) {
    const Dict message =
        Json::Parse(R"({"pfp":[{"type":"segmented"}, {"type":"counter","min":"low","current":0.129}]})")
            .AsDict();
    MatchProgress progress;
    // The list is indexed by team, and 1 is the player's own. The segmented entry at 0 therefore
    // leaves the other side without progress.
    progress.ReadPlayerFacingProgress(message, 1);
    ASSERT_TRUE(progress.PlayerFacingProgress);
    EXPECT_FALSE(progress.OtherPlayerFacingProgress);
    // An unreadable minimum falls back to 0 and a missing maximum to 1. The current value is cut
    // to two decimals, not rounded: 0.129 gives 0.12.
    EXPECT_EQ(progress.PlayerFacingProgress->MinValue, 0);
    EXPECT_EQ(progress.PlayerFacingProgress->MaxValue, 1);
    EXPECT_FLOAT_EQ(progress.PlayerFacingProgress->Current(), 0.12f);

    // The counter moves to index 0 and so to the other side. The player's own progress must be
    // cleared, not kept from the first read.
    message.GetList("pfp").RemoveAt(0);
    progress.ReadPlayerFacingProgress(message, 1);
    EXPECT_FALSE(progress.PlayerFacingProgress);
    EXPECT_TRUE(progress.OtherPlayerFacingProgress);
}

TEST_F(MatchRecordsTest, TheLastTierIsShownAsTheBoss) {
    // Tiers count from 0, so of 5 tiers number 4 is the last and gets the boss style, while tier 2
    // stays segmented.
    const MatchProgress progress{.Tier = 2, .TierProgress = 0.5f, .OtherTier = 4, .OtherTierProgress = 0.25f};
    const PlayerFacingProgress ours = progress.CreateDefaultPlayerFacingProgress(true, 5);
    EXPECT_EQ(ours.Style, PlayerFacingProgressStyle::DefaultSegmented);
    EXPECT_FLOAT_EQ(ours.Current(), 0.5f);

    PlayerFacingProgress theirs = progress.CreateDefaultPlayerFacingProgress(false, 5);
    progress.SetPlayerFacingOverallProgress(theirs, false, 5);
    EXPECT_EQ(theirs.Style, PlayerFacingProgressStyle::DefaultBoss);
    EXPECT_FLOAT_EQ(theirs.Current(), 0.25f);
    // Overall spans all tiers: (4 + 0.25) / 5 = 0.85.
    EXPECT_FLOAT_EQ(theirs.Overall, 0.85f);
}

}  // namespace
}  // namespace vm
