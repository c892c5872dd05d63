/*
 * Tests the champions road at three levels: the pure layout of its rows, the road screen with its
 * entry badge, and the menu widget for the current tier. The layout turns the status of each step
 * into states and row indexes, counted from the top. The screen tests write tiers, trophies and
 * collected rewards into the player's record and then read what the rows show. Rows found before
 * an EditPlayer are not used after it; the road is looked up again.
 */
#include "engine/scene/Scenes.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/View.h"
#include "game/events/ui/ChampionsUIController.h"
#include "game/progression/TierSO.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

using enum RewardState;

// One road for LayOutRoad and what must come out of it. Each step gives whether it is complete,
// whether it is collected, and its tier.
struct LayoutCase {
    const char* name;
    std::vector<RoadStepStatus> steps;
    // The highest tier the player has reached. A row of a higher tier can't become Active.
    int highestTier;
    std::vector<RewardState> states;
    // The lowest row that is ready to collect, which is the largest index. It is empty when none
    // is ready.
    std::optional<int> firstCollectable;
    int ready;
    // Previous is the first complete row from the top, and current is the row above it, or the
    // same row when that is already the top. Both are empty when nothing is complete.
    std::optional<int> previous, current;
};

TEST(ChampionsRoadLayout, StatesFollowTheFirstCompleteStepFromTheTop) {
    // Rows from the top: index 0 is the highest step.
    const LayoutCase cases[] = {
        {"three lowest collected",
         {{false, false, 1}, {false, false, 1}, {true, true, 1}, {true, true, 1}, {true, true, 1}},
         1,
         {Locked, Active, Collected, Collected, Collected},
         std::nullopt,
         0,
         2,
         1},
        {"ready steps are counted, the lowest is collected first",
         {{false, false, 2}, {true, false, 2}, {true, true, 1}, {true, false, 1}},
         2,
         {Active, ReadyToCollect, Collected, ReadyToCollect},
         3,
         2,
         1,
         0},
        {"the top step complete fills the road",
         {{true, false, 1}, {true, true, 1}},
         1,
         {ReadyToCollect, Collected},
         0,
         1,
         0,
         0},
        {"the next step of a tier never reached stays locked",
         {{false, false, 3}, {true, false, 3}},
         2,
         {Locked, ReadyToCollect},
         1,
         1,
         1,
         0},
        {"nothing complete",
         {{false, false, 1}, {false, false, 1}},
         1,
         {Locked, Locked},
         std::nullopt,
         0,
         {},
         {}},
    };
    for (const LayoutCase& test : cases) {
        const RoadLayout layout = LayOutRoad(test.steps, test.highestTier);
        EXPECT_EQ(layout.States, test.states) << test.name;
        EXPECT_EQ(layout.FirstCollectable, test.firstCollectable) << test.name;
        EXPECT_EQ(layout.ReadyCount, test.ready) << test.name;
        EXPECT_EQ(layout.PreviousRow, test.previous) << test.name;
        EXPECT_EQ(layout.CurrentRow, test.current) << test.name;
    }
}

// The spanning row is the reason why testing its two edges isn't enough: 50 and 250 both lie
// outside 100 to 200, yet the row fills the band.
TEST(ChampionsRoadLayout, ARowShowsWhileAnyPartOfItIsInTheBand) {
    EXPECT_TRUE(IsRowInBand(90, 110, 100, 200));   // its top is inside
    EXPECT_TRUE(IsRowInBand(190, 230, 100, 200));  // its bottom is inside
    EXPECT_TRUE(IsRowInBand(50, 250, 100, 200));   // it spans the band
    EXPECT_FALSE(IsRowInBand(210, 260, 100, 200));
    EXPECT_FALSE(IsRowInBand(20, 80, 100, 200));
}

class ChampionsRoad : public PlayerTest {
protected:
    ChampionsRoad() { StartGame(); }

    // The road fills its rows over several frames, so callers get it only once it has finished
    // loading.
    Ref<ChampionsUIController> Road() {
        const Ref<ChampionsUIController> road =
            Scenes::FindComponent<ChampionsUIController>(Search::IncludeInactive);
        EXPECT_TRUE(RunUntil([&] { return road && road->IsFinishedLoading(); }));
        return road;
    }
    /// The rows of a tier, from its last step to its first.
    static std::vector<Ref<ChampionsItemUIController>> RowsOf(const Ref<ChampionsUIController>& road,
                                                              int tier) {
        std::vector<Ref<ChampionsItemUIController>> rows;
        for (const auto& row : road->StepRows())
            if (row->TierNumber() == tier) rows.push_back(row);
        return rows;
    }
    int StoredCards(const std::string& weapon) {
        return StoredPlayer(Player().GetUID()).GetDict("weapons").GetDict(weapon).GetInt("cards");
    }
    static std::string Badge() {
        return Scenes::Find("RoadEntryBadge", Search::IncludeInactive)
            ->Find("Count")
            ->GetComponent<Label>()
            ->GetText();
    }
};

TEST_F(ChampionsRoad, ATierUpMakesItsStepsReadyAndACollectPaysOnceAcrossARestart) {
    // Tier 1 has its three steps collected, so only tier 2 can add to the badge. Its 60 trophies
    // pass 20 and 50, which makes two steps ready.
    EditPlayer([](const Dict& player) {
        player.SetAll({{"tier", 2}, {"tierHighest", 2}, {"trophies", 60}});
        player.EnsureDict("rewardLists")
            .Set("Road_Tier1", Dict{{"matches", 3}, {"wins", 1}, {"collectedRewards", List{"1", "2", "3"}}});
        player.EnsureDict("rewardLists")
            .Set("Road_Tier2",
                 Dict{{"matches", 1}, {"wins", 1}, {"trophies", 60}, {"collectedRewards", List()}});
    });
    Ref<ChampionsUIController> road = Road();
    const auto tier2 = RowsOf(road, 2);
    ASSERT_EQ(tier2.size(), 5u);
    // 20 and 50 trophies are reached, 75 is next.
    EXPECT_EQ(tier2[4]->CurrentRewardState(), ReadyToCollect);
    EXPECT_EQ(tier2[3]->CurrentRewardState(), ReadyToCollect);
    EXPECT_EQ(tier2[2]->CurrentRewardState(), Active);
    EXPECT_EQ(tier2[1]->CurrentRewardState(), Locked);
    EXPECT_EQ(RowsOf(road, 1)[0]->CurrentRewardState(), Collected);
    EXPECT_EQ(Badge(), "2");
    EXPECT_TRUE(Scenes::Find("RoadEntryReady", Search::IncludeInactive)->IsActiveSelf());

    // Read from the backend before collecting, so that the checks below measure only what this
    // step pays.
    const int cardsBefore = StoredCards("Bow_Ice");
    tier2[4]->Collect();
    EXPECT_EQ(tier2[4]->CurrentRewardState(), Collected) << "drawn at once";
    // The second call comes before the backend has answered the first. It must pay nothing: 6
    // cards are added in total, not 12, and the step is recorded once.
    tier2[4]->Collect();
    AwaitCommands();
    const Dict stored = StoredPlayer(Player().GetUID());
    EXPECT_EQ(StoredCards("Bow_Ice"), cardsBefore + 6);
    EXPECT_EQ(stored["rewardLists"]["Road_Tier2"]["collectedRewards"], Value(List{"1"}));
    EXPECT_EQ(Badge(), "1");

    // The edit changes nothing; it serves as the restart. The new road has to learn from the
    // stored record that step 1 is collected, so the Collect further down pays nothing either.
    EditPlayer([](const Dict&) {});
    road = Road();
    EXPECT_EQ(RowsOf(road, 2)[4]->CurrentRewardState(), Collected);
    EXPECT_EQ(RowsOf(road, 2)[3]->CurrentRewardState(), ReadyToCollect);
    RowsOf(road, 2)[4]->Collect();
    AwaitCommands();
    EXPECT_EQ(StoredCards("Bow_Ice"), cardsBefore + 6);
    EXPECT_EQ(Badge(), "1");
}

TEST_F(ChampionsRoad, TheMenuWidgetMeasuresTheCurrentTier) {
    EditPlayer([](const Dict& player) {
        player.SetAll({{"tier", 3}, {"tierHighest", 3}, {"trophies", 200}, {"trophiesHighest", 240}});
    });
    // Built inactive so that the bars and ticks can be assigned before the widget wakes. Setting
    // it active then fills them in.
    const auto widget = Build(R"(
active: false
children:
  - {name: Now, RectTransform: {}, ProgressBar: {}}
  - {name: Best, RectTransform: {}, ProgressBar: {}}
)");
    const auto hud = widget->AddComponent<ChampionsHUDUIController>();
    hud->CurrentProgress = {widget->Find("Now")->GetComponent<ProgressBar>()};
    hud->SeasonHighest = {widget->Find("Best")->GetComponent<ProgressBar>()};
    // Seven ticks are more than five steps need. Index 5 must still show and index 6 must be
    // hidden.
    for (int tick = 0; tick < 7; ++tick) hud->ProgressTicks.push_back(GameObject::Create("Tick", widget));
    widget->SetActive(true);
    // Tier 3 starts at 150 trophies and tier 4 at 350; its road has five steps.
    EXPECT_EQ(hud->CurrentProgress[0]->GetMax(), 200);
    EXPECT_EQ(hud->CurrentProgress[0]->GetValue(), 50);
    EXPECT_EQ(hud->SeasonHighest[0]->GetValue(), 90);
    EXPECT_TRUE(hud->ProgressTicks[5]->IsActiveSelf());
    EXPECT_FALSE(hud->ProgressTicks[6]->IsActiveSelf());
}

// The first tier counts matches: its bar must not pass for one of trophies.
TEST_F(ChampionsRoad, TheMenuWidgetSaysWhetherItCountsTrophiesOrTheTiersSteps) {
    // Shared and captured by value, so the list lives as long as the listeners that write to it.
    const Ptr<std::vector<std::string>> heard = New<std::vector<std::string>>();
    for (const int tier : {1, 3}) {
        EditPlayer([tier](const Dict& player) { player.SetAll({{"tier", tier}, {"tierHighest", tier}}); });
        const auto hud = Build("{active: false}")->AddComponent<ChampionsHUDUIController>();
        hud->OnCountsTrophies.Add(Unowned([heard] { heard->emplace_back("trophies"); }));
        hud->OnCountsSteps.Add(Unowned([heard] { heard->emplace_back("steps"); }));
        // The widget stays inactive here, so Rebuild is called by hand, after the listeners are
        // added. Both listen in both rounds, so the expected list also shows that each Rebuild
        // raises only one of the two events.
        hud->Rebuild();
    }
    EXPECT_EQ(*heard, (std::vector<std::string>{"steps", "trophies"}));
}

}  // namespace
}  // namespace vm
