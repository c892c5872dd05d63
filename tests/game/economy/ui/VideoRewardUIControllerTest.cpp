/*
 * Checks the countdown text on its own, then the video rewards screen against a reward list that
 * the test hands to the backend as its next reply. The reply has to be in place before the game
 * starts, because the first fetch takes it. After that the badge, the slots and the watch action
 * all follow from two numbers: how many rewards are listed and how many are earned.
 */
#include "engine/ui/Label.h"
#include "game/economy/ui/VideoRewardUIController.h"
#include "online/RewardedVideos.h"
#include "support/BootedTest.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

using testing::ElementsAre;

TEST(VideoRewardCountdown, ShowsTheHoursOfTheDayAndTheMinutesLeft) {
    // Seconds are cut off, not rounded, so 40 minutes and 59 seconds is "40M". Whole days are
    // dropped as well: 25 hours 30 minutes shows "1H 30M", and exactly 24 hours leaves nothing and
    // reads "Soon", as a negative time does.
    const std::pair<double, const char*> cases[] = {
        {2 * 3600 + 5 * 60, "2H 5M"},
        {2 * 3600, "2H"},
        {40 * 60 + 59, "40M"},
        {30, "Soon"},
        {-10, "Soon"},
        {25 * 3600 + 30 * 60, "1H 30M"},
        {24 * 3600, "Soon"},
    };
    for (const auto& [seconds, text] : cases)
        EXPECT_EQ(VideoRewardUIController::CountdownText(seconds), text);
}

/// The menus' video rewards screen, with a list of its own.
class VideoRewardScreenTest : public PlayerTest {
protected:
    static Ref<VideoRewardUIController> Screen() {
        return Scenes::FindComponent<VideoRewardUIController>(Search::IncludeInactive);
    }
    /// Starts the game, whose first fetch gets a list of `count` gold rewards, of which `earned` are earned.
    void StartWithList(int count, int earned) {
        List slots;
        for (int i = 0; i < count; ++i)
            slots.Add(Dict{{"type", "CurrencySO"}, {"name", "Gold"}, {"quantity", 10}});
        // An hour ahead, so that the list is still current while the test runs.
        const double refreshTime = Time::UtcNow().UnixSeconds() + 3600;
        backend.Settings.NextReplies.Set("getVideoRewards", Dict{{"rewardsId", 1},
                                                                 {"rewardNdx", earned},
                                                                 {"version", "1"},
                                                                 {"refreshTime", refreshTime},
                                                                 {"section", Dict{{"slots", slots}}}});
        StartGame();
        Screen()->MarkViewAsShown();
    }
};

TEST_F(VideoRewardScreenTest, TheBadgeCountsTheVideosLeftAndTheEarnedSlotsShowAsReceived) {
    StartWithList(5, 2);
    EXPECT_TRUE(Screen()->BadgeAdCount->IsActiveSelf());
    // Five rewards less two earned leaves 3.
    EXPECT_EQ(Screen()->BadgeNumberText->GetText(), "3");
    RunSeconds(1);
    // Slots are in reward order, so with two earned, slots 0 and 1 are received and slot 2 is the
    // next to earn.
    const auto received = [](int slot) {
        return Screen()->RewardOrderedSlots[slot]->GetObject()->Find("Received")->IsActiveSelf();
    };
    EXPECT_TRUE(received(0) && received(1));
    EXPECT_FALSE(received(2));
}

TEST_F(VideoRewardScreenTest, WithFewerRewardsThanSlotsOnlyThoseRewardsCanBeEarned) {
    // All three rewards are earned. The screen has more slots than that, and a slot without a
    // reward must not count as a video left to watch.
    StartWithList(3, 3);
    EXPECT_FALSE(Screen()->BadgeAdCount->IsActiveSelf());
    EXPECT_EQ(Screen()->BadgeNumberText->GetText(), "0");
    RunSeconds(2);
    Screen()->WatchVideoIfAvailable();
    RunFrames(2);
    // The request has to stop before a video starts, and report why.
    EXPECT_FALSE(RewardedVideos::IsShowing());
    EXPECT_THAT(TakeErrors(), ElementsAre("No more rewards to earn right now."));
}

}  // namespace
}  // namespace vm
