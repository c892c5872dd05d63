/*
 * Tests the weekly tournament at three depths. Hand-made group records go straight into
 * WeeklyTournamentData to check ranks, bands, days and merging. The same records, wrapped as a
 * server reply, build a separate manager whose start lies any chosen time in the past, which
 * checks the clock rules without waiting. One test instead plays through a whole week with the
 * player's own manager and the backend, up to the collected chest, and the last ones cover small
 * parts of the panels and the configuration.
 */
#include "engine/ui/Label.h"
#include "game/economy/RewardSO.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/tournament/TournamentConfigSO.h"
#include "game/tournament/WeeklyTournamentManager.h"
#include "game/tournament/ui/TournamentMatchUIController.h"
#include "game/tournament/ui/WeeklyTournamentLeaderboardUIController.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

// Taken from the manager, so the cases below are written in its own unit of a day, in seconds.
constexpr double kDay = WeeklyTournamentManager::kDaySeconds;

class WeeklyTournamentTest : public PlayerTest {
protected:
    WeeklyTournamentTest() { StartGame(); }

    static const VaultmarchConfigRootSO& Root() {
        return *Assets::Get<const VaultmarchConfigRootSO>(VaultmarchConfigRootSO::kAddress);
    }
    static double Now() { return Player().ServerTimeInSeconds(); }
    /// A group of seven days in which the local player has the first points.
    static Dict Group(const std::vector<std::pair<std::string, List>>& points, double start = Now()) {
        Dict participants;
        for (const auto& [uid, days] : points) participants.Set(uid, Dict{{"points", days}});
        List days;
        // The second requirement, "Nowhere", is a name that resolves to nothing, and no challenge
        // is given; both are checked as gaps in the parsed days.
        for (int day = 0; day < 7; ++day)
            days.Add(Dict{{"bonus", "Bonus_Empowered"}, {"requirements", List{"Melee", "Nowhere"}}});
        return {{"start", static_cast<std::int64_t>(start)},
                {"end", static_cast<std::int64_t>(start + 7 * kDay)},
                {"tier", 1},
                {"dayConfigs", days},
                {"participants", participants},
                {"tierConfig", Dict{{"thirdReward", Dict{{"name", "Chest_TournamentThird"}}},
                                    {"demoteReward", Dict{{"name", "Chest_TournamentDemote"}}}}}};
    }
    static WeeklyTournamentData Data(const Dict& record) {
        return {*Root().weeklyTournaments, 3, 1, false, false, "ABCDEFG", record};
    }
    /// A manager whose running tournament started that long ago, and whose last one is `last`.
    static Ptr<WeeklyTournamentManager> Manager(double startedAgo, const std::optional<Dict>& last = {}) {
        Dict instances{{"current", Group({{Player().GetUID(), List{10}}}, Now() - startedAgo)}};
        Dict player{{"tier", 1},
                    {"activeTournament", Dict{{"id", "current"}, {"tokens", 2}, {"lastFreeDay", 1}}}};
        if (last) {
            instances.Set("last", *last);
            player.Set("lastTournament", Dict{{"id", "last"}});
        }
        const Dict reply{{"weeklyTournaments", Dict{{"instances", instances}}}};
        return New<WeeklyTournamentManager>(
            Root(), WeeklyTournamentManager::ServerValues(reply, Dict{{"weeklyTournament", player}}));
    }
};

TEST_F(WeeklyTournamentTest, EqualPointsShareARankAndTheScorelessRankAsTheGroup) {
    const std::string me = Player().GetUID();
    // The totals are a 100, b 50 + 30 = 80, c 0 + 80 = 80, d 50, and 0 for both the player and e.
    // An empty list and a list holding a single 0 are the two ways of having no points.
    WeeklyTournamentData data = Data(Group({{"a", List{100}},
                                            {"b", List{50, 30}},
                                            {"c", List{0, 80}},
                                            {"d", List{50}},
                                            {me, List{}},
                                            {"e", List{0}}}));
    std::map<std::string, int> ranks;
    for (const TournamentPlayerData& participant : data.Participants)
        ranks[participant.UID] = participant.Rank;
    // b and c share rank 2, so d follows at 4 and rank 3 is left out. By the same count the
    // scoreless would be 5, but they get 6, the size of the group.
    EXPECT_EQ(ranks, (std::map<std::string, int>{{"a", 1}, {"b", 2}, {"c", 2}, {"d", 4}, {me, 6}, {"e", 6}}));
    EXPECT_EQ(data.Rank, 6);
    EXPECT_EQ(data.Points, 0);

    std::vector<std::string> shown;
    // Players() gives the rows for display: e is dropped for having no points, while the local
    // player stays in spite of it.
    for (const TournamentPlayerData& row : data.Players()) shown.push_back(row.UID);
    EXPECT_EQ(shown, (std::vector<std::string>{"a", "b", "c", "d", me}))
        << "only the local player shows without points";

    const TournamentPlayerData& b = data.Participants[1];
    // Two entries in the list of points make two complete days out of seven; day 7, for which b
    // has no entry, gives 0.
    EXPECT_EQ(b.DaysComplete, (std::vector<bool>{true, true, false, false, false, false, false}));
    EXPECT_EQ(b.GetPointsForDay(7), 0);
}

TEST_F(WeeklyTournamentTest, DaysResolveTheirModifiersAndKeepUnknownRequirementsInPlace) {
    const WeeklyTournamentData data = Data(Group({{Player().GetUID(), List{5, 7}}}));
    ASSERT_EQ(data.NumDays(), 7);
    EXPECT_EQ(data.Days[0].BonusModifier->Name(), "Bonus_Empowered");
    EXPECT_FALSE(data.Days[0].ChallengeModifier);
    // The unknown requirement still takes its slot, left empty, so that the ones around it keep
    // their index. Users of the list must check each entry before reading it.
    ASSERT_EQ(data.Days[0].GetNumRequirements(), 2);
    EXPECT_EQ(data.Days[0].Requirements[0]->Name(), "Melee");
    EXPECT_FALSE(data.Days[0].Requirements[1]);
    EXPECT_EQ(data.Days[1].Points, 7);
    // The total is the sum of the days, 5 + 7 = 12.
    EXPECT_EQ(data.Points, 12);
    // The id shown is the first five characters of "ABCDEFG".
    EXPECT_EQ(data.DisplayId(), "ABCDE");
}

TEST_F(WeeklyTournamentTest, ARankEarnsTheChestOfItsBand) {
    WeeklyTournamentData data = Data(Group({{Player().GetUID(), List{1}}}));
    // Set by hand, so the cases do not depend on the limits in the configuration.
    data.PromotionRank = 2;
    data.DemotionRank = 25;
    struct Case {
        int rank;
        TournamentBand band;
    };
    // The first three ranks have bands of their own, which come before the promotion limit: rank 3
    // is Third although promotion ends at 2. Rank 4 lies past that limit and is kept in the tier.
    // The demotion limit is inclusive, so 24 maintains and 25 is demoted.
    for (const Case& c :
         {Case{1, TournamentBand::First}, Case{3, TournamentBand::Third}, Case{2, TournamentBand::Second},
          Case{4, TournamentBand::Maintain}, Case{24, TournamentBand::Maintain},
          Case{25, TournamentBand::Demote}, Case{30, TournamentBand::Demote}}) {
        EXPECT_EQ(data.BandForRank(c.rank), c.band) << c.rank;
    }
    EXPECT_EQ(data.RewardForRank(3)->Name(), "Chest_TournamentThird");
    EXPECT_EQ(data.RewardForRank(25)->Name(), "Chest_TournamentDemote");
    // Callers have to expect an empty reward: rank 1 falls into the First band, for which the
    // record has no chest.
    EXPECT_FALSE(data.RewardForRank(1)) << "a band that the group names no chest for";
}

TEST_F(WeeklyTournamentTest, AMergeTakesFreshPointsOnlyForThoseShownAtLoad) {
    const std::string me = Player().GetUID();
    // At load the rival with 20 and the player with 10 are shown; "late" has no points and is left
    // out.
    WeeklyTournamentData data = Data(Group({{me, List{10}}, {"rival", List{20}}, {"late", List{0}}}));
    // Four kinds of row arrive: one for a player on show, one for a participant who was hidden at
    // load, one for an id outside the group and one that is not a record at all. The last three
    // must leave the rows as they are, even with 99 points in one of them.
    data.MergeLeaderboard(List{Dict{{"id", me}, {"summary", Dict{{"n", "Me"}}}, {"points", List{10, 40}}},
                               Dict{{"id", "late"}, {"summary", Dict{{"n", "Late"}}}, {"points", List{99}}},
                               Dict{{"id", "stranger"}, {"points", List{5}}}, Value("junk")});
    const std::vector<TournamentPlayerData> rows = data.Players();
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0].UID, me);
    // The fresh list replaces the old one and is not added to it: 10 + 40 = 50, which lifts the
    // player above the rival's 20 in the rows.
    EXPECT_EQ(rows[0].Points, 50);
    EXPECT_EQ(rows[0].PlayerSummaryInfo->PlayerName, "Me");
    EXPECT_EQ(rows[0].Rank, 1);
    EXPECT_EQ(data.Rank, 2) << "the instance keeps the rank it was loaded with";
}

TEST_F(WeeklyTournamentTest, DaysAreSpansOfADayFromTheStart) {
    struct Case {
        double startedAgo;
        int day;
        double dayLeft;
    };
    // Days count from 1 and include their first moment: after 1.5 days it is day 2 with half a day
    // left, and after exactly one day it is already day 2 with a full day to go.
    for (const Case& c : {Case{1.5 * kDay, 2, 0.5 * kDay}, Case{kDay, 2, kDay}, Case{0, 1, kDay}}) {
        const Ptr<WeeklyTournamentManager> manager = Manager(c.startedAgo);
        EXPECT_EQ(manager->GetCurrentDay(), c.day) << c.startedAgo;
        // The tolerance of 2 s covers the time that passes while the test runs and the cut to
        // whole seconds in the record's start.
        EXPECT_NEAR(manager->GetDayTimeRemaining(), c.dayLeft, 2) << c.startedAgo;
    }
    const Ptr<WeeklyTournamentManager> over = Manager(7.5 * kDay);
    // After the end the day stays at 7, but the remaining time goes on below zero: 7.5 days in,
    // day 7 has been over for half a day. Code that shows the time has to cope with a negative
    // value.
    EXPECT_EQ(over->GetCurrentDay(), 7);
    EXPECT_NEAR(over->GetDayTimeRemaining(), -0.5 * kDay, 2);
    // The end alone does not ask for new data; the change comes between 290 and 310 s after it.
    EXPECT_FALSE(Manager(7 * kDay + 290)->NeedsDataRefresh());
    EXPECT_TRUE(Manager(7 * kDay + 310)->NeedsDataRefresh());
}

TEST_F(WeeklyTournamentTest, TheProcessingWindowOpensAroundTheLastEnd) {
    struct Case {
        double endedAgo;
        bool isWithin;
    };
    // With 300 s of processing and 120 s of slack. The document was fetched a moment ago, so one that had
    // ended 300 s before that has been processed.
    for (const Case& c : {Case{250, true}, Case{330, false}, Case{-415, true}, Case{-425, false}}) {
        const Ptr<WeeklyTournamentManager> manager =
            Manager(0, Group({{Player().GetUID(), List{1}}}, Now() - c.endedAgo - 7 * kDay));
        EXPECT_EQ(manager->IsWithinProcessingWindow(), c.isWithin) << c.endedAgo;
    }
}

TEST_F(WeeklyTournamentTest, SeeingTwiceTellsOnceAndACollectWithoutARewardSendsNothing) {
    int seen = 0;
    EventManager::StartListening(WeeklyTournamentManager::Event_TournamentSeen,
                                 {this, [&seen](const EventData&) { ++seen; }});
    const Ptr<WeeklyTournamentManager> manager =
        Manager(0, Group({{Player().GetUID(), List{1}}}, Now() - 8 * kDay));
    manager->MarkSeen();
    manager->MarkSeen();
    EXPECT_EQ(seen, 1);

    bool isComplete = false;
    // The callback must come even when there is nothing to collect, or a caller waiting for it
    // would be stuck. The tournament is not marked as collected by such a call.
    manager->CollectReward(Unowned([&isComplete] { isComplete = true; }));
    EXPECT_TRUE(isComplete) << "rank 1 of the last group names no chest";
    EXPECT_FALSE(manager->GetPreviousTournamentData()->HasCollectedReward);
}

TEST_F(WeeklyTournamentTest, AfterTheWeekTheBandsChestIsCollectedOnceAndTheNextTournamentRuns) {
    const std::string first = Player().GetWeeklyTournamentManager()->GetCurrentTournamentData()->Id;
    EditPlayer([](const Dict& player) {
        player.GetDict("weeklyTournament").GetDict("activeTournament").Set("lastFreeDay", 1);
    });
    // Eight days take the clock past the end of the seven-day tournament, and the restart by the
    // empty edit loads the state after it.
    Time::AdvanceVirtualClock(8 * kDay);
    EditPlayer([](const Dict&) {});
    // Fetched after the restart, since the restart loads the player's data again; the check at the
    // end fetches it anew for the same reason.
    WeeklyTournamentManager& manager = *Player().GetWeeklyTournamentManager();
    ASSERT_TRUE(manager.HasPreviousTournamentData());
    EXPECT_EQ(manager.GetPreviousTournamentData()->Id, first);
    EXPECT_NE(manager.GetCurrentTournamentData()->Id, first);
    EXPECT_GT(manager.GetTournamentTimeRemaining(), 0);
    ASSERT_TRUE(manager.GetRewardToCollect()) << "every band has a chest";

    std::vector<std::string> chests;
    EventManager::StartListening("ChestStart", {this, [&chests](const EventData& data) {
                                                    chests.push_back(data.As<ChestStart>().chest);
                                                }});
    int completions = 0;
    const Action count{this, [&completions] { ++completions; }};
    // The second call comes before the first has been answered, so a guard that waited for the
    // server's reply would let both through. One chest may start, but both callbacks have to run.
    manager.CollectReward(count);
    manager.CollectReward(count);
    AwaitCommands();
    EXPECT_EQ(chests, std::vector<std::string>{manager.GetRewardToCollect()->Name()});
    EXPECT_EQ(completions, 2) << "the second at once, sending nothing";
    EXPECT_TRUE(StoredPlayer(Player().GetUID())["weeklyTournament"]["lastTournament"].AsDict().Contains(
        "collectedAt"));

    EditPlayer([](const Dict&) {});
    EXPECT_TRUE(Player().GetWeeklyTournamentManager()->HasCollectedReward())
        << "a restart pays nothing twice";
}

TEST_F(WeeklyTournamentTest, ThePanelShowsMinutesAndSecondsWithinTheHour) {
    struct Case {
        double milliseconds;
        const char* shown;
    };
    // A time below zero shows as 00:00. Whole hours are dropped: 3,665,000 ms are 1 h 1 min 5 s
    // and show as 01:05, so the text suits only spans of less than an hour.
    for (const Case& c : {Case{240000, "04:00"}, Case{10000, "00:10"}, Case{3000, "00:03"}, Case{-5, "00:00"},
                          Case{3600000 + 65000, "01:05"}}) {
        EXPECT_EQ(TournamentMatchUIController::FormatRemaining(c.milliseconds), c.shown) << c.milliseconds;
    }
}

TEST_F(WeeklyTournamentTest, ATournamentsOwnRewardsAreAtTheirDefaultOnlyWhileNoneOfTheSixIsSet) {
    EXPECT_TRUE(TournamentRewardsConfig{}.IsDefault());
    const Asset<RewardSO> chest = Root().rewards.front();
    // Goes through the six fields by pointer to member, with a fresh config each time, so that
    // each reward is tested as the only one set. A field that IsDefault() left out would fail
    // here.
    for (Asset<RewardSO> TournamentRewardsConfig::* reward :
         {&TournamentRewardsConfig::firstReward, &TournamentRewardsConfig::secondReward,
          &TournamentRewardsConfig::thirdReward, &TournamentRewardsConfig::promoteReward,
          &TournamentRewardsConfig::maintainReward, &TournamentRewardsConfig::demoteReward}) {
        TournamentRewardsConfig own;
        own.*reward = chest;
        EXPECT_FALSE(own.IsDefault());
    }
}

TEST_F(WeeklyTournamentTest, ABandOfOneRankNamesThatRankAlone) {
    const auto header =
        Instantiate(Assets::Get<WeeklyTournamentLeaderboardHeaderUIController>("ui/tournament/BandHeader"));
    const auto caption = header->GetObject()->Find("Range/Caption")->GetComponent<Label>();
    const Ref<GameObject> to = header->GetObject()->Find("Range/To");
    // The same header is filled twice, first with one rank and then with a range, so the second
    // call must also bring back the parts that the first one hid.
    header->Initialize(1, 1, {}, {}, 1);
    EXPECT_EQ(caption->GetText(), "Rank");
    EXPECT_FALSE(to->IsActiveSelf() || header->rangeEndLabel->GetObject()->IsActiveSelf());
    header->Initialize(2, 5, {}, {}, 1);
    EXPECT_EQ(caption->GetText(), "Ranks");
    EXPECT_TRUE(to->IsActiveSelf() && header->rangeEndLabel->GetObject()->IsActiveSelf());
    EXPECT_EQ(header->rangeEndLabel->GetText(), "5");
}

}  // namespace
}  // namespace vm
