/*
 * Drives the guild tab of the running menu against a local backend. One fixture puts the player
 * into a rival's guild and opens the roster; the other leaves the player without a guild, so the
 * same tab opens on the search. Changes to the guild are made on the backend, as another player's
 * would be, and the tests then run frames until the client has caught up. Results are read from
 * the scene itself: rows, labels, buttons and which section is active.
 */
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/economy/CurrencySO.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/social/guilds/GuildManager.h"
#include "game/social/guilds/ui/GuildRosterUIController.h"
#include "game/social/guilds/ui/GuildSearchUIController.h"
#include "local/backend/Guilds.h"
#include "online/LocalNetwork.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

/// The guild tab of the real menu, for a player who has just joined a rival's guild.
class GuildTabTest : public PlayerTest {
protected:
    // The rival's guild has to exist first, because the join needs its id. AwaitCommands lets the
    // join finish before the tab is clicked, so that the tab opens on the roster rather than the
    // search.
    GuildTabTest() {
        StartGame();
        EditPlayer([](const Dict& player) { player.SetAll({{"tierHighest", 4}, {"tierSeen", 4}}); });
        backend.Call(rival, "getUserInitData", {});
        backend.Transact([&](Store& db) { Wallet::Add(db.Player(rival), "Gems", 500); });
        const Dict options{{"name", "Rival Hall"},
                           {"description", "Busy"},
                           {"badgeID", "art/guilds/Moon"},
                           {"visibility", "open"},
                           {"requirements", Dict{{"trophy", 0}}},
                           {"filters", Dict{{"location", "asia"}}}};
        guild = backend.Call(rival, "guilds-create", {{"options", options}}).GetString("id");
        Player().GetGuildManager()->JoinGuild(guild, {}, {});
        AwaitCommands();
        Scenes::Find("GuildTabButton")->GetComponent<Button>()->OnClick.Invoke();
        RunFrames(10);
        // Inactive objects are included, so the roster is found whether or not its section is
        // showing at this moment.
        page = Scenes::FindComponents<GuildRosterUIController>(Search::IncludeInactive).at(0);
    }

    /// The rows shown, top to bottom.
    std::vector<Ref<GuildPlayerSummaryItemUIController>> Rows() const {
        std::vector<Ref<GuildPlayerSummaryItemUIController>> rows;
        // Children that are switched off are skipped, so the size of the result is the number of
        // members on screen.
        for (const Ref<GameObject>& row : page->contentRoot->Children()) {
            if (row->IsActiveSelf()) rows.push_back(row->GetComponent<GuildPlayerSummaryItemUIController>());
        }
        return rows;
    }
    // The lookup includes inactive objects so that a hidden section can be found at all. Being
    // active in the hierarchy also needs each parent to be active, so a section under a hidden tab
    // counts as not shown.
    static bool IsShown(const std::string& name) {
        return Scenes::Find("Tabs/Guild/" + name, Search::IncludeInactive)->IsActiveInHierarchy();
    }

    const std::string rival = "rival";
    std::string guild;
    Ref<GuildRosterUIController> page;
};

TEST_F(GuildTabTest, TheRosterRanksByTrophiesAndOnlyOthersCanBeTapped) {
    backend.Transact([&](Store& db) {
        const Dict members = db.Find(Guilds::kGuilds, guild)->GetDict("members");
        // 58 bots, the player and the rival make 60 members. Bot n is given n trophies, which puts
        // Bot 0 on the last place.
        for (int bot = 0; bot < 58; ++bot)
            members.Set(fmt::format("bot{:02}", bot),
                        Guilds::MemberRecord(fmt::format("Bot {}", bot), "member", bot, 0));
        db.Player(rival).Set("trophies", 9000);
    });
    RunUntil([&] { return Rows().size() == 60; });
    const std::vector<Ref<GuildPlayerSummaryItemUIController>> rows = Rows();
    // Stops the test if the wait above ran out, before rows.back() is taken from a list that may
    // be empty.
    ASSERT_EQ(rows.size(), 60u);
    EXPECT_EQ(rows.back()->playerNameTexts.at(0)->GetText(), "Bot 0");
    EXPECT_EQ(rows.back()->placeText->GetText(), "60");
    EXPECT_TRUE(IsShown("Page"));
    EXPECT_EQ(page->currentMemberCountTexts.at(0)->GetText(), "60");

    RunFrames(10);  // The presence cards of the player and the rival arrive; the bots here have none.
    for (const auto& row : rows) {
        const std::string name = row->playerNameTexts.at(0)->GetText();
        // For these 60 rows that leaves the rival's as the one that can be tapped.
        EXPECT_EQ(row->cellButton->Interactable, name != Player().GetNickname() && !name.starts_with("Bot"))
            << name;
    }
    EXPECT_EQ(page->currentOnlineMemberCountTexts.at(0)->GetText(), "2");
}

TEST_F(GuildTabTest, AKickWhileTheTabIsShownTurnsItToTheSearch) {
    ASSERT_TRUE(IsShown("Page"));
    backend.Call(rival, "guilds-kickMember", {{"id", Player().GetUID()}, {"reason", ""}});
    // The client learns of the kick by itself; the ten frames after it give the tab time to change
    // section.
    RunUntil([] { return !Player().GetGuildManager()->isInGuild; });
    RunFrames(10);
    EXPECT_TRUE(IsShown("Search"));
    EXPECT_FALSE(IsShown("Page"));
}

/// A player in no guild, whose guild tab opens on the search.
class GuildSearchTest : public PlayerTest {
protected:
    GuildSearchTest() {
        StartGame();
        EditPlayer([](const Dict& player) { player.SetAll({{"tierHighest", 4}, {"tierSeen", 4}}); });
        indicator = GameOperationsDirector::inst->NetworkWaitView;
    }
    static void Tap(const char* tab) { Scenes::Find(tab)->GetComponent<Button>()->OnClick.Invoke(); }

    Ref<GameObject> indicator;
};

TEST_F(GuildSearchTest, ASearchLeftUnfinishedTakesItsWaitAwayAndRunsAgainOnTheNextVisit) {
    Tap("GuildTabButton");
    RunFrames(1);  // The answer has come, and the guilds' badges are loading.
    ASSERT_TRUE(indicator->IsActiveSelf());
    // Leaves while the search is still under way, so the wait view has to go without the search
    // having shown its result.
    Tap("HomeTabButton");
    RunSeconds(2);
    EXPECT_FALSE(indicator->IsActiveSelf());

    Tap("GuildTabButton");
    // Result rows on the second visit show that the interrupted search did not block a new one.
    EXPECT_TRUE(RunUntil([] { return !Scenes::FindComponents<GuildSummaryItemUIController>().empty(); }));
    EXPECT_FALSE(indicator->IsActiveSelf());
}

}  // namespace
}  // namespace vm
