/*
 * Shows the battle pass screen of a started game and checks its layout, its fading and what taps
 * on rewards do. The fixture writes season progress into the player document before it looks up
 * the screen, which is still inactive at that point. Tests then show the view and run frames or
 * seconds before they read it, because rows arrive over several frames.
 */
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/View.h"
#include "game/liveops/season/BattlePassManager.h"
#include "game/liveops/season/ui/BattlePassWidgets.h"
#include "support/BootedTest.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

class BattlePassScreenTest : public PlayerTest {
protected:
    BattlePassScreenTest() {
        StartGame();
        EditPlayer([](const Dict& player) {
            // Level 3 splits the ten rows: levels 1 to 3 go to the earned container and 4 to 10 to
            // the unearned one.
            player.GetDict("battlepass").GetDict("Season_Embers").SetAll({{"level", 3}, {"seen", true}});
        });
        screen = Scenes::FindComponent<BattlePassUIController>(Search::IncludeInactive);
    }

    static BattlePassManager& Pass() { return *Player().GetBattlePassManager(); }
    int Rows() const {
        return static_cast<int>(screen->GetComponentsInChildren<BattlePassRowUIController>().size());
    }
    // Looks in the earned container only, so the level must be 1 to 3 here.
    Ref<BattlePassRewardUIController> Cell(int level, const char* lane) const {
        const Ref<GameObject> row =
            screen->EarnedContainer->GetObject()->Find("Level" + std::to_string(level));
        return row->Find(lane)->GetComponent<BattlePassRewardUIController>();
    }
    static void Tap(const Ref<BattlePassRewardUIController>& cell) {
        cell->GetComponent<Button>()->OnClick.Invoke();
    }

    Ref<BattlePassUIController> screen;
};

TEST_F(BattlePassScreenTest, ReachedLevelsStandAboveTheRestAndRowsComeSevenAFrame) {
    screen->GetComponent<View>()->Show();
    EXPECT_EQ(Rows(), 7);
    RunFrames(1);
    EXPECT_EQ(Rows(), 10);
    // A connector on top and after each reached level but the current one; after each later level but the
    // last.
    EXPECT_EQ(screen->EarnedContainer->GetObject()->ChildCount(), 1 + 3 + 2);
    EXPECT_EQ(screen->UnearnedContainer->GetObject()->ChildCount(), 7 + 6);
    RunSeconds(1);

    const std::vector<Ref<BattlePassRowUIController>> rows =
        screen->GetComponentsInChildren<BattlePassRowUIController>();
    // Relies on the rows being returned in level order: level 4 is index 3.
    const auto alpha = [&](int level) { return rows.at(level - 1)->GetComponent<CanvasGroup>()->Alpha; };
    EXPECT_EQ(alpha(4), 1);  // The first level to come is in view, and the last is far below it.
    EXPECT_EQ(alpha(10), 0);
}

TEST_F(BattlePassScreenTest, AReachedRewardIsTakenAtOnceAndPremiumAsksToBeBought) {
    screen->GetComponent<View>()->Show();
    RunSeconds(1);
    Tap(Cell(1, "Premium"));
    RunSeconds(1);
    EXPECT_FALSE(Pass().IsCurrentSeasonRewardCollected(1, true));
    EXPECT_TRUE(IsTextShown("Premium pass"));

    Tap(Cell(1, "Free"));
    EXPECT_TRUE(Pass().IsCurrentSeasonRewardCollected(1, false));  // Without waiting for the backend.
    // Three levels are reached and one free reward is now taken, which leaves two; the untaken
    // premium reward of level 1 is not counted.
    EXPECT_EQ(Pass().GetNumRewardsToCollect(), 2);
    AwaitCommands();
    TakeWarnings();
}

}  // namespace
}  // namespace vm
