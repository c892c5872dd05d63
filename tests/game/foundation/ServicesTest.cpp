/*
 * Covers the smaller services around the game: time texts, request parameters, analytics, remote
 * configuration, notifications, start-up steps, log monitoring and deep links. Outgoing calls land
 * in recorders, such as those for analytics or local notifications, and the tests read them back.
 * The fixture also updates the online layer on each step, so running frames is what moves fetches
 * and links along.
 */
#include "engine/device/Preferences.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/DevelopmentAids.h"
#include "game/foundation/Initializers.h"
#include "game/foundation/RemoteConfigManager.h"
#include "game/foundation/services/DynamicLinkHandler.h"
#include "game/foundation/services/NotificationsManager.h"
#include "game/foundation/util/GameUtils.h"
#include "online/Online.h"
#include "support/BootedTest.h"

namespace vm {
namespace {

using testing::ElementsAre;

class ServicesTest : public BootedTest {
protected:
    void Step() override {
        // Comes before the base step, so answers that arrive here can be seen by the game in the
        // same frame.
        Online::Update();
        BootedTest::Step();
    }

    void OpenLink(const std::string& deepLink) {
        DynamicLinks::Open("https://link.vaultmarch.example/?link=" + deepLink);
        RunFrames(2);
    }
};

TEST_F(ServicesTest, SpansReadAsTheirTwoLargestUnits) {
    using namespace GameUtils;
    const DateTime now = Time::UtcNow();
    // A zero second unit is dropped after days and hours, but kept after minutes: 86,700 seconds
    // give 1d and 60 give 1m 0s. Fractions are cut off unless asked for, the form with Soon uses
    // it for 59 seconds, and a moment in the future reads as Just now.
    const std::pair<std::string, const char*> cases[] = {
        {SpanToTimeString(86400 + 300), "1d"},
        {SpanToTimeString(2 * 86400 + 3600), "2d 1h"},
        {SpanToTimeString(7200), "2h"},
        {SpanToTimeString(3660), "1h 1m"},
        {SpanToTimeString(60), "1m 0s"},
        {SpanToTimeString(42.5), "42s"},
        {SpanToTimeString(42.5, true), "42.5s"},
        {SpanToTimeStringWithSoon(59), "Soon"},
        {SpanToTimeStringWithSoon(119), "1m"},
        {DateTimeToTimeAgoString(now.AddSeconds(-25 * 3600), now), "1d ago"},
        {DateTimeToTimeAgoString(now.AddSeconds(-3700), now), "1h ago"},
        {DateTimeToTimeAgoString(now.AddSeconds(90'000), now), "Just now"},
        {MillisToTimeString(3'723'004), "2:03.<size=80%>004"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
}

TEST_F(ServicesTest, GlobalParametersAreAddedOnce) {
    // A Dict is a handle to shared contents, so even a const one can be filled by the function.
    const Dict request;
    GameUtils::InsertGlobalRequestParams(request);
    EXPECT_THAT(request.Keys(), ElementsAre("appv", "lang", "ccode", "plat"));
    EXPECT_TRUE(request.GetString("appv").starts_with(GameUtils::GetCompatibilityVersion()));
    EXPECT_TRUE(GameUtils::GetCompatibilityVersion().ends_with('.'));
    // The keys are already there, and adding them again throws instead of overwriting them.
    EXPECT_THROW(GameUtils::InsertGlobalRequestParams(request), Error);
}

TEST_F(ServicesTest, AnalyticsGetsTypedValuesAndAttributionTheirText) {
    // Null values are left out. A bool is not a known analytics type, so it is sent as the text
    // True and logged as an error. Attribution gets text for the numbers too.
    AnalyticsManager::LogEvent("won", {{"count", 5}, {"share", 2.5}, {"none", nullptr}, {"flag", true}});
    AnalyticsManager::LogAnalyticsOnlyEvent("quiet", {});
    EXPECT_EQ(Analytics::Recorded().Events.front().Parameters,
              (Dict{{"count", 5}, {"share", 2.5}, {"flag", "True"}}));
    // The analytics-only event does not reach attribution, which leaves one.
    ASSERT_EQ(Attribution::Recorded().Events.size(), 1u);
    EXPECT_EQ(Attribution::Recorded().Events.front().Parameters,
              (Dict{{"count", "5"}, {"share", "2.5"}, {"flag", "True"}}));
    EXPECT_THAT(TakeErrors(), ElementsAre("Unrecognized analytics type for key flag"));
}

TEST_F(ServicesTest, RemoteValuesSurviveAFailedFetchAndYieldToOverrides) {
    RemoteConfigManager config;
    config.Initialize(true,
                      {{"LOUD", "TRUE"}, {"WORD", "yes"}, {"BIG", 0x1'0000'0005}, {"REMOTE_X", "false"}},
                      {{.Key = "REMOTE_X", .BoolVal = true}, {.Key = "REMOTE_X", .StringVal = "second"}});
    bool hasEnded = false;
    // The callback comes even when the fetch fails, so a caller may wait for it; the values passed
    // to Initialize then stay in use.
    config.FetchLatestConfig({this, [&] { hasEnded = true; }});
    EXPECT_TRUE(RunUntil([&] { return hasEnded; }));

    EXPECT_TRUE(config.GetBool("LOUD"));
    EXPECT_FALSE(config.GetBool("WORD"));
    // The value does not fit 32 bits: 0x100000005 keeps its low half, which is 5.
    EXPECT_EQ(config.GetInt("BIG"), 5);
    EXPECT_TRUE(config.GetBool("REMOTE_X"));
    // The first override for a key wins, and it sets no text. The result is neither the second
    // override's text nor the remote false. The prefix query below reads past overrides and gives
    // the remote value.
    EXPECT_EQ(config.GetString("REMOTE_X"), "");
    EXPECT_EQ(config.GetValuesWithPrefix("REMOTE_"), (Dict{{"REMOTE_X", "false"}}));
}

TEST_F(ServicesTest, NotificationsAreScheduledWithinFourWeeks) {
    NotificationsManager notifications;
    // Before Initialize a request is logged as an error and dropped.
    notifications.ScheduleNotification(9, "Early", "", 60);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::StartsWith("Local notifications improperly configured")));

    notifications.Initialize("QTV");
    // The delay serves as the id too, so the key in the record tells which one was accepted. Four
    // weeks are 28 * 86,400 = 2,419,200 seconds: that delay still passes, while one second more,
    // zero and a negative one are ignored.
    for (const int seconds : {-5, 0, 2'419'200, 2'419'201})
        notifications.ScheduleNotification(seconds, "Hi", "", seconds);
    const auto& scheduled = LocalNotifications::Recorded().Scheduled;
    ASSERT_THAT(scheduled, ElementsAre(testing::Key(2'419'200)));
    EXPECT_EQ(scheduled.begin()->second.ChannelId, "pcgnotifQTV");
    RunFrames(2);
    EXPECT_EQ(Preferences::GetInt("NotificationsInitialized"), 1);
}

TEST_F(ServicesTest, TournamentStampsAreKeptAsTicks) {
    NotificationsManager notifications;
    notifications.SetTournamentDayNotificationDateTimeTicks(1'700'000'000.5, 60);
    // Ticks are tenths of a microsecond since year 1, and the Unix epoch lies at
    // 621,355,968,000,000,000. Adding 1,700,000,060 seconds gives this number; the half second is
    // dropped.
    EXPECT_EQ(notifications.GetTournamentDayNotificationDateTimeTicks(), 638'355'968'600'000'000);
    // The week's stamp was not set, and -1 stands for none, as it does again after clearing.
    EXPECT_EQ(notifications.GetTournamentWeekNotificationDateTimeTicks(), -1);
    notifications.ClearTournamentNotifcationPrefs();
    EXPECT_EQ(notifications.GetTournamentDayNotificationDateTimeTicks(), -1);
}

TEST_F(ServicesTest, WithoutThePlayerServiceEachStepAbortsWithItsCode) {
    const std::pair<const char*, const char*> steps[] = {{"CombinedInitializer:", " Code Fire01."},
                                                         {"AssetInitializer:", " Code Asset00."},
                                                         {"AuthInitializer:", " Code Auth00."},
                                                         {"PlayerInitializer:", " Code Initial05."}};
    for (const auto& [yaml, code] : steps) {
        std::string message;
        // Completing would fail the test at once: without the service, a step has to abort within
        // this call, as the message is read right after it.
        Build(yaml)->GetComponent<BaseInitializer>()->Initialize(
            [] { ADD_FAILURE(); }, {this, [&](std::string text) { message = text; }});
        EXPECT_THAT(message, testing::EndsWith(code));
    }
    EXPECT_EQ(TakeErrors().size(), 2u);
}

TEST_F(ServicesTest, AnAotFailureInTheLogIsReportedOnce) {
    AotErrorMonitor::Begin();
    // A second Begin does not add a second listener, or the line would be reported twice. The type
    // is the name quoted after "as" in the log text.
    AotErrorMonitor::Begin();
    Log::Info("Reading 'save' as 'Loadout' failed due to missing AOT support");
    EXPECT_THAT(CrashReports::Recorded().Lines, ElementsAre("AOT failure for type Loadout"));
}

TEST_F(ServicesTest, ALinkIsTakenOnceAndOfferedFiveTimesAtMost) {
    DynamicLinkHandler& links = *DynamicLinkHandler::inst;
    links.Initialize();
    OpenLink("https://vaultmarch.example/old");
    // The newer link takes the place of the older one, which has not been claimed.
    OpenLink("https://vaultmarch.example/new");

    for (int attempt = 0; attempt < 5; ++attempt) {
        const auto ticket = links.ClaimNextDynamicLink();
        ASSERT_EQ(ticket.value().Link, "https://vaultmarch.example/new");
        // A rejected ticket puts the link back, so the next round claims the same one, and so does
        // the claim after the loop.
        ticket->Reject();
    }
    links.ClaimNextDynamicLink().value().Resolve();
    OpenLink("https://vaultmarch.example/new");
    // Links seen before are not offered again, even this one, which was replaced before anybody
    // claimed it. Neither the case of the host nor the fragment makes it a new link.
    OpenLink("https://VAULTMARCH.example/old#again");
    EXPECT_FALSE(links.ClaimNextDynamicLink());
}

}  // namespace
}  // namespace vm
