/*
 * Exercises the guild service of a started client against the backend, where a second player acts
 * without a client of their own. Commands finish with AwaitCommands, while changes made by the
 * rival reach the client through the live guild document and are waited for with RunUntil. The
 * fixture records raised events in order and counts successful completions, and the tests compare
 * these with the roster, the wallet and the logged analytics.
 */
#include "game/economy/CurrencySO.h"
#include "game/foundation/EventManager.h"
#include "game/social/guilds/GuildManager.h"
#include "game/social/guilds/ui/GuildManagementUIController.h"
#include "online/Sinks.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

/// The real client, with a rival player who is only ever called on the backend.
class GuildManagerTest : public PlayerTest {
protected:
    // Gives both players gems, because founding a guild costs some. The rival's account is set up
    // before its wallet is filled. The listeners store event names in the order they are raised,
    // so a test can check the order as well as the presence.
    GuildManagerTest() {
        StartGame();
        EditPlayer([](const Dict& player) {
            player.SetAll({{"trophies", 500}, {"tierHighest", 4}});
            Wallet::Add(player, "Gems", 500);
        });
        backend.Call(rival, "getUserInitData", {});
        backend.Transact([&](Store& db) { Wallet::Add(db.Player(rival), "Gems", 500); });
        for (const char* event :
             {GuildManager::Event_JoinedOrLeftGuild, GuildManager::Event_MyGuildDataUpdated,
              GuildManager::Event_RemovedFromGuild}) {
            EventManager::StartListening(
                event, {this, [this, event](const EventData&) { raised.push_back(event); }});
        }
    }

    static GuildManager& Guilds() { return *Player().GetGuildManager(); }
    static int TimesLogged(const std::string& event) {
        return static_cast<int>(
            std::ranges::count(Analytics::Recorded().Events, event, &ReportedEvent::Name));
    }
    static int Gems() { return Wallet::Amount(Player().GetRawData(), "Gems"); }
    // Founds a guild on the backend with the rival as leader and returns its id. It asks for no
    // trophies, and open visibility lets the player join directly.
    std::string RivalsGuild(const std::string& visibility = "open") {
        const Dict options{{"name", "Rival Hall"},
                           {"description", ""},
                           {"badgeID", "art/guilds/Skull"},
                           {"visibility", visibility},
                           {"requirements", Dict{{"trophy", 0}}},
                           {"filters", Dict{{"location", "international"}}}};
        return backend.Call(rival, "guilds-create", {{"options", options}}).GetString("id");
    }
    // The search answers through a callback, so the optional tells "no answer yet" from "nothing
    // found". If the wait ends without an answer, the result is an empty list, and a test that
    // needs a hit has to check the size first.
    std::vector<Ptr<GuildSummaryData>> Search(const std::string& text) {
        std::optional<std::vector<Ptr<GuildSummaryData>>> found;
        Guilds().SearchForGuilds(text, 0, "any", "any",
                                 {this, [&](std::vector<Ptr<GuildSummaryData>> guilds) { found = guilds; }},
                                 {});
        RunUntil([&] { return found.has_value(); });
        return found.value_or(std::vector<Ptr<GuildSummaryData>>());
    }

    const std::string rival = "rival";
    std::vector<std::string> raised;
    int completions = 0;
    // Passed as the success callback, so completions says how many commands went through.
    const Action count{this, [this] { ++completions; }};
};

TEST_F(GuildManagerTest, APlayerAloneFindsASeededGuildAndJoinsIt) {
    EXPECT_TRUE(Guilds().IsGuildsUnlocked());
    EXPECT_EQ(Guilds().GetMyGuildID(), "");
    // Without a guild the player's own id is empty too, so an empty id counts as a match; a match
    // alone does not prove membership.
    EXPECT_TRUE(Guilds().IsMyGuild(""));
    const std::vector<Ptr<GuildSummaryData>> found = Search("ember");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->Name, "Ember Wardens");
    EXPECT_GT(found[0]->MemberCount(), 1);

    Guilds().JoinGuild(found[0]->UID, count, {});
    AwaitCommands();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Guilds().isInGuild);
    EXPECT_EQ(Guilds().GetMyGuildName(), "Ember Wardens");
    EXPECT_EQ(Guilds().GetGuildPlayerRank(Player().GetUID()), "member");
    EXPECT_EQ(raised.front(), GuildManager::Event_JoinedOrLeftGuild);
    EXPECT_EQ(TimesLogged("guild_join"), 1);

    EditPlayer([](const Dict&) {});  // A fetch of the document builds the service again, in the guild.
    EXPECT_EQ(Guilds().GetMyGuildID(), found[0]->UID);
}

TEST_F(GuildManagerTest, TheLiveDocumentBringsRanksAndTheRemoval) {
    const std::string guild = RivalsGuild();
    Guilds().JoinGuild(guild, count, {});
    AwaitCommands();
    const std::string me = Player().GetUID();
    // The player is a plain member here and the rival is the leader.
    EXPECT_FALSE(Guilds().CanKickPlayer(rival));

    backend.Call(rival, "guilds-promoteMember", {{"id", me}});
    // The rank arrives with the live document, not with an answer to a command of this client, so
    // the test waits for it.
    RunUntil([&] { return Guilds().GetGuildPlayerRank(me) == "officer"; });
    EXPECT_TRUE(Guilds().IsOfficer());
    EXPECT_TRUE(std::ranges::count(raised, GuildManager::Event_MyGuildDataUpdated) > 0);

    // Drops the events of joining and promotion, so the last two entries can only come from what
    // follows.
    raised.clear();
    backend.Call(rival, "guilds-demoteMember", {{"id", me}});
    backend.Call(rival, "guilds-kickMember", {{"id", me}, {"reason", ""}});
    RunUntil([&] { return !Guilds().isInGuild; });
    // The order matters to listeners: the removal is announced first, then the general change of
    // membership.
    EXPECT_EQ(raised.back(), GuildManager::Event_JoinedOrLeftGuild);
    EXPECT_EQ(raised.at(raised.size() - 2), GuildManager::Event_RemovedFromGuild);
    EXPECT_EQ(Guilds().GetMyGuildSummaryData()->VisibilityType, "open");  // The defaults of a new form.
    EXPECT_EQ(Guilds().GetMyGuildSummaryData()->Members.size(), 0u);
}

TEST_F(GuildManagerTest, RankRulesFollowTheRoster) {
    const std::string me = Player().GetUID();
    Guilds().JoinGuild(RivalsGuild(), count, {});
    AwaitCommands();
    // This is the object the manager itself uses, so updating it in place changes what the rank
    // checks see, without a trip to the backend.
    const Ptr<GuildSummaryData> guild = Guilds().GetMyGuildSummaryData();
    // Sets the player's own rank among four fixed members. The boss becomes coleader when the
    // player leads, so that the roster has one leader.
    const auto roster = [&](const std::string& mine) {
        Dict members{{me, Dict{{"name", "Me"}, {"rank", mine}}},
                     {"co", Dict{{"name", "Co"}, {"rank", "coleader"}}},
                     {"off", Dict{{"name", "Off"}, {"rank", "officer"}}},
                     {"mem", Dict{{"name", "Mem"}, {"rank", "member"}}},
                     {"boss", Dict{{"name", "Boss"}, {"rank", mine == "leader" ? "coleader" : "leader"}}}};
        guild->Update(guild->UID, {{"members", members}});
    };
    // Only plain members can be kicked in these cases: a leader has to demote a coleader first. A
    // coleader may demote an officer but not promote one to their own rank, and an officer may
    // kick members but change no ranks.
    const struct {
        const char* mine;
        const char* target;
        bool kick, demote, promote;
    } cases[] = {
        {"leader", "co", false, true, true},     {"leader", "mem", true, false, true},
        {"coleader", "co", false, false, false}, {"coleader", "off", false, true, false},
        {"coleader", "mem", true, false, true},  {"coleader", "boss", false, false, false},
        {"officer", "mem", true, false, false},  {"officer", "off", false, false, false},
        {"member", "mem", false, false, false},  {"", "mem", true, false, false},
    };
    for (const auto& [mine, target, kick, demote, promote] : cases) {
        roster(mine);
        EXPECT_EQ(Guilds().CanKickPlayer(target), kick) << mine << " kicks " << target;
        EXPECT_EQ(Guilds().CanDemotePlayer(target), demote) << mine << " demotes " << target;
        EXPECT_EQ(Guilds().CanPromotePlayer(target), promote) << mine << " promotes " << target;
        // Holds for every rank in the table, as the check runs once for each case.
        EXPECT_FALSE(Guilds().CanKickPlayer(me));
    }
    roster("");  // An empty rank counts as an officer's.
    EXPECT_TRUE(Guilds().CanInviteGuild("stranger", "elsewhere"));
    // The second argument is the guild the stranger is in now; someone already in the player's own
    // guild needs no invite.
    EXPECT_FALSE(Guilds().CanInviteGuild("stranger", Guilds().GetMyGuildID()));
    // The boss as leader and one coleader make two, so both ranks count.
    EXPECT_EQ(guild->RankLeaderCount(), 2);
}

TEST_F(GuildManagerTest, FoundingSpendsOnceAndARefusedFormSpendsNothing) {
    const int before = Gems();
    int refusals = 0;
    const Action refused{this, [&] { ++refusals; }};
    // The badge is what gets this form refused: it lies outside the guild art that the accepted
    // form below uses. The refusal must come back through the last callback, without a charge or a
    // logged event.
    Guilds().Create("Gem Hoarders", "", 0, "art/icons/Gem", "open", "europe", count, {}, {}, {}, refused);
    AwaitCommands();
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(Gems(), before);
    EXPECT_EQ(TimesLogged("guild_create"), 0);
    EXPECT_FALSE(Guilds().isInGuild);

    // The same name with spaces around it; they are trimmed before the guild is stored.
    Guilds().Create("  Gem Hoarders ", "", 0, "art/guilds/Crown", "open", "europe", count, {}, {}, {},
                    refused);
    AwaitCommands();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Gems(), before - Guilds().GetCreateCost().amount);
    EXPECT_EQ(Guilds().GetMyGuildName(), "Gem Hoarders");
    EXPECT_EQ(Guilds().GetGuildPlayerRank(Player().GetUID()), "leader");
    // Fetching the document replaces the client's balance with the stored one, so equal amounts
    // show that client and backend each took the cost once.
    EditPlayer([](const Dict&) {});
    EXPECT_EQ(Gems(), before - Guilds().GetCreateCost().amount);
}

TEST_F(GuildManagerTest, ARudeNameGoesBackToTheForm) {
    int invalidNames = 0;
    // A name that is refused for its words has its own callback, right after the one for success,
    // so the form can ask for another name.
    Guilds().Create("Bastard Band", "", 0, "art/guilds/Crown", "open", "europe", count,
                    {this, [&] { ++invalidNames; }}, {}, {}, {});
    AwaitCommands();
    EXPECT_EQ(invalidNames, 1);
    EXPECT_EQ(completions, 0);
}

TEST_F(GuildManagerTest, TheNameFieldLetsInOnlyWhatANameMayHold) {
    const GuildNameInputValidator validator;
    // A space is refused at the start and after another space. The name may hold 20 characters:
    // the second to last text has 20 and takes no more, while the one before it has 19 and takes
    // one. An accented letter counts as a letter, and a refusal is reported as 0.
    const struct {
        const char* text;
        int position;
        char32_t typed;
        bool isAllowed;
    } cases[] = {
        {"Night", 5, U' ', true},
        {"Night ", 6, U' ', false},
        {"Night", 0, U' ', false},
        {"Night", 5, U'/', false},
        {"Night", 5, U'\'', true},
        {"Twelve letters here", 19, U's', true},
        {"Twenty letters here!", 20, U's', false},
        {"", 0, U'\u00e9', true},
    };
    for (const auto& [text, position, typed, isAllowed] : cases)
        EXPECT_EQ(validator.Validate(text, position, typed) != 0, isAllowed) << text << " at " << position;
}

}  // namespace
}  // namespace vm
