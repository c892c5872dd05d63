/*
 * Tests the season leaderboard popup: the stars for a weapon's level, the player's place among the
 * others, and when the list is fetched again. The fixture gives the player 95 trophies and a new
 * nickname and puts a rival with 700 into the backend. Showing the popup starts the fetch, so a
 * test opens it and waits for rows. The expected rank is asked from the backend itself and not
 * written into the tests, as the board may hold other players too.
 */
#include "engine/scene/Scenes.h"
#include "engine/ui/Label.h"
#include "engine/ui/View.h"
#include "game/events/ui/LeaderboardUIController.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

TEST(LeaderboardRows, AWeaponShowsAStarForEachTenLevelsUpToFive) {
    // One star plus one for each full ten levels, at most five: 37 gives 3 + 1 = 4, 40 gives 5,
    // and 120 would give 13 but stays at 5.
    const std::pair<int, int> cases[] = {{1, 1}, {9, 1}, {10, 2}, {37, 4}, {40, 5}, {45, 5}, {120, 5}};
    for (const auto& [level, stars] : cases) EXPECT_EQ(LeaderboardWeaponStars(level), stars) << level;
}

class LeaderboardScreen : public PlayerTest {
protected:
    LeaderboardScreen() {
        StartGame();
        EditPlayer([](const Dict& player) { player.SetAll({{"trophies", 95}, {"nickname", "Newer Name"}}); });
        AddRival("rival-top", 700);
    }

    // Changes only the backend, so an open board doesn't show the new rival until its next fetch.
    void AddRival(const std::string& id, int trophies) {
        backend.Transact([&](Store& db) {
            db.Player(id).SetAll(
                {{"nickname", id}, {"trophies", trophies}, {"level", 3}, {"currentWeapon", "Bow_Ice"}});
        });
    }
    Ref<View> Popup() {
        return Scenes::Find("LeaderboardPopup", Search::IncludeInactive)->GetComponent<View>();
    }
    Ref<GameObject> Rows() {
        return Scenes::Find("LeaderboardPopup/Overlay", Search::IncludeInactive)->Find("BoardScroll/Items");
    }
    // Returns once any rows are there. After a reopening these can be the old ones, so a test that
    // expects new data has to wait for that itself.
    void Open() {
        Popup()->Show();
        ASSERT_TRUE(RunUntil([&] { return Rows()->ChildCount() > 0; }));
    }
    static std::string TextOf(const Ref<GameObject>& row, std::string_view path) {
        return row->Find(path)->GetComponent<Label>()->GetText();
    }
    // Reads the names afresh from the rows, top to bottom. The list is empty while there are no
    // rows.
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (int i = 0; i < Rows()->ChildCount(); ++i)
            names.push_back(TextOf(Rows()->Child(i), "PlayerName"));
        return names;
    }
};

TEST_F(LeaderboardScreen, ThePlayerIsListedAmongOthersAtTheBackendsRankAndPinnedAbove) {
    Open();
    const Dict reply = Call("getSeasonLeaderboard");
    const int rank = reply.GetInt("rank");
    const std::vector<std::string> names = Names();
    // The rank is used below as an index into the rows, so the two lists have to match in length
    // first.
    ASSERT_EQ(names.size(), reply.GetList("leaders").Count());
    EXPECT_EQ(names.front(), "rival-top");
    // The backend still has the name; the row shows the one the player has now.
    EXPECT_EQ(names[rank], "Newer Name");
    const Ref<GameObject> mine = Rows()->Child(rank);
    EXPECT_TRUE(mine->Find("Mine")->IsActiveSelf());
    // The backend's rank starts at 0 and doubles as the row's index; the label shows it counted
    // from 1.
    EXPECT_EQ(TextOf(mine, "Rank"), std::to_string(rank + 1));
    EXPECT_EQ(TextOf(mine, "Trophies/TrophyCount"), "95");
    const Ref<GameObject> pinned =
        Scenes::Find("LeaderboardPopup/Overlay", Search::IncludeInactive)->Find("MyPlace");
    EXPECT_EQ(TextOf(pinned, "Rank"), std::to_string(rank + 1));
    EXPECT_EQ(TextOf(pinned, "PlayerName"), "Newer Name");
    EXPECT_TRUE(Rows()->Child(0)->Find("Medal/Crown")->IsActiveSelf());
    EXPECT_FALSE(Rows()->Child(0)->Find("Mine")->IsActiveSelf());
}

TEST_F(LeaderboardScreen, ThePlayersOwnRowsNameTheGuildThatThePlayerIsIn) {
    JoinNewGuild("Moon Hall");
    Open();
    // Asked after the board is open, and used as the index of the player's row.
    const int rank = Call("getSeasonLeaderboard").GetInt("rank");
    EXPECT_EQ(TextOf(Rows()->Child(rank), "GuildName"), "Moon Hall");
    const Ref<GameObject> pinned =
        Scenes::Find("LeaderboardPopup/Overlay", Search::IncludeInactive)->Find("MyPlace");
    EXPECT_EQ(TextOf(pinned, "GuildName"), "Moon Hall");
}

TEST_F(LeaderboardScreen, AFetchWithinFifteenMinutesIsIgnoredButReopeningFetchesAgain) {
    Open();
    // With 800 trophies this rival beats the 700 of rival-top, so the first name shows whether the
    // list was fetched again.
    AddRival("rival-late", 800);
    Scenes::Find("LeaderboardPopup/Overlay", Search::IncludeInactive)
        ->GetComponent<LeaderboardUIController>()
        ->FetchLeaderboardData();
    // Waits long enough for an answer to arrive and be drawn, so that the unchanged first name
    // means no new list came.
    AwaitCommands();
    RunFrames(5);
    EXPECT_EQ(Names().front(), "rival-top");

    Popup()->HideInstantly();
    RunFrames(2);
    Popup()->Show();
    // The check for an empty list comes first because front() must not be called on an empty
    // vector, and the rows may be cleared while they are filled again.
    ASSERT_TRUE(RunUntil([&] { return !Names().empty() && Names().front() == "rival-late"; }));
}

}  // namespace
}  // namespace vm
