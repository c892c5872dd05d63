/*
 * Checks the counting of stacked statuses and the lifetime of their loaded assets. A listener on
 * StackUpdated writes down the changes as text, so the order and size of the steps can be compared
 * with what the calls returned.
 */
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/combat/presentation/StatusEffectTracker.h"
#include "support/GameTest.h"

namespace vm {
namespace {

using testing::ElementsAre;

class StatusEffectTrackerTest : public GameTest {
protected:
    StatusEffectTrackerTest() {
        tracker.StackUpdated.Add({this, [this](const StatusEffectTracker::StackUpdatedEventArgs& change) {
                                      changes.push_back(fmt::format("{} {}>{}", change.StatusName,
                                                                    change.OldStackCount,
                                                                    change.NewStackCount));
                                  }});
    }

    StatusEffectTracker tracker;
    std::vector<std::string> changes;
};

TEST_F(StatusEffectTrackerTest, ReportsEveryStackAndSaysWhichIsFirstAndLast) {
    // Adding returns true for the first stack, and removing returns true when the last one goes.
    EXPECT_TRUE(tracker.AddStatusEffect("A"));
    EXPECT_FALSE(tracker.AddStatusEffect("A"));
    EXPECT_FALSE(tracker.RemoveStatusEffect("A"));
    EXPECT_TRUE(tracker.RemoveStatusEffect("A"));
    // Removing a status that has no stack returns false and warns, and it adds nothing to the
    // changes.
    EXPECT_FALSE(tracker.RemoveStatusEffect("A"));
    EXPECT_THAT(TakeWarnings(), ElementsAre(testing::EndsWith("Status: A")));

    for (const char* name : {"B", "A", "B"}) tracker.AddStatusEffect(name);
    // Names come back once, in the order they were first added, and B drops from 2 to 0 in one
    // change.
    EXPECT_THAT(tracker.RemoveAll(), ElementsAre("B", "A"));
    EXPECT_THAT(changes,
                ElementsAre("A 0>1", "A 1>2", "A 2>1", "A 1>0", "B 0>1", "A 0>1", "B 1>2", "B 2>0", "A 1>0"));
}

TEST_F(StatusEffectTrackerTest, KeepsALoadedStatusOnlyWhileItIsActive) {
    const auto burning = Assets::Get<const StatusEffectSO>("Design/Statuses/Burning");
    // Burning has no stack yet, so its loaded form is let go at once.
    tracker.UpdateStatusEffectLink(burning, Await(burning->LoadAsync()));
    EXPECT_EQ(Assets::OpenHandleCount(), 0);

    tracker.AddStatusEffect("Burning");
    tracker.UpdateStatusEffectLink(burning, Await(burning->LoadAsync()));
    EXPECT_GT(Assets::OpenHandleCount(), 0);
    tracker.RemoveStatusEffect("Burning");
    EXPECT_EQ(Assets::OpenHandleCount(), 0);
}

}  // namespace
}  // namespace vm
