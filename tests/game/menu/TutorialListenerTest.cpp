/*
 * Checks a listener that waits for one tutorial step and lights a child object after a delay of
 * one second. Steps are announced through the global event, and the child's active flag shows
 * which of the listener's two actions ran last.
 */
#include "game/foundation/EventManager.h"
#include "game/menu/tutorial/TutorialListener.h"
#include "support/BootedTest.h"

namespace vm {
namespace {

using TutorialStep = TutorialStateManager::TutorialStep;

class TutorialListenerTest : public BootedTest {
protected:
    void Announce(TutorialStep step) {
        // The event carries the step as a plain integer, hence the cast.
        EventManager::TriggerEvent(TutorialStateManager::EVENT_TUTORIAL_STATE_UPDATE, static_cast<int>(step));
    }
    bool IsHighlighted() const { return highlight->IsActiveSelf(); }

    Ref<GameObject> listener = Build(R"(
        TutorialInvokerUIController:
          ActivationTutorialStep: GetBackInTheArena
          Delay: 1
          OnStepActivated: [Highlight.SetActive(true)]
          OnStepDeactivated: [Highlight.SetActive(false)]
        children: [{name: Highlight, active: false}]
    )");
    // Must stay declared after the listener, since members are initialised in that order and this
    // one searches it.
    Ref<GameObject> highlight = listener->Find("Highlight");
};

TEST_F(TutorialListenerTest, ItsStepLightsItAfterTheDelayAndAnotherStepPutsItOut) {
    Announce(TutorialStep::GetBackInTheArena);
    RunSeconds(0.5);
    EXPECT_FALSE(IsHighlighted());
    RunSeconds(1);
    EXPECT_TRUE(IsHighlighted());
    Announce(TutorialStep::FirstFreeShopItem);
    EXPECT_FALSE(IsHighlighted());
}

// Two activations are cut short, one after 0.5 seconds and one at once. Neither delay may still
// fire during the two seconds that follow.
TEST_F(TutorialListenerTest, AStepThatGoesBeforeTheDelayEndsLeavesNoHighlight) {
    Announce(TutorialStep::GetBackInTheArena);
    RunSeconds(0.5);
    Announce(TutorialStep::None);
    RunSeconds(0.2);
    Announce(TutorialStep::GetBackInTheArena);
    Announce(TutorialStep::ROCNotCollected);
    RunSeconds(2);
    EXPECT_FALSE(IsHighlighted());
}

TEST_F(TutorialListenerTest, DisablingDeactivatesAtOnce) {
    Announce(TutorialStep::GetBackInTheArena);
    RunSeconds(1.5);
    // No time runs before the check, so the disabling itself must put the highlight out.
    listener->GetComponent<TutorialInvokerUIController>()->SetEnabled(false);
    EXPECT_FALSE(IsHighlighted());
}

}  // namespace
}  // namespace vm
