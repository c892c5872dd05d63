/*
 * Checks the static event bus: how listeners are registered, removed and called, and what happens
 * when one throws. The fixture builds the EventManager object first and adds up the event values
 * in a tally.
 */
#include "game/foundation/EventManager.h"
#include "support/GameTest.h"

namespace vm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

struct Tally : Object {
    void Add(const EventData& data) { Sum += data.GetValue().AsInt(); }
    int Sum = 0;
};

class EventManagerTest : public GameTest {
protected:
    Ref<GameObject> bus = Build("EventManager:");
    Tally tally;
    EventManager::Listener add{&tally, &Tally::Add};
};

TEST_F(EventManagerTest, CallsEveryRegistrationAndOneStopRemovesThemAll) {
    EventManager::StartListening("Scored", add);
    EventManager::StartListening("Scored", add);
    EventManager::TriggerEvent("Scored", 5);
    // A listener built anew from the same object and method equals the registered one, and one
    // call removes both registrations. The sum stays at 2 * 5 = 10.
    EventManager::StopListening("Scored", {&tally, &Tally::Add});
    EventManager::TriggerEvent("Scored", 5);
    EXPECT_EQ(tally.Sum, 10);
}

TEST_F(EventManagerTest, AListenerThatThrowsEndsOnlyThatDispatch) {
    EventManager::StartListening("Scored", add);
    EventManager::StartListening("Scored", [] { throw Error("broken"); });
    EventManager::StartListening("Scored", add);
    EventManager::TriggerEvent("Scored", 1);
    // Listeners run in order of registration: the first adds 1, the second throws, and the third
    // is not reached.
    EXPECT_EQ(tally.Sum, 1);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Exception triggering event: Scored")));
}

TEST_F(EventManagerTest, AnEventReachesAnAuthoredCallbackList) {
    const Ref<GameObject> screen = Build(R"(
        TestViewsManager: {InitializationActions: [Hint.SetActive(true)]}
        children: [{name: Hint, active: false}]
    )");
    // Gives the views manager a frame to start listening before the event is triggered.
    RunFrames(1);
    EventManager::TriggerEvent("PlayerInitialized");
    EXPECT_TRUE(screen->Find("Hint")->IsActiveSelf());
}

}  // namespace
}  // namespace vm
