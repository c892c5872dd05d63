/*
 * Opens the leaderboard of the running tower event and compares its rows with the records that the
 * fixture put into the backend. The fixture gives the player and two rivals a record for the
 * current run, then each test shows the popup, hands the board the tower and waits for rows. The
 * player's own row and the pinned row are filled from the client's data as well as the ranking,
 * and the board keeps what it has fetched until the popup is closed and opened again.
 */
#include "engine/scene/Scenes.h"
#include "engine/ui/Label.h"
#include "engine/ui/View.h"
#include "game/events/ui/EventLeaderboardUIController.h"
#include "game/foundation/util/GameUtils.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

class EventLeaderboard : public PlayerTest {
protected:
    // The tower's ids must be known before any record is made, since Record and AddRival use them.
    // By stage first and time second the order is rival-fast, the player, rival-low: the last has
    // the shortest time, 20 seconds, but only stage 1.
    EventLeaderboard() {
        StartGame();
        EXPECT_TRUE(RunUntil([] { return Player().GetEventsManager()->AreEventsLoaded(); }));
        const Ptr<EventsManager::EventData> tower = Tower();
        towerId = tower->EventId();
        instanceId = tower->InstanceId();
        EditPlayer([&](const Dict& player) { player.EnsureDict("events").Set(towerId, Record(2, 95'000)); });
        AddRival("rival-fast", Record(2, 61'000));
        AddRival("rival-low", Record(1, 20'000));
    }

    // The instance id ties the record to the run that is on now. A record with another id belongs
    // to an earlier run.
    Dict Record(int progress, int timeMS) const {
        return {{"instanceId", instanceId},
                {"progress", progress},
                {"timeMS", timeMS},
                {"collectedRewards", List()}};
    }
    // Writes straight to the backend's store. The client hears nothing of it until it fetches the
    // board again.
    void AddRival(const std::string& id, const Dict& record) {
        backend.Transact([&](Store& db) {
            db.Player(id).SetAll({{"nickname", id},
                                  {"level", 7},
                                  {"currentWeapon", "Axe_Fire"},
                                  {"events", Dict{{towerId, record}}}});
        });
    }
    // Looked up at each use, because loading the player again replaces the event objects. If no
    // tower runs, the test fails here and the caller gets null.
    static Ptr<EventsManager::EventData> Tower() {
        for (const auto& event : Player().GetEventsManager()->GetLimitedTimeEvents())
            if (event->EventType() == EventTypeType::Tower && event->IsActive()) return event;
        ADD_FAILURE() << "No tower runs";
        return {};
    }
    static Ref<GameObject> Overlay() {
        return Scenes::Find("EventLeaderboardPopup/Overlay", Search::IncludeInactive);
    }
    static Ref<vm::View> Popup() {
        return Scenes::Find("EventLeaderboardPopup", Search::IncludeInactive)->GetComponent<View>();
    }
    static Ref<EventLeaderboardUIController> Board() {
        return Overlay()->GetComponent<EventLeaderboardUIController>();
    }
    static Ref<GameObject> Rows() { return Overlay()->Find("EventBoardScroll/Items"); }
    static std::string TextOf(const Ref<GameObject>& row, std::string_view path) {
        return row->Find(path)->GetComponent<Label>()->GetText();
    }
    // Showing the popup is not enough: the board must be told which event to show. A failed ASSERT
    // leaves only this helper, not the test that called it.
    void OpenOnTower() {
        Popup()->Show();
        RunFrames(1);
        Board()->Initialize(Tower());
        ASSERT_TRUE(RunUntil([&] { return Rows()->ChildCount() > 0; }));
    }

    std::string towerId, instanceId;
};

TEST_F(EventLeaderboard, ThePlayerStandsAmongTheOthersByStageThenTimeAsTheBackendRanksIt) {
    OpenOnTower();
    EXPECT_EQ(TextOf(Rows()->Child(0), "PlayerName"), "rival-fast");
    const Ref<GameObject> mine = Rows()->Child(1);
    EXPECT_EQ(TextOf(mine, "PlayerName"), Player().GetNickname());
    EXPECT_TRUE(mine->Find("Mine")->IsActiveSelf());
    EXPECT_EQ(TextOf(mine, "Rank"), "2");
    EXPECT_EQ(TextOf(mine, "Reached/StageNumber"), "2");
    EXPECT_EQ(TextOf(mine, "Trophies/TrophyCount"), GameUtils::MillisToTimeString(95'000));
    const Ref<GameObject> pinned = Overlay()->Find("MyEventPlace");
    EXPECT_TRUE(pinned->IsActiveSelf());
    EXPECT_EQ(TextOf(pinned, "Rank"), "2");
    EXPECT_EQ(Overlay()->Find("StageName")->GetComponent<Label>()->GetText(), "The whole event");
    // The backend counts ranks from 0 and the rows from 1, so its 1 is the "2" shown above. The
    // row count equals the number of leaders, so the player has not been added a second time.
    const Dict reply = Call("getEventLeaderboard", {{"name", towerId}, {"instanceId", instanceId}});
    EXPECT_EQ(reply.GetInt("rank"), 1);
    EXPECT_EQ(Rows()->ChildCount(), reply.GetList("leaders").Count());
}

TEST_F(EventLeaderboard, ThePlayersOwnRowsNameTheGuildThatThePlayerIsIn) {
    JoinNewGuild("Moon Hall");
    OpenOnTower();
    EXPECT_EQ(TextOf(Rows()->Child(1), "GuildName"), "Moon Hall");
    EXPECT_EQ(TextOf(Overlay()->Find("MyEventPlace"), "GuildName"), "Moon Hall");
    // The rival has no guild, and its label must be empty rather than keep a text from the prefab
    // or from another row.
    EXPECT_EQ(TextOf(Rows()->Child(0), "GuildName"), "");
}

TEST_F(EventLeaderboard, TheSameBoardIsKeptForAWhileAndReopeningAsksAgain) {
    OpenOnTower();
    // Stage 3 would put this rival first, so the front row tells whether the board has fetched
    // again.
    AddRival("rival-new", Record(3, 50'000));
    Board()->Initialize(Tower());
    // Gives a fetch, if one was wrongly sent, the time to arrive and be drawn before the check.
    AwaitCommands();
    RunFrames(3);
    EXPECT_EQ(TextOf(Rows()->Child(0), "PlayerName"), "rival-fast");

    Popup()->HideInstantly();
    RunFrames(2);
    OpenOnTower();
    // OpenOnTower is content with any rows, which may still be the old ones, so the new leader is
    // waited for.
    ASSERT_TRUE(RunUntil([&] { return TextOf(Rows()->Child(0), "PlayerName") == "rival-new"; }));
}

}  // namespace
}  // namespace vm
