/*
 * Runs a started game with a stored player to check reminders, daily rewards, settings, language
 * changes and support contacts, and tests two plain functions without a game. The fixture edits
 * the stored player and lets the client fetch it, then reads the managers or the notifications
 * that a pause schedules. Expected delays are worked out from the same server time and managers as
 * the game uses, with a tolerance of a second or two because the clock moves between the readings.
 */
#include "engine/assets/Localization.h"
#include "engine/audio/Audio.h"
#include "engine/device/Device.h"
#include "engine/device/Preferences.h"
#include "engine/ui/Label.h"
#include "engine/ui/View.h"
#include "game/daily/DailyRewardManager.h"
#include "game/daily/ui/DailyRewardUIController.h"
#include "game/economy/ShopManager.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/foundation/util/GameUtils.h"
#include "game/guidance/ui/GameSettingsUIController.h"
#include "game/guidance/ui/OnboardingUIController.h"
#include "game/guidance/ui/PromptToRateUIController.h"
#include "game/liveops/season/BattlePassManager.h"
#include "game/liveops/season/QuestManager.h"
#include "game/liveops/season/TokenPoolManager.h"
#include "game/match/GameSettings.h"
#include "game/tournament/WeeklyTournamentManager.h"
#include "online/Sinks.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

constexpr double kDay = 24 * 60 * 60;

class GuidanceTest : public PlayerTest {
protected:
    // The game starts here so that Player() is usable in the helpers and in every test body.
    GuidanceTest() { StartGame(); }

    /// Gives the player a list that started so many days ago, and has the client fetch it.
    void StartList(const std::string& id, double daysAgo) {
        // Counted back on the server's clock and cut to whole seconds: 0.25 days means a start
        // 21600 seconds ago.
        const auto startedAt = static_cast<std::int64_t>(Player().ServerTimeInSeconds() - daysAgo * kDay);
        EditPlayer([&](const Dict& player) {
            player.Set("dailyLoginReward", Dict{{"id", id},
                                                {"startedAt", startedAt},
                                                {"megaCollected", false},
                                                {"lastItemSeen", -1},
                                                {"collected", List()}});
        });
    }

    /// What a pause schedules: id to delay and texts.
    std::map<int, std::tuple<double, std::string, std::string>> Paused() {
        // Pausing is what schedules the reminders. They are copied before the resume, which
        // empties the list, and fire times become delays from now so that tests can compare them
        // with durations.
        Scenes::NotifyPause(true);
        std::map<int, std::tuple<double, std::string, std::string>> scheduled;
        for (const auto& [id, notification] : LocalNotifications::Recorded().Scheduled) {
            scheduled[id] = {notification.FireTime.SecondsSince(Time::UtcNow()), notification.Title,
                             notification.Text};
        }
        Scenes::NotifyPause(false);
        EXPECT_TRUE(LocalNotifications::Recorded().Scheduled.empty()) << "resuming cancels them all";
        return scheduled;
    }
};

TEST_F(GuidanceTest, APauseSchedulesTheRemindersOfTheDailyListAndResumingCancelsThem) {
    const std::string lastDay = "The last day of your welcome rewards";
    const std::string waiting = "A daily reward is waiting";
    // Days since the list started, its id, and the delays in hours of the notifications 1450 and 1400.
    const std::tuple<double, const char*, std::optional<double>, std::optional<double>, std::string>
        kCases[] = {
            {0.25, "Daily_Welcome", 5.75 * 24, 18, lastDay},
            {4, "Daily_Regular", 2 * 24, 24, waiting},
            {5.5, "Daily_Welcome", 12, std::nullopt, lastDay},
            {6.5, "Daily_Welcome", std::nullopt, std::nullopt, ""},
        };
    // Day 6 is the last of the list. Begun 0.25 days ago, it is 5.75 days from that day and 18
    // hours from the next. At 5.5 days the next day is the last one, so just 1450 is due, in 12
    // hours; at 6.5 days neither is left.
    for (const auto& [daysAgo, id, lastHours, nextHours, lastTitle] : kCases) {
        StartList(id, daysAgo);
        const auto scheduled = Paused();
        SCOPED_TRACE(daysAgo);
        // Stops the test here if the reminder is missing, as at() below would throw.
        ASSERT_TRUE(scheduled.contains(300));
        EXPECT_EQ(
            scheduled.at(300),
            std::make_tuple(172800.0, std::string("The vault awaits"),
                            std::string("Your team is ready for another dungeon. Come back and delve!")));
        const ShopManager& shop = *Player().GetShopManager();
        // Whether 1300 is due depends on the state of the shop, so the expectation is computed
        // from it: no free item at hand and a refresh still to come.
        EXPECT_EQ(scheduled.contains(1300), !shop.HasFreeShowItem() && shop.GetShopRefreshRemaining() > 0);
        ASSERT_EQ(scheduled.contains(1450), lastHours.has_value());
        if (lastHours) {
            // The reminder comes 600 seconds after the day opens. In the first case that is 138
            // hours, or 496800 seconds, plus 600, so 497400.
            EXPECT_NEAR(std::get<0>(scheduled.at(1450)), 600 + *lastHours * 3600, 2);
            EXPECT_EQ(std::get<1>(scheduled.at(1450)), lastTitle);
        }
        ASSERT_EQ(scheduled.contains(1400), nextHours.has_value());
        if (nextHours) {
            EXPECT_NEAR(std::get<0>(scheduled.at(1400)), 600 + *nextHours * 3600, 2);
            EXPECT_EQ(std::get<1>(scheduled.at(1400)), waiting);
        }
    }
}

TEST_F(GuidanceTest, TheSeasonRemindersComeFromTheSecondTierAndTheTournamentsAtTheUsualHour) {
    // The season has more than two days left, the token pool is empty, and the daily quests renew before the
    // season ends.
    const double refill = Player().ServerTimeInSeconds() + 600;
    // An empty pool with its next refill 600 seconds away gives reminder 600 something to wait
    // for.
    EditPlayer([&](const Dict& player) { player.Set("tokenPool", Dict{{"pool", 0}, {"nextAt", refill}}); });
    const auto atTier1 = Paused();
    // At tier 1 these four must be absent although their causes exist already; the same ids are
    // required once the tier is 2.
    for (const int id : {700, 800, 400, 600}) EXPECT_FALSE(atTier1.contains(id)) << id;
    EXPECT_TRUE(atTier1.contains(1000)) << "the tournament's reminders come at any tier";

    EditPlayer([](const Dict& player) { player.SetAll({{"tier", 2}, {"tierHighest", 2}}); });
    // Both are read just before the pause, so that they describe the same moment as the delays.
    const double now = Player().ServerTimeInSeconds();
    const double seasonLeft = Player().GetBattlePassManager()->GetTimeRemaining();
    const auto atTier2 = Paused();
    for (const int id : {700, 800, 400, 600}) ASSERT_TRUE(atTier2.contains(id)) << id;
    // Comes exactly two days before the season ends, without the extra 600 seconds that the others
    // have; this needs more than two days left.
    EXPECT_NEAR(std::get<0>(atTier2.at(700)), seasonLeft - 2 * kDay, 2);
    EXPECT_EQ(std::get<1>(atTier2.at(700)), "The season ends soon");
    EXPECT_NEAR(std::get<0>(atTier2.at(800)), 600 + seasonLeft, 2);
    EXPECT_EQ(std::get<1>(atTier2.at(800)), "The Season of Frost has begun");
    EXPECT_NEAR(std::get<0>(atTier2.at(400)), Player().GetQuestManager()->GetNextDailyQuestTime() - now + 600,
                2);
    // Despite its name the function returns a moment and not a duration, which is why now is
    // subtracted, as with the quest time above.
    EXPECT_NEAR(std::get<0>(atTier2.at(600)),
                Player().GetTokenPoolManager()->GetSecondsToFullTokens() - now + 600, 2);
    EXPECT_EQ(std::get<1>(atTier2.at(600)), "Your token pool is full");

    // At the player's time of day on or after the moment, and at most 22 hours after it.
    const WeeklyTournamentManager& tournament = *Player().GetWeeklyTournamentManager();
    for (const auto& [id, seconds] : {std::pair{1000, tournament.NextTournamentTimeRemaining()},
                                      std::pair{1200, tournament.GetTournamentTimeRemaining()}}) {
        ASSERT_TRUE(atTier2.contains(id)) << id;
        const double delay = std::get<0>(atTier2.at(id));
        EXPECT_GE(delay, seconds - 1) << id;
        EXPECT_LE(delay, seconds + 22 * 3600 + 1) << id;
        // The remainder after whole days is the time of day. If now is 10:00, the reminder falls
        // at 10:10 on whichever day it comes.
        EXPECT_NEAR(std::fmod(now + delay, kDay), std::fmod(now + 600, kDay), 2) << id;
    }
}

TEST_F(GuidanceTest, AReminderReachesTheDesktopOnceWhenItsTimeComes) {
    Scenes::NotifyPause(true);
    // Nothing is due at the moment of the pause.
    EXPECT_TRUE(LocalNotifications::TakeDue(Time::UtcNow()).empty());
    // Looks 172800 seconds ahead, which is the delay of the general reminder. Others may fall due
    // in the same two days, so the checks ask whether the title is contained.
    const auto titles = [] {
        std::vector<std::string> shown;
        for (const auto& due : LocalNotifications::TakeDue(Time::UtcNow().AddSeconds(172800)))
            shown.push_back(due.Title);
        return shown;
    };
    EXPECT_THAT(titles(), testing::Contains("The vault awaits"));
    // Taking a reminder removes it, so the same look ahead finds nothing until a resume and a new
    // pause schedule it again.
    EXPECT_THAT(titles(), testing::IsEmpty()) << "shown once";
    Scenes::NotifyPause(false);
    Scenes::NotifyPause(true);
    EXPECT_THAT(titles(), testing::Contains("The vault awaits")) << "scheduled anew";
}

TEST_F(GuidanceTest, TheDaysOfAListOpenCloseAndCountAsTheBackendCountsThem) {
    // A day opens every 24 hours and stays open for 28, so neighbouring days overlap by 4. At
    // 100801 seconds day 0 has been closed for a second, day 1 is open, and day 2 is still to open
    // at 172800.
    StartList("Daily_Welcome", 1 + 4.0 / 24 + 1.0 / kDay);  // A second after day 0 closed.
    const DailyRewardManager& daily = *Player().GetDailyRewardManager();
    EXPECT_TRUE(daily.IsFirstList());
    EXPECT_TRUE(daily.IsItemMissed(0));
    EXPECT_TRUE(daily.IsItemAvailable(1));
    EXPECT_FALSE(daily.IsItemAvailable(2));
    EXPECT_EQ(daily.GetTodayIndex(), 1);
    EXPECT_TRUE(daily.ShouldAutoShowPopup());
    EXPECT_TRUE(daily.HasRewardsToCollect());
    EXPECT_FALSE(daily.IsInCooldownPeriod());

    StartList("Daily_Welcome", 8.5);  // Past the last day, before the list is over.
    // The index stops at 6, the last day, although 8.5 days have gone by. The manager is asked for
    // again because the reference above was taken before this list began.
    EXPECT_EQ(Player().GetDailyRewardManager()->GetTodayIndex(), 6);
    EXPECT_TRUE(Player().GetDailyRewardManager()->IsInCooldownPeriod());
    // An id that the content does not know must behave like having no list: index -1, time 0 and
    // nothing to collect or show.
    const Dict unknown{{"dailyLoginReward", Dict{{"id", "No_Such_List"}, {"startedAt", 0}}}};
    const DailyRewardManager none(Player().contentRoot->dailyRewards,
                                  DailyRewardManager::ServerValues(unknown));
    EXPECT_FALSE(none.HasActiveList());
    EXPECT_EQ(none.GetTodayIndex(), -1);
    EXPECT_FALSE(none.ShouldAutoShowPopup());
    EXPECT_FALSE(none.HasRewardsToCollect());
    EXPECT_EQ(none.GetNextItemTime(), 0);
}

TEST_F(GuidanceTest, ThePopupOfANewDayWaitsForEveryHoldToBeReleased) {
    EditPlayer([](const Dict& player) { player.Set("tierHighest", 5); });  // Past the guidance.
    RunSeconds(2);
    DailyRewardUIController& daily = *Scenes::FindComponent<DailyRewardUIController>();
    const Popup& popup = *daily.popup;
    EXPECT_TRUE(popup.IsShown()) << "a new day opens it by itself";
    daily.DelayPopup();
    // Holds are counted. The first closes the popup, and with two taken a single release is not
    // enough to bring it back.
    daily.DelayPopup();
    EXPECT_FALSE(popup.IsShown());
    daily.ShowDelayedPopup();
    EXPECT_FALSE(popup.IsShown());
    daily.ShowDelayedPopup();
    EXPECT_TRUE(popup.IsShown());
    // A release with no hold left must leave the count at 0. Were it to fall to -1, the next hold
    // would merely raise it to 0 and TryShowPopup would open the popup.
    daily.ShowDelayedPopup();
    daily.DelayPopup();
    daily.TryShowPopup();
    EXPECT_FALSE(popup.IsShown()) << "the count went no lower than 0";
    daily.ShowDelayedPopup();
    EXPECT_TRUE(popup.IsShown());
}

TEST_F(GuidanceTest, SettingsAreStoredAtOnceAndTakeEffect) {
    GameSettingsUIController& settings = *Scenes::FindComponent<GameSettingsUIController>();
    // The fallback of -1 would show that nothing was stored; music defaults to on and the
    // colour-blind mode to off.
    EXPECT_EQ(Preferences::GetInt("MusicEnabled", -1), 1) << "the menu writes the defaults back";
    EXPECT_EQ(Preferences::GetInt("ColorBlindEnabled", -1), 0);
    settings.SetBatterySaveEnabled(true);
    EXPECT_EQ(Application::TargetFrameRate(), 30);
    settings.SetBatterySaveEnabled(false);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
    settings.SetMusicVolumeEnabled(false);
    // Switching the music off sets its own parameter to -80 and leaves that of the sound effects
    // at 0.
    EXPECT_EQ(settings.audioMixer->GetFloat(GameSettings::MUSIC_VOLUME_PARAM), -80);
    EXPECT_EQ(settings.audioMixer->GetFloat(GameSettings::SFX_VOLUME_PARAM), 0);
    settings.SetColorBlindEnabled(true);
    EXPECT_TRUE(GameSettings::COLORBLIND_ENABLED.IsOn());
}

TEST_F(GuidanceTest, ALanguageReloadsTheGameAndATermItLacksShowsInEnglish) {
    // Added to the English terms alone and before the language changes, so that the reload has a
    // term without a French counterpart.
    Assets::Add("translations/en/Untranslated",
                "Translations: {Terms: {Untranslated_Term: Only in English}}");
    const Ref<PlayerManager> before = PlayerManager::inst;
    Scenes::FindComponent<GameSettingsUIController>()->SetLanguageFrench();
    AwaitMenu();
    // A different instance proves that the whole game was loaded again and not just its texts
    // replaced.
    EXPECT_NE(PlayerManager::inst, before);
    // Dict can be filled even when const, as the player is in the EditPlayer callbacks.
    const Dict request;
    GameUtils::InsertGlobalRequestParams(request);
    EXPECT_EQ(request["lang"], Value("fr"));
    EXPECT_EQ(Localization::Translate("Settings_Title"), "Paramètres");
    EXPECT_EQ(Localization::Translate("Untranslated_Term"), "Only in English");
    // The controller is looked up again because the reload has replaced the scene.
    Scenes::FindComponent<GameSettingsUIController>()->SetLanguageEnglish();
    AwaitMenu();
    // Choosing English gives the regional code en-US, not plain en.
    EXPECT_EQ(Localization::CurrentLanguageCode(), "en-US");
}

/// A desktop whose opener starts, or cannot be started.
class StandInDesktop final : public Desktop {
public:
    // Creating the object makes it the current desktop through the inherited inst, so a test needs
    // just a local variable.
    explicit StandInDesktop(bool canOpen) : canOpen(canOpen) { inst = this; }
    std::string Clipboard() override { return clipboard; }
    void SetClipboard(const std::string& text) override { clipboard = text; }
    bool OpenUrl(const std::string&) override { return canOpen; }
    void Rumble(HapticType) override {}

    std::string clipboard;
    bool canOpen;
};

TEST_F(GuidanceTest, SupportWithoutAMailProgramOrABrowserTellsTheAddressAndPutsItOnTheClipboard) {
    // The support screen is closed at this point, so the search has to include inactive objects.
    const Ref<SupportUIController> support =
        Scenes::FindComponents<SupportUIController>(Search::IncludeInactive).at(0);
    const std::string page = "https://www.vaultmarch.example/web/news.html";
    const struct {
        const char* name;
        std::function<void()> open;
        std::string address;
    } cases[] = {
        {"mail", [&] { support->SendFeedbackEmail(); }, "support@vaultmarch.example"},
        {"link", [&] { support->OpenURL(page); }, page},
    };
    for (const auto& [name, open, address] : cases) {
        // The round with a working opener comes first and must leave no trace: an empty clipboard
        // and no popup. Without one, both the clipboard and the message carry the address.
        for (const bool canOpen : {true, false}) {
            SCOPED_TRACE(std::string(name) + (canOpen ? " with an opener" : " with none"));
            StandInDesktop desktop(canOpen);
            open();
            RunFrames(2);
            EXPECT_EQ(desktop.clipboard, canOpen ? "" : address);
            const Ref<Popup> shown = Popup::Topmost();
            ASSERT_EQ(static_cast<bool>(shown), !canOpen);
            if (shown) {
                EXPECT_THAT(shown->GetObject()->Find("Message")->GetComponent<Label>()->GetText(),
                            testing::HasSubstr(address));
                // Closed without a transition, so that Topmost finds no leftover popup in the next
                // round.
                shown->HideInstantly();
            }
        }
    }
}

TEST(OnboardingTest, ARuleUnlocksAtItsTierOrMatchCount) {
    using Rule = OnboardingUIController::UnlockTierList;
    // Opens with the third match in tier 2, or at once in any higher tier: two matches are too
    // few, tier 3 needs none, and nine matches in tier 1 do not help.
    const Rule afterThree{.UnlockTier = 2, .MatchCount = 3};
    // Open while the highest tier is 1 and closed again from tier 2 on, unless the skip flag is
    // set.
    const Rule onlyFirst{.UnlockTier = 1, .OnlyInTier = true};
    // The rule, the highest tier, the matches in it, the skip flag, and whether it is unlocked.
    const std::tuple<Rule, int, int, bool, bool> kCases[] = {
        {afterThree, 2, 2, false, false}, {afterThree, 2, 3, false, true}, {afterThree, 3, 0, false, true},
        {afterThree, 1, 9, false, false}, {afterThree, 1, 0, true, true},  {onlyFirst, 1, 0, false, true},
        {onlyFirst, 2, 0, false, false},  {onlyFirst, 2, 0, true, true},
    };
    for (const auto& [rule, tier, matches, skip, expected] : kCases) {
        EXPECT_EQ(OnboardingUIController::IsUnlocked(rule, tier, matches, skip), expected)
            << rule.UnlockTier << " " << tier << " " << matches << " " << skip;
    }
}

TEST(SupportMailTest, TheAddressEscapesSpacesAsPercentTwentyAndKeepsTheReport) {
    // The input holds characters that have a meaning in an address: a plus sign, brackets, a line
    // break and a space at the very end.
    const std::string address =
        SupportUIController::MailToAddress("help@vault.example", "Feedback [a b]", "x+y\r\n[player] ");
    // The plus becomes %2b, since a mail program might read a bare one as a space, and the line
    // break becomes %0d%0a. The last %20 shows that the trailing space is not trimmed.
    EXPECT_EQ(address,
              "mailto:help@vault.example?subject=Feedback%20%5ba%20b%5d&body=x%2by%0d%0a%5bplayer%5d%20");
}

}  // namespace
}  // namespace vm
