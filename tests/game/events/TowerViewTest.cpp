/*
 * Opens the running tower event for a started player and checks that its three floor rows lie
 * within the floors' rectangle on screen. The fixture starts the game and waits for the events,
 * because the tower is looked up in the loaded list.
 */
#include "engine/scene/Scenes.h"
#include "engine/ui/RectTransform.h"
#include "game/events/ui/EventListUIController.h"
#include "game/events/ui/EventTowerUIController.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

class TowerView : public PlayerTest {
protected:
    TowerView() {
        StartGame();
        EXPECT_TRUE(RunUntil([] { return Player().GetEventsManager()->AreEventsLoaded(); }));
    }
    static Ptr<EventsManager::EventData> Tower() {
        for (const auto& event : Player().GetEventsManager()->GetLimitedTimeEvents())
            if (event->EventType() == EventTypeType::Tower && event->IsActive()) return event;
        // ADD_FAILURE records the failure without leaving the test, so the empty pointer still
        // reaches the caller.
        ADD_FAILURE() << "No tower runs";
        return {};
    }
};

// The floors of the shipped tower fit the least screen, so that it opens on all of them, none cut at an edge.
TEST_F(TowerView, OpensWithEveryFloorWhole) {
    Scenes::FindComponent<EventListUIController>(Search::IncludeInactive)->HandleEventTap(Tower());
    RunSeconds(2);
    const Ref<GameObject> floors = Scenes::Find("TowerScreen/Floors");
    ASSERT_TRUE(floors);
    const Rect view = RectTransform::Of(floors)->ScreenRect();
    const auto rows = floors->GetComponentsInChildren<EventTowerEntryUIController>();
    ASSERT_EQ(rows.size(), 3u);
    for (const auto& row : rows) {
        const Rect placed = RectTransform::Of(row->GetObject())->ScreenRect();
        // A row may stick out by up to half a unit, so fractional layout positions do not fail the
        // test.
        EXPECT_GE(placed.Min.y, view.Min.y - 0.5f) << row->GetObject()->Path();
        EXPECT_LE(placed.Max.y, view.Max.y + 0.5f) << row->GetObject()->Path();
    }
}

}  // namespace
}  // namespace vm
