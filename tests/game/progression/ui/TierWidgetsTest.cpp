/*
 * Checks that parts of a screen switch on or off by the player's tier, with and without the debug
 * override.
 */
#include "game/progression/ui/TierWidgets.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

class TierWidgets : public PlayerTest {
protected:
    TierWidgets() { StartGame(); }
};

TEST_F(TierWidgets, PartsOfAScreenFollowTheCurrentTier) {
    EditPlayer([](const Dict& player) { player.Set("tier", 3); });
    for (const bool unlockAll : {false, true}) {
        // Built inactive, so that the gate has its list and flag before it first wakes.
        const auto screen = Build(R"(
active: false
children:
  - {name: FromThree}
  - {name: BelowThree}
  - {name: FromFour}
  - {name: BelowFour}
)");
        const auto gate = screen->AddComponent<UnlockUIByTierUIController>();
        gate->DebugUnlockAll = unlockAll;
        // Each entry names a tier, the objects shown from it on, and those shown only below it. At
        // tier 3 the first entry is open and the second closed, unless the override opens both.
        gate->UnlockList = {{3, {screen->Find("FromThree")}, {screen->Find("BelowThree")}},
                            {4, {screen->Find("FromFour")}, {screen->Find("BelowFour")}}};
        screen->SetActive(true);  // The tier is read once, when the screen is made.
        EXPECT_TRUE(screen->Find("FromThree")->IsActiveSelf());
        EXPECT_FALSE(screen->Find("BelowThree")->IsActiveSelf());
        EXPECT_EQ(screen->Find("FromFour")->IsActiveSelf(), unlockAll);
        EXPECT_EQ(screen->Find("BelowFour")->IsActiveSelf(), !unlockAll);
    }
}

}  // namespace
}  // namespace vm
