/*
 * Checks how the schedule and the player's event records become the list of limited time events,
 * and how seeing an event and collecting its rewards change both sides. Some tests use the manager
 * of the started game; one builds its own from a made-up schedule and record. Events load over
 * time, so AreEventsLoaded has to be awaited first, and again after each EditPlayer, when the
 * events must also be looked up anew.
 */
#include "game/economy/CurrencySO.h"
#include "game/events/EventsManager.h"
#include "game/events/ScheduleManager.h"
#include "game/events/ui/EventMatchUIController.h"
#include "local/backend/Rewards.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

using Event = EventsManager::EventData;

class EventsManagerTest : public PlayerTest {
protected:
    EventsManagerTest() {
        StartGame();
        EXPECT_TRUE(RunUntil([] { return PlayerManager::inst->GetEventsManager()->AreEventsLoaded(); }));
    }

    // Gives null when the schedule has no such event. The pointer refers to the state of the
    // current load and doesn't follow a later EditPlayer.
    static Ptr<Event> Find(const std::string& id) {
        for (const Ptr<Event>& event : PlayerManager::inst->GetEventsManager()->GetLimitedTimeEvents()) {
            if (event->EventId() == id) return event;
        }
        return {};
    }
    // Reads the backend's record and not the client's, which may already be ahead with its
    // prediction.
    int StoredGold() {
        return Wallet::Amount(StoredPlayer(PlayerManager::inst->GetUID()), CurrencySO::Type_Gold);
    }
};

TEST_F(EventsManagerTest, TheScheduleGivesRunningAndAnnouncedEventsWithTheirStages) {
    const Ptr<Event> tower = Find("Tower_Ashen");
    const Ptr<Event> announced = Find("Challenge_Ember");
    ASSERT_TRUE(tower && announced);
    EXPECT_TRUE(tower->IsActive() && !tower->IsComingSoon() && !tower->HasExpired());
    // An event that has not begun also counts as expired, so code that tells the two apart has to
    // ask IsComingSoon as well.
    EXPECT_TRUE(announced->IsComingSoon() && !announced->IsActive() && announced->HasExpired());
    EXPECT_EQ(tower->GetNumStages(), 3);
    EXPECT_EQ(Find("Challenge_Frost")->GetNumStages(), 15);
    // The stages are numbered 0 to 2, so 3 is one past the end and gives an empty title.
    EXPECT_EQ(tower->GetTitleForStageNdx(3), "");
    // The announced one is never new.
    EXPECT_EQ(PlayerManager::inst->GetEventsManager()->GetUnseenEvents(), 2);
}

TEST_F(EventsManagerTest, ARecordOfAnEarlierRunIsLeftBehindAndAnUnknownEventIsSkipped) {
    // Runs from time 0 to far in the future, so it is active whenever the test is run.
    const Dict running{{"name", "Tower_Ashen"}, {"instanceId", "b"}, {"startsAt", 0}, {"expiresAt", 4e9}};
    const Dict unknown{{"name", "Nowhere"}, {"instanceId", "c"}, {"startsAt", 0}};
    const ScheduleManager schedule(ContentRoot(), Dict{{"events", List{running, unknown}}});
    ASSERT_EQ(schedule.ActiveEventConfigs().size(), 1U);

    // The stored run is "a" and the scheduled one is "b". Progress, collected rewards and the seen
    // mark must all be dropped, which the checks on the fresh event test one by one.
    const Dict earlier{{"instanceId", "a"}, {"progress", 2}, {"collectedRewards", List{0}}, {"seen", true}};
    const EventsManager manager(ContentRoot(), schedule, Dict{{"Tower_Ashen", earlier}});
    EXPECT_FALSE(manager.AreEventsLoaded());
    // The event will turn out to be new, but until the events are loaded none are counted.
    EXPECT_EQ(manager.GetUnseenEvents(), 0);
    EXPECT_TRUE(RunUntil([&] { return manager.AreEventsLoaded(); }));
    const Ptr<Event> fresh = manager.GetLimitedTimeEvents().at(0);
    EXPECT_EQ(fresh->CurrentStage(), 0);
    EXPECT_FALSE(fresh->HasCollectedRewardForStage(0));
    EXPECT_TRUE(fresh->IsNew());

    // The records must be a dictionary, even if an empty one: a null value throws. So does a
    // record of the current run that lacks its other fields, as the one below; they are not filled
    // in with defaults.
    EXPECT_THROW(New<EventsManager>(ContentRoot(), schedule, Value()), Error);
    const Dict sameRun{{"instanceId", "b"}, {"progress", 1}};
    EXPECT_ANY_THROW(New<EventsManager>(ContentRoot(), schedule, Dict{{"Tower_Ashen", sameRun}}));
}

TEST_F(EventsManagerTest, SeeingAndCollectingChangeTheClientAtOnceAndTheBackendOnce) {
    const Ptr<Event> tower = Find("Tower_Ashen");
    // The count of unseen events falls from 2 to 1 at once, without waiting for the backend.
    PlayerManager::inst->GetEventsManager()->MarkEventSeen(*tower);
    EXPECT_FALSE(tower->IsNew());
    EXPECT_EQ(PlayerManager::inst->GetEventsManager()->GetUnseenEvents(), 1);

    EditPlayer([](const Dict& player) { player["events"]["Tower_Ashen"].AsDict().Set("progress", 1); });
    EXPECT_TRUE(RunUntil([] { return PlayerManager::inst->GetEventsManager()->AreEventsLoaded(); }));
    const Ptr<Event> beaten = Find("Tower_Ashen");
    EXPECT_TRUE(beaten->IsSeen());
    const int goldBefore = StoredGold();
    const LoadedEventTowerStage& gate = *(*beaten->GetAllTowerStages())[0];
    beaten->CollectRewardForStage(gate, 0);
    EXPECT_EQ(Player().GetRawData()["currencies"]["Gold"].AsInt(), goldBefore + 150);
    // Collecting twice before the backend answers must pay 150 once. The client is checked again
    // after AwaitCommands because the answer must not be added on top of the prediction.
    beaten->CollectRewardForStage(gate, 0);
    AwaitCommands();
    EXPECT_EQ(StoredGold(), goldBefore + 150);
    EXPECT_EQ(Player().GetRawData()["currencies"]["Gold"].AsInt(), goldBefore + 150);
}

TEST(EventMatchPanelTest, TheClockShowsMinutesAndSecondsOfTheHourAndNothingBelowZero) {
    // Time is cut to whole seconds, so 2500 ms is "00:02". The hour is dropped, so 65 minutes
    // shows "05:00", and a negative time stays at zero.
    const std::pair<double, const char*> cases[] = {
        {300000, "05:00"}, {10000, "00:10"}, {2500, "00:02"}, {-800, "00:00"}, {65 * 60000, "05:00"}};
    for (const auto& [milliseconds, shown] : cases) {
        EXPECT_EQ(EventMatchUIController::FormatRemaining(milliseconds), shown) << milliseconds;
    }
    EXPECT_EQ(EventMatchUIController::FailReasonTerm(3), "Event_Fail_TeammateDeath");
    // A reason without a text of its own gives an empty term.
    EXPECT_EQ(EventMatchUIController::FailReasonTerm(4), "");
}

}  // namespace
}  // namespace vm
