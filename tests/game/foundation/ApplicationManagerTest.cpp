/*
 * Drives the application shell through start-up, its exits to an error, ban or update popup, its
 * queue of scene loads and its network wait. The first fixture authors a start-up scene with two
 * steps that finish when a test says so, boots it, and records the scene changes that follow. The
 * second group runs real steps against a local network that can be taken offline or slowed. A
 * reload builds the shell and its steps anew, so state on them, such as run counts, starts over.
 */
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/View.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "online/LocalNetwork.h"
#include "online/Sinks.h"
#include "support/BootedTest.h"
#include "support/PlayerTest.h"

namespace vm {

/// A step that waits for the test to answer.
struct ManualStep : BaseInitializer {
    // Keeps the callbacks instead of calling them, so the step stays open until the test calls
    // Complete or Abort. A second run replaces the callbacks of the first.
    void Initialize(Action onInitialized, AbortCallback onAbort) override {
        ++Runs;
        Complete = onInitialized;
        Abort = onAbort;
    }
    float GetProgress() const override { return Progress; }

    int Runs = 0;
    float Progress = 0;
    Action Complete;
    AbortCallback Abort;
};

VM_DESCRIBE(ManualStep, BaseInitializer) {}

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ApplicationManagerTest : public OnlineTest {
protected:
    ApplicationManagerTest() {
        // The scenes are added before Boot loads, which finds these steps and runs them. Main and
        // Game are empty, so loading them brings in no content of its own.
        Assets::Add("scenes/Load/Startup", R"(
            order: 100
            children:
              - name: Shell
                ApplicationManager:
                  orderedInitializers: [First, Second]
                  stepDescriptionText: StepText
                  loadPercentBar: PercentBar
              - {name: First, ManualStep: {StepFlavorText: Load_Backend}}
              - {name: Second, ManualStep: {StepFlavorText: Load_Enter}}
        )");
        Assets::Add("scenes/Main", "children: []");
        Assets::Add("scenes/Game", "children: []");
        Scenes::ActiveSceneChanged().Add({this, [this](auto, std::string name) { scenes.push_back(name); }});
        Scenes::LoadAsync("Boot");
        Settle();
        // Drops the changes that booting caused, so the tests see just the ones they bring about.
        scenes.clear();
    }

    void Settle() { RunSeconds(0.5); }
    // Looked up on every call, because a reload replaces the shell; a reference kept across one
    // would point to the old object. The same holds for the steps below.
    static ApplicationManager& Shell() { return *ApplicationManager::inst; }
    static ManualStep& StepNamed(const char* name) { return *Scenes::Find(name)->GetComponent<ManualStep>(); }

    void Press(const char* button) {
        Scenes::Find(button)->GetComponent<Button>()->Click();
        Settle();
    }

    // Returns the parameters of the events with this name, in the order they were recorded, so the
    // size of the list is also the number of reports.
    static std::vector<Dict> Reported(std::string_view name) {
        std::vector<Dict> found;
        for (const ReportedEvent& event : Analytics::Recorded().Events) {
            if (event.Name == name) found.push_back(event.Parameters);
        }
        return found;
    }

    std::vector<std::string> scenes;
};

TEST_F(ApplicationManagerTest, StepsRunInTurnAndShowTheirProgress) {
    const auto bar = Scenes::Find("PercentBar")->GetComponent<ProgressBar>();
    EXPECT_TRUE(IsTextShown("Lighting the torches"));
    EXPECT_TRUE(Shell().IsStartingUp());
    StepNamed("First").Complete();
    EXPECT_EQ(StepNamed("Second").Runs, 0) << "The next step waits for the next frame";

    // Set before the frame that starts the second step. One finished step and half of another out
    // of two give (1 + 0.5) / 2 = 0.75.
    StepNamed("Second").Progress = 0.5f;
    RunFrames(1);
    EXPECT_EQ(bar->GetValue(), 0.75f);
    EXPECT_TRUE(IsTextShown("Opening the vault"));

    StepNamed("Second").Complete();
    RunFrames(1);
    EXPECT_EQ(bar->GetValue(), 1);
    EXPECT_TRUE(IsTextShown("Finalizing..."));
    EXPECT_FALSE(Shell().IsStartingUp());

    Shell().ShowSimpleError("Error_Generic");
    Press("ErrorPopup/Action");
    EXPECT_EQ(StepNamed("First").Runs, 1) << "Once the steps are through, the button only closes";
}

TEST_F(ApplicationManagerTest, AnAbortedStepShowsItsMessageAndTheButtonStartsOver) {
    StepNamed("First").Complete();
    RunFrames(1);
    StepNamed("Second").Abort("No luck. Code Test01.");
    Settle();
    EXPECT_TRUE(IsTextShown("No luck. Code Test01."));
    EXPECT_THAT(TakeErrors(), ElementsAre("Initialization Failed:\nNo luck. Code Test01."));
    EXPECT_FALSE(Shell().IsStartingUp()) << "The steps wait for the player";

    Press("ErrorPopup/Action");
    EXPECT_TRUE(Shell().IsStartingUp());
    EXPECT_FALSE(IsTextShown("No luck"));
    // The count of 2 shows that the same step object ran again, with no scene reload, which would
    // have begun at 0. Second stays at 1 because First has not completed again.
    EXPECT_EQ(StepNamed("First").Runs, 2);
    EXPECT_EQ(StepNamed("Second").Runs, 1);
}

// Both exits are called before a frame runs. They share one load of the Load scene, and the update
// popup is the one that shows, although the ban came first.
TEST_F(ApplicationManagerTest, ARequiredUpdateOutranksOtherExitsAndLeadsToTheStore) {
    Shell().HandlePlayerBanned();
    Shell().HandleUpdateRequired("");
    Settle();
    EXPECT_THAT(scenes, ElementsAre("Load")) << "The old shell's queue ends with it";
    EXPECT_TRUE(IsTextShown("Update needed"));
    // This is the new scene's First, which has not started: the popup holds the start-up back.
    EXPECT_EQ(StepNamed("First").Runs, 0);
    EXPECT_THAT(Reported("cat_update"), ElementsAre(Dict{{"u", ""}}));
    EXPECT_THAT(TakeErrors(), ElementsAre("Update Required"));

    Press("UpdatePopup/Action");
    EXPECT_THAT(Application::OpenedUrls(), ElementsAre(ApplicationConstants::StoreUrl));
}

TEST_F(ApplicationManagerTest, ABanStopsTheStartUpUntilTheNextReload) {
    Shell().HandlePlayerBanned();
    Settle();
    EXPECT_TRUE(IsTextShown("Account banned"));
    EXPECT_EQ(StepNamed("First").Runs, 0);
    EXPECT_EQ(Reported("cat_banned").size(), 1u);

    Press("BannedPopup/Action");
    EXPECT_FALSE(GameOperationsDirector::inst->BannedPopup->IsVisible());
    // The new steps stood at 0 while the popup was open, so the press is what lets the start-up go
    // on.
    EXPECT_EQ(StepNamed("First").Runs, 1);
}

TEST_F(ApplicationManagerTest, ACatastropheDuringAReloadStillReachesTheNextShell) {
    // The message has 80 + 18 = 98 characters. The report keeps the first 80, a dash and the last
    // 10, 91 in all, so the code at the end survives the cut.
    const std::string message = std::string(80, 'a') + "lost. Code Play22.";
    Shell().LoadGameScene();
    Settle();
    Shell().ReloadGame();
    // Called while the reload is still under way. The failure joins it, so Load appears once in
    // the list, and the message has to outlive the shell that received it.
    Shell().HandleCatastrophicFailure(message);
    Settle();
    EXPECT_THAT(scenes, ElementsAre("Game", "Load"));
    EXPECT_TRUE(IsTextShown("Code Play22."));
    EXPECT_EQ(Reported("ui_action").size(), 1u);
    EXPECT_THAT(Reported("cat_error"), ElementsAre(Dict{{"m", std::string(80, 'a') + "-de Play22."}}));
    EXPECT_THAT(TakeErrors(), ElementsAre(message));

    EXPECT_EQ(StepNamed("First").Runs, 0);
    Press("ErrorPopup/Action");
    EXPECT_EQ(StepNamed("First").Runs, 1);
}

TEST_F(ApplicationManagerTest, ASimpleErrorReloadsOnlyOnceItIsClosed) {
    // The second argument asks for a reload, which waits for the button: no scene has changed
    // while the popup is open.
    Shell().ShowSimpleError("Message_Maintenance", true);
    Settle();
    EXPECT_TRUE(IsTextShown("closed for maintenance"));
    EXPECT_THAT(scenes, IsEmpty());
    Press("ErrorPopup/Action");
    EXPECT_THAT(scenes, ElementsAre("Load"));
}

TEST_F(ApplicationManagerTest, TheMatchSceneLoadsOnceAndThenAnswersAtOnce) {
    int answers = 0;
    const Action count{this, [&] { ++answers; }};
    // No match scene is loaded or loading yet, so there is nothing to reload and the call is
    // refused.
    EXPECT_FALSE(Shell().ReloadGameScene(count));
    EXPECT_TRUE(Shell().LoadGameScene(count));
    // Refused as well, since the first load is still on its way.
    EXPECT_FALSE(Shell().LoadGameScene(count));
    Settle();
    // The scene is there now, so the callback runs within the call; the count is checked without
    // another frame. The two calls that returned true account for the two answers.
    EXPECT_TRUE(Shell().LoadGameScene(count));
    EXPECT_EQ(answers, 2);
    EXPECT_THAT(scenes, ElementsAre("Game"));
}

TEST_F(ApplicationManagerTest, AReloadDropsTheLoadsBehindTheRunningOne) {
    Shell().LoadGameScene();
    // These two wait behind the running load until ReloadGame drops them. Had they been kept, Game
    // would appear three times before Load.
    Shell().ReloadGameScene();
    Shell().ReloadGameScene();
    Shell().ReloadGame();
    Settle();
    EXPECT_THAT(scenes, ElementsAre("Game", "Load"));
}

TEST_F(ApplicationManagerTest, TheNetworkWaitNestsAndNeverGoesBelowZero) {
    const Ref<GameObject> view = GameOperationsDirector::inst->NetworkWaitView;
    // A pop at zero leaves the count at 0. If it went to -1, two pushes and one pop would end at 0
    // and the view would already be hidden at the first check.
    Shell().PopNetworkWait();
    Shell().PushNetworkWait();
    Shell().PushNetworkWait();
    Shell().PopNetworkWait();
    EXPECT_TRUE(view->IsActiveSelf());
    Shell().PopNetworkWait();
    EXPECT_FALSE(view->IsActiveSelf());
}

/// The shell with the shipped steps and the player service.
using StartupTest = PlayerTest;

TEST_F(StartupTest, WithoutInternetTheStartUpWaitsForARetry) {
    network->SetOffline(true);
    Scenes::LoadAsync("Boot");
    ASSERT_TRUE(RunUntil([] { return IsTextShown("Code App00."); }));
    // Two more seconds without a second error show that the step does not try again by itself but
    // waits for the button.
    RunSeconds(2);
    EXPECT_THAT(TakeErrors(), ElementsAre(testing::EndsWith("Code App00.")));

    network->SetOffline(false);
    GameOperationsDirector::inst->ErrorActionButton->Click();
    AwaitMenu();
}

TEST_F(StartupTest, TheCombinedStepStandsInForFour) {
    // Added before StartGame, which boots into these three steps. Enter comes last because it
    // leaves for Main.
    Assets::Add("scenes/Load/Startup", R"(
        order: 100
        children:
          - {name: Shell, ApplicationManager: {orderedInitializers: [Internet, Combined, Enter]}}
          - {name: Internet, InternetAndShardingInitializer: {}}
          - {name: Combined, CombinedInitializer: {}}
          - {name: Enter, SceneInitializer: {SceneName: Main}}
    )");
    StartGame();
    EXPECT_TRUE(PlayerManager::IsInitialized());
}

TEST_F(StartupTest, TheWayBackToTheMenusFetchesThePlayerUnlessAReloadCutsIn) {
    Assets::Add("scenes/Game", "children: []");
    StartGame();
    int arrivals = 0;
    const auto playAndLeave = [&] {
        ApplicationManager::inst->LoadGameScene();
        RunSeconds(0.5);
        // Marks the player's raw data. A fetch replaces that data, so the mark is gone once the
        // player has been fetched again.
        Player().GetRawData().Set("stale", true);
        ApplicationManager::inst->LoadMainScene({this, [&] { ++arrivals; }});
    };

    playAndLeave();
    ASSERT_TRUE(RunUntil([&] { return arrivals == 1; }));
    EXPECT_EQ(Scenes::ActiveName(), "Main");
    EXPECT_FALSE(Player().GetRawData().Contains("stale"));

    // The delay keeps the fetch in flight when the ban arrives. The five seconds below outlast it,
    // so a late answer that still led to Main or called back would be noticed.
    network->SetLatency(0.5);
    playAndLeave();
    ApplicationManager::inst->HandlePlayerBanned();
    RunSeconds(5);
    EXPECT_EQ(Scenes::ActiveName(), "Load");
    EXPECT_EQ(arrivals, 1);
}

TEST_F(StartupTest, AnActionWaitsForPendingCommandsOnly) {
    StartGame();
    int runs = 0;
    const Action count{this, [&] { ++runs; }};
    GameOperationsDirector::inst->RunActionAfterCommands(count);
    // Sends a command that stays pending. The action before it ran at once, as nothing was
    // pending, and the one after it has to wait, hence the count of 1 below.
    Player().GetAllPopups();
    GameOperationsDirector::inst->RunActionAfterCommands(count);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(RunUntil([&] { return runs == 2; }));
    EXPECT_FALSE(Player().AreCommandsPending());
}

}  // namespace
}  // namespace vm
