/*
 * Counts how often the dispatcher reports loaded gear when loads are replaced and its screen is
 * toggled.
 */
#include "game/player/PlayerRuntimeDataCache.h"
#include "game/progression/LoadedUIConfigGear.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

using GearDispatcherTest = PlayerTest;

TEST_F(GearDispatcherTest, FollowsAReplacedLoadAndReportsOnceForEachShowing) {
    StartGame();
    const auto loadGear = [] { Player().RuntimeDataCache()->LoadUIConfigGear(Player().uiConfig->Gear); };
    int reports = 0;
    loadGear();
    const Ref<GameObject> screen = Build("UIConfigGearLoadedDispatcher:");
    screen->GetComponent<UIConfigGearLoadedDispatcher>()->onLoaded.Add({this, [&] { ++reports; }});
    // This replaces the load begun before the screen was built, and still just one report may
    // arrive.
    loadGear();
    RunSeconds(3);
    EXPECT_EQ(reports, 1);

    screen->SetActive(false);
    loadGear();
    // The screen is shown twice with no time run in between, which adds one report, not two.
    for (const bool isShown : {true, false, true}) screen->SetActive(isShown);
    RunSeconds(3);
    EXPECT_EQ(reports, 2);
}

}  // namespace
}  // namespace vm
