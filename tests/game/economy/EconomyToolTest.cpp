/*
 * Runs a simulated win and then a loss through the economy tool and checks its totals once the
 * commands finish.
 */
#include "game/economy/EconomyTool.h"
#include "game/economy/RewardSO.h"
#include "game/foundation/EventManager.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

class EconomyToolTest : public PlayerTest {
protected:
    EconomyToolTest() { StartGame(); }
};

TEST_F(EconomyToolTest, OneSimulationAtATimeAddsTheChestsUnlockTime) {
    EconomyTool& tool = *EconomyTool::inst;
    int refreshes = 0;
    EventManager::StartListening("RefreshShop", {this, [&](const EventData&) { ++refreshes; }});

    tool.SimulateWin();
    tool.SimulateWin();
    // The second call comes while the first command is pending, so it is dropped and the win
    // counts once.
    EXPECT_TRUE(tool.SendingCommand);
    AwaitCommands();
    EXPECT_FALSE(tool.SendingCommand);
    EXPECT_EQ(tool.WinCount, 1);
    ASSERT_FALSE(tool.RecentChestType.empty());
    const Asset<RewardSO> chest = Player().GetRewardConfig(tool.RecentChestType);
    EXPECT_FLOAT_EQ(tool.Hours, static_cast<float>(chest->unlockTimeSeconds) / 3600);
    EXPECT_EQ(tool.Trophies, Player().GetTrophies());
    EXPECT_EQ(refreshes, 1);

    tool.SimulateLoss();
    AwaitCommands();
    EXPECT_EQ(tool.LossCount, 1);
    // The loss adds no hours: after a chest of 10800 seconds the total would stay at 3.
    EXPECT_FLOAT_EQ(tool.Hours, static_cast<float>(chest->unlockTimeSeconds) / 3600);
}

}  // namespace
}  // namespace vm
