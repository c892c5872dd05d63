// A match against the real match server, recorded, and played again from its file with no server at all.
#include "engine/device/Profile.h"
#include "game/combat/presentation/EnemyPawn.h"
#include "game/foundation/ApplicationManager.h"
#include "game/match/MatchController.h"
#include "game/match/connection/GameController.h"
#include "game/match/connection/InternalReplay.h"
#include "game/match/connection/RaidNetworkController.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

using testing::ElementsAre;

constexpr int kSlot = 2;

class InternalReplayTest : public PlayerTest {
protected:
    // Outside a match there is no controller, so it is checked before it is asked.
    static bool IsPlaying() { return MatchController::inst && MatchController::inst->IsMatchStarted; }

    // A set leaves out the order in which pawns appear, which may differ between the match and its
    // replay.
    static std::set<std::string> PawnIds() {
        std::set<std::string> ids;
        for (const auto& pawn : Scenes::FindComponents<DynamicPawn>()) ids.insert(pawn->EntityId);
        return ids;
    }

    void LeaveForTheMenu() {
        MatchController::inst->HandleOnExit();
        ASSERT_TRUE(RunUntil([] { return Scenes::ActiveName() == SceneNames::kMain; }));
        RunSeconds(1);
    }
};

TEST_F(InternalReplayTest, ARecordedMatchPlaysAgainWithoutTheServer) {
    StartGame();
    InternalReplay& recorder = *RaidNetworkController::inst->GetInternalReplay();
    // Capture starts before the match is entered, so that the messages of joining are in the file
    // too.
    recorder.StartCapture();
    GameController::inst->HandleOnPlay();
    ASSERT_TRUE(RunUntil(IsPlaying, 60));
    ASSERT_TRUE(RunUntil([] { return !Scenes::FindComponents<EnemyPawn>().empty(); }, 30));
    RunSeconds(3);
    // Taken right before saving, so these are the pawns that the end of the recording should show.
    const std::set<std::string> recorded = PawnIds();
    recorder.Save(kSlot);
    LeaveForTheMenu();

    GameController::inst->HandleInternalReplayLoad(kSlot);
    ASSERT_TRUE(RunUntil(IsPlaying, 60));
    EXPECT_TRUE(InternalReplayNetworkController::IsReplaying());
    // The result is dropped on purpose: if time runs out, the comparison below prints both sets.
    RunUntil([&] { return PawnIds() == recorded; }, 30);
    EXPECT_EQ(PawnIds(), recorded);
    LeaveForTheMenu();
    EXPECT_FALSE(InternalReplayNetworkController::IsReplaying());
}

TEST_F(InternalReplayTest, ADamagedFileIsNamedWithWhatIsWrongAndNoMatchStarts) {
    StartGame();
    // The text is 26 bytes long and breaks off inside an object, so the error names byte 27, the
    // first one that is missing.
    Profile::WriteFile(fmt::format("Replays/Replay_{}.json", kSlot), R"([{"t": 0, "c": "i", "m": {)");
    GameController::inst->HandleInternalReplayLoad(kSlot);
    RunSeconds(2);
    const std::vector<std::string> errors = TakeErrors();
    EXPECT_THAT(errors, ElementsAre("Could not load Replays/Replay_2.json: Malformed data at byte 27"));
    EXPECT_EQ(Scenes::ActiveName(), SceneNames::kMain);
    EXPECT_FALSE(InternalReplayNetworkController::IsReplaying());
    // No match scene came up, not even one that was left again.
    EXPECT_FALSE(MatchController::inst);
}

}  // namespace
}  // namespace vm
