/*
 * Drives the ads manager through loading, showing and closing rewarded videos, and counts which
 * callbacks run. Start brings the manager up, AwaitVideo waits until a video is ready, and Show
 * asks for it with fresh callbacks that add to the fixture's counters. The tests then steer the
 * video service by failing its next load or show, closing the clip, or raising its events by hand.
 * Outcomes arrive some frames later, so frames are run before the counters are read.
 */
#include "engine/device/Device.h"
#include "engine/ui/Canvas.h"
#include "game/economy/AdsManager.h"
#include "game/foundation/ApplicationConstants.h"
#include "online/RewardedVideos.h"
#include "online/Sinks.h"
#include "support/BootedTest.h"

namespace vm {
namespace {

using testing::ElementsAre;

/// The boot scene's manager, with a canvas of a caller's screen.
class AdsManagerTest : public BootedTest {
protected:
    void Start() {
        ads.InitializeAndVerifyConsent({this, [this] { ++startsCompleted; }});
        RunFrames(2);
    }

    /// Shows a video and counts its outcomes.
    void Show(bool isProgressive = true) {
        BetterEvent actions;
        actions.Add({this, [this] { ++actionRuns; }});
        const AdsManager::SuccessCallback success{this, [this] { ++successes; }};
        const AdsManager::FailureCallback failure{this,
                                                  [this](std::string text) { failures.push_back(text); }};
        // Only the progressive call takes a callback for having no video, so noAds cannot rise on
        // the victory path.
        if (isProgressive) {
            ads.ShowProgressiveRewardedAd({canvas}, actions, success, failure, {this, [this] { ++noAds; }});
        } else {
            ads.ShowVictoryRewardedAd({canvas}, actions, success, failure);
        }
    }
    void AwaitVideo(double limitSeconds = 30) {
        // A failed assertion here leaves this helper but not the test that called it.
        ASSERT_TRUE(RunUntil([] { return RewardedVideos::IsRewardedAdReady(AdUnit()); }, limitSeconds));
    }
    static std::string AdUnit() { return ApplicationConstants::ProgressiveAdUnitId; }
    static RewardedVideos::AdInfo Ad() { return {.AdUnitId = AdUnit()}; }

    // Bound while the fixture is being built, so the manager must exist before these members are
    // initialized.
    AdsManager& ads = *AdsManager::inst;
    const Ref<Canvas> canvas = Build("Canvas:")->GetComponent<Canvas>();
    int startsCompleted = 0;
    int actionRuns = 0;
    int successes = 0;
    int noAds = 0;
    std::vector<std::string> failures;
};

TEST_F(AdsManagerTest, FailedLoadsWaitTwiceAsLongEachTimeUpToAMinuteAndASuccessStartsAgain) {
    Start();
    std::vector<double> failedAt;
    size_t failuresWanted = 8;
    // The handler arms the next failure itself until the wanted number is reached. It reads both
    // locals by reference, so changing them later steers the same handler.
    RewardedVideos::Rewarded().LoadFailed.Add({this, [&] {
                                                   failedAt.push_back(Time::Now());
                                                   if (failedAt.size() < failuresWanted)
                                                       RewardedVideos::FailNextLoad();
                                               }});
    AwaitVideo();
    Show();
    // Armed before the clip is closed, because closing leads to the next load, which is the first
    // to fail.
    RewardedVideos::FailNextLoad();
    Scenes::FindComponent<RewardedVideoClip>()->Close();
    // The seven gaps add up to 197 seconds, well within the limit.
    ASSERT_TRUE(RunUntil([&] { return failedAt.size() == 8; }, 400));
    // The load after the eighth failure can be more than a minute away, which is longer than the
    // default limit.
    AwaitVideo(100);

    std::vector<double> waits;
    // Eight failures give seven gaps. Without the second of loading, the waits are 2, 4, 8, 16,
    // 32, 64 and 64.
    for (size_t i = 1; i < failedAt.size(); ++i) waits.push_back(std::round(failedAt[i] - failedAt[i - 1]));
    // Each wait is followed by a load of a second.
    EXPECT_THAT(waits, ElementsAre(3, 5, 9, 17, 33, 65, 65));

    failedAt.clear();
    failuresWanted = 2;
    Show();
    RewardedVideos::FailNextLoad();
    Scenes::FindComponent<RewardedVideoClip>()->Close();
    ASSERT_TRUE(RunUntil([&] { return failedAt.size() == 2; }, 30));
    // A wait of 2 and a load of 1 again: the video that loaded in between has reset the doubling.
    EXPECT_EQ(std::round(failedAt[1] - failedAt[0]), 3);
}

TEST_F(AdsManagerTest, AVideoWatchedToItsEndSucceedsOnceAndHidesTheCallersScreenMeanwhile) {
    Start();
    AwaitVideo();
    Show();
    EXPECT_FALSE(canvas->IsEnabled());
    EXPECT_EQ(Screen::SleepTimeout(), Screen::NeverSleep);
    ASSERT_TRUE(RunUntil([&] { return successes > 0; }));
    RunFrames(2);
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(canvas->IsEnabled());
    EXPECT_EQ(Screen::SleepTimeout(), Screen::SystemSetting);

    // The reward was already given while the clip was open, so closing it must neither pay again
    // nor count as a failure.
    Scenes::FindComponent<RewardedVideoClip>()->Close();
    RunFrames(2);
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(actionRuns, 2);  // Once for the reward and once for the hidden video.
    const auto& revenue = Analytics::Recorded().Events;
    const auto paid = std::ranges::find(revenue, "ad_revenue", &ReportedEvent::Name);
    // Must stop the test here, since the lines below read through the iterator.
    ASSERT_NE(paid, revenue.end());
    EXPECT_EQ(paid->Parameters["ad_unit_id"], Value(AdUnit()));
    EXPECT_EQ(paid->Parameters["ad_country"], Value("US"));
}

TEST_F(AdsManagerTest, ARewardAndAHiddenNoticeInOneFrameSucceedOnly) {
    Start();
    AwaitVideo();
    Show(false);
    RunFrames(1);
    // Both notices arrive before another frame runs. The hidden one must not be taken for a video
    // closed early.
    RewardedVideos::Rewarded().RewardReceived.Invoke(AdUnit(), {"coins", 1}, Ad());
    RewardedVideos::Rewarded().Hidden.Invoke(AdUnit(), Ad());
    RunFrames(2);
    EXPECT_EQ(successes, 1);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(actionRuns, 2);
}

TEST_F(AdsManagerTest, AVideoClosedEarlyOrNotShownFailsOnceWithItsReason) {
    Start();
    AwaitVideo();
    // Set before Show, as it applies to the next video that is shown.
    RewardedVideos::CloseNextEarly();
    Show();
    ASSERT_TRUE(RunUntil([&] { return !failures.empty(); }));
    // Leaves time for a second failure to turn up, which the exact list below would reveal.
    RunSeconds(8);
    EXPECT_THAT(failures,
                ElementsAre("The video was closed before its end, so there is no reward this time."));
    EXPECT_EQ(Screen::SleepTimeout(), Screen::SystemSetting);

    AwaitVideo();
    failures.clear();
    // The code given here is the one that ends the player's message.
    RewardedVideos::FailNextShow(7);
    Show();
    RunFrames(3);
    EXPECT_THAT(failures, ElementsAre("No video could be played. Please try again later. Code 7"));
    EXPECT_EQ(successes, 0);
    EXPECT_TRUE(canvas->IsEnabled());
    EXPECT_EQ(Screen::SleepTimeout(), Screen::SystemSetting);
}

TEST_F(AdsManagerTest, WithoutAVideoTheScreenComesBackAtOnceAndALoadIsAskedFor) {
    Start();
    // No video has been awaited, so the request ends in noAds and neither the success nor the
    // failure callback runs.
    Show();
    EXPECT_TRUE(canvas->IsEnabled());
    EXPECT_EQ(actionRuns, 1);
    EXPECT_EQ(noAds, 1);
    RunFrames(3);
    EXPECT_TRUE(failures.empty());
    AwaitVideo();
}

TEST_F(AdsManagerTest, StartingAgainAddsNoSecondHandlersAndStartsTheOtherServices) {
    Start();
    ads.InitializeAndVerifyConsent({this, [this] { ++startsCompleted; }});
    RunFrames(2);
    EXPECT_EQ(startsCompleted, 2);
    AwaitVideo();
    Show();
    // One reward must run the actions once. A second set of handlers from the repeated start would
    // show up in these counts.
    RewardedVideos::Rewarded().RewardReceived.Invoke(AdUnit(), {"coins", 1}, Ad());
    RunFrames(2);
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(actionRuns, 1);

    // Each of the two starts activates once, and the return from the pause below makes it three.
    EXPECT_EQ(SocialActivation::Activations(), 2);
    Scenes::NotifyPause(true);
    Scenes::NotifyPause(false);
    RunFrames(1);
    EXPECT_EQ(SocialActivation::Activations(), 3);
    const auto& events = Analytics::Recorded().Events;
    // Unlike the activations, the install and conversion events are reported once although the
    // manager was started twice.
    EXPECT_EQ(std::ranges::count(events, "attribution_install", &ReportedEvent::Name), 1);
    EXPECT_EQ(std::ranges::count(events, "attribution_conversion_update", &ReportedEvent::Name), 1);
    Push::Start();
    RunFrames(1);
    EXPECT_EQ(Attribution::Recorded().UninstallToken, "this-device");
}

TEST_F(AdsManagerTest, WhereConsentAppliesTheFirstVideoWaitsForTheAnswer) {
    // The country has to be set before Start, which is where consent is checked.
    RewardedVideos::SetCountry("DE");
    Start();
    RunSeconds(3);
    EXPECT_FALSE(RewardedVideos::IsRewardedAdReady(AdUnit()));
    ASSERT_TRUE(IsTextShown("May our partners show you ads"));
    // Declining is an answer too: the consent counts as set and the videos start to load.
    Scenes::FindComponent<RewardedVideoConsent>()->Decline();
    AwaitVideo();
    EXPECT_TRUE(RewardedVideos::IsUserConsentSet());
}

}  // namespace
}  // namespace vm
