/*
 * Opens the quests screen for a player whose stored quests include names the content lacks, then
 * checks the rows made from them. Rows appear over several frames, so the fixture and the tests
 * run ten frames before counting. One test follows a swap from a row to the stored player; the
 * others disturb the building of rows by repeated updates or by hiding the screen.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/View.h"
#include "game/foundation/EventManager.h"
#include "game/liveops/season/QuestManager.h"
#include "game/liveops/season/ui/QuestEntryUIController.h"
#include "game/liveops/season/ui/QuestsUIController.h"
#include "support/BootedTest.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

class QuestsScreenTest : public PlayerTest {
protected:
    QuestsScreenTest() {
        StartGame();
        EditPlayer([](const Dict& player) {
            player.SetAll({{"tier", 2}, {"tierHighest", 2}, {"nickname", "Rowan"}});
            const auto entry = [](const char* name) { return Dict{{"name", name}, {"progress", 1}}; };
            // An hour ahead, so that neither set of quests is renewed while a test runs.
            const double later = Time::UtcNow().UnixSeconds() + 3600;
            // The unknown daily quest sits in the middle, so the place of a row and the place of
            // its quest differ from there on. A swapAt of 0 lies in the past and leaves the swap
            // free.
            player.Set(
                "quests",
                Dict{{"dailyAt", later},
                     {"seasonAt", later},
                     {"swapAt", 0},
                     {"dailyQuests", List{entry("Daily_Win"), entry("Retired_Quest"), entry("Daily_Rolls")}},
                     {"seasonQuests", List{entry("Season_Hexer_Gone")}}});
        });
        // The screen starts out inactive, hence the wider search.
        Scenes::FindComponent<QuestsUIController>(Search::IncludeInactive)
            ->GetComponent<View>()
            ->ShowInstantly();
        RunFrames(10);
    }

    std::vector<Ref<QuestEntryUIController>> Rows() const {
        return Scenes::Find("DailyRows")->GetComponentsInChildren<QuestEntryUIController>();
    }
};

TEST_F(QuestsScreenTest, AnUnknownQuestIsLeftOutAndTheOthersKeepTheirPlaces) {
    ASSERT_EQ(Rows().size(), 2u);
    // The row after the unknown quest swaps the third daily quest.
    Rows()[1]->HandleSwap();
    AwaitCommands();
    // The second row must swap stored index 2. Counting rows alone would hit index 1, the unknown
    // quest, and leave Daily_Rolls in place.
    EXPECT_NE(StoredPlayer(Player().GetUID())["quests"]["dailyQuests"][2]["name"], Value("Daily_Rolls"));
    EXPECT_EQ(StoredPlayer(Player().GetUID())["quests"]["dailyQuests"][0]["name"], Value("Daily_Win"));
    TakeErrors();
}

TEST_F(QuestsScreenTest, RebuildsInQuickSuccessionLeaveOneRowAnEntry) {
    // No frame runs between the two events, so the second rebuild starts before the first has made
    // its rows. Both passes running to the end would leave four daily rows instead of two.
    EventManager::TriggerEvent(QuestManager::EVENT_QUESTS_UPDATED);
    EventManager::TriggerEvent(QuestManager::EVENT_QUESTS_UPDATED);
    RunFrames(10);
    const int placeholders = 2 + 2;
    // The one season quest is unknown and gets no row, so just the placeholders remain.
    EXPECT_EQ(Scenes::Find("SeasonRows")->ChildCount(), placeholders);
    EXPECT_EQ(Scenes::Find("DailyRows")->ChildCount(), 2);
    TakeErrors();
}

// As when the screen closes while its rows are still being made, a frame at a time.
TEST_F(QuestsScreenTest, ARowMadeUnderAHiddenScreenIsCulledWithoutAnError) {
    const Ref<QuestsUIController> screen = Scenes::FindComponent<QuestsUIController>();
    screen->GetComponent<View>()->HideInstantly();
    const Ref<QuestEntryUIController> row =
        Instantiate(screen->SeasonQuestEntryTemplate, screen->SeasonQuestsContainer);
    // Culling reaches the row while its screen is hidden, before the row has ever been active, and
    // must cope with that. Its CanvasGroup is checked once the screen is back.
    row->Cull(0, 1000);
    screen->GetComponent<View>()->ShowInstantly();
    RunFrames(10);
    EXPECT_TRUE(row->GetComponent<CanvasGroup>());
    TakeErrors();
}

}  // namespace
}  // namespace vm
