// The custom match on the backend and the match server: the leader's ticket, and a match that is played as
// the lobby set it.
#include "game/match/TierMapSO.h"
#include "game/social/custom/CustomMatchesSO.h"
#include "game/tournament/TournamentConfigSO.h"
#include "local/backend/Commands.h"
#include "local/backend/Rewards.h"
#include "local/match/CustomMatch.h"
#include "local/match/MatchSimulation.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

using testing::ElementsAre;

// The instance and path of ann's lobby. Seat and the test of a closed lobby write to this node
// directly, so it has to be the one that the fixture's constructor had ann lead.
constexpr const char* kLobbyInstance = "vaultmarch-custommatch-prod";
constexpr const char* kLobby = "matches/ANNXLBBY";

// A team's seats are its people and its bots together: one uid and 2 bots make three seats.
Dict Team(const List& uids, int bots) {
    return {{"uids", uids}, {"bots", bots}};
}

Dict LobbySetup(const Dict& teams) {
    // The caps of 5, 3 and 1 lie below the levels of the strong player in the last test, so that
    // each of them has something to cut.
    return {{"teams", teams},      {"playerLevelMax", 5}, {"weaponLevelMax", 3},
            {"talentLevelMax", 1}, {"leaderUid", "ann"},  {"bonusModifier", "Bonus_Empowered"}};
}

/// The leader ann's ticket, with bob along.
Dict Ticket(const Dict& setup, const List& uids = {"bob"}, const char* map = "EmberForge") {
    // The uids are the people whom the leader brings along. The player who sends the ticket is not
    // among them.
    return {{"map", map},
            {"type", CustomMatch::kType},
            {"uids", uids},
            {"options", Dict{{"customMatch", setup}}}};
}

// Ann leads a lobby with bob in it. Cy has an account but no place there, which lets a test tell a
// player outside the lobby from one who does not exist.
class CustomMatchTest : public OnlineTest {
protected:
    CustomMatchTest() {
        for (const char* uid : {"ann", "bob", "cy"}) backend.Call(uid, "getUserInitData", {});
        LeadLobby("ann", kLobby, LobbyOf({"ann", "bob"}));
    }
    static Dict LobbyOf(const std::vector<std::string>& people) {
        // The first person becomes the leader, so the list must not be empty. A const Dict can
        // still be filled, because it is a handle to shared data.
        const Dict players;
        for (const std::string& uid : people) players.Set(uid, Dict{{"isReady", true}});
        return {{"leaderUid", people.front()}, {"players", players}};
    }
    /// Ann's lobby, with these people, as their clients have changed it since ann made it.
    void Seat(const std::vector<std::string>& people) {
        // Overwrites the whole lobby node, so whoever is not in the list is gone from it.
        backend.Transact([&](Store& db) { db.WriteNode(kLobbyInstance, kLobby, LobbyOf(people)); });
    }
    /// The match that the ticket names, or none when the ticket is refused.
    std::optional<MatchRecord> Enter(const Dict& ticket, const std::string& uid = "ann") {
        if (!backend.Call(uid, "createMatchTicket", ticket).GetBool("success")) return std::nullopt;
        std::optional<MatchRecord> match;
        // The reply tells only of success, so the match id is read from the stored ticket, which
        // is kept under the sender's uid. A ticket without a match id also gives none. The match
        // is fetched as bob would join it, so an accepted setup has to seat him.
        backend.Transact([&](Store& db) {
            const std::string id = db.Find("tickets", uid).value_or(Dict()).GetString("matchId");
            if (!id.empty()) match = Matchmaking::MatchToJoin(db, "bob", {{"matchId", id}});
        });
        return match;
    }
};

TEST_F(CustomMatchTest, TheLeadersTicketNamesAMatchOfTheLobbysTeamsAtOnce) {
    const Dict setup = LobbySetup({{"0", Team({"ann"}, 2)}, {"1", Team({"bob"}, 2)}});
    const std::optional<MatchRecord> match = Enter(Ticket(setup));
    ASSERT_TRUE(match);
    EXPECT_EQ(match->Map->Name(), "EmberForge");
    // The teams of the record hold people only. The bots show up in the seats, 1 + 2 on each side.
    EXPECT_THAT(match->Teams, ElementsAre(ElementsAre("ann"), ElementsAre("bob")));
    EXPECT_THAT(CustomMatch::SeatsOf(*match), ElementsAre(3, 3));
}

TEST_F(CustomMatchTest, ATicketThatIsNotTheLobbysIsRefused) {
    const Dict both = Dict{{"0", Team({"ann"}, 2)}, {"1", Team({"bob"}, 2)}};
    // Every call builds a setup of its own, so changing or removing one of its keys leaves the
    // other cases as they are.
    const Dict notLed = LobbySetup(both);
    notLed.Set("leaderUid", "bob");
    const Dict unknownBonus = LobbySetup(both);
    unknownBonus.Set("bonusModifier", "Bonus_Godlike");
    const Dict noCap = LobbySetup(both);
    noCap.Remove("weaponLevelMax");
    // Ann with 3 bots makes four seats, one more than the three that are accepted above. Cy and
    // zed are both outside the lobby, but only cy has an account, which is why they are separate
    // cases.
    const struct {
        const char* what;
        Dict ticket;
    } cases[] = {
        {"led by another", Ticket(notLed)},
        {"a team of four", Ticket(LobbySetup({{"0", Team({"ann"}, 3)}, {"1", Team({"bob"}, 2)}}))},
        {"a team of nobody", Ticket(LobbySetup({{"0", Team({"ann", "bob"}, 1)}}))},
        {"a player twice", Ticket(LobbySetup({{"0", Team({"ann"}, 1)}, {"1", Team({"bob", "bob"}, 0)}}))},
        {"a player whom the ticket does not bring",
         Ticket(LobbySetup({{"0", Team({"ann", "cy"}, 0)}, {"1", Team({"bob"}, 1)}}))},
        {"the leader left out",
         Ticket(LobbySetup({{"0", Team({"cy"}, 1)}, {"1", Team({"bob"}, 1)}}), {"bob", "cy"})},
        {"a player who is not in the lobby",
         Ticket(LobbySetup({{"0", Team({"ann"}, 1)}, {"1", Team({"cy"}, 1)}}), {"cy"})},
        {"an account that does not exist",
         Ticket(LobbySetup({{"0", Team({"ann"}, 1)}, {"1", Team({"zed"}, 1)}}), {"zed"})},
        {"a modifier that is not offered", Ticket(unknownBonus)},
        {"no weapon level cap", Ticket(noCap)},
        {"an event's map", Ticket(LobbySetup(both), {"bob"}, "AshenTower1")},
    };
    // The name of the case is printed on failure, since the loop gives all cases the same source
    // line.
    for (const auto& [what, ticket] : cases) EXPECT_FALSE(Enter(ticket)) << what;
}

TEST_F(CustomMatchTest, ALeaderWhoseLobbyChangedOrClosedFailsToStartWithoutAnError) {
    // The ticket stays the same throughout while the lobby changes beneath it, as when a leader
    // presses start a moment too late.
    const Dict ticket = Ticket(LobbySetup({{"0", Team({"ann"}, 2)}, {"1", Team({"bob"}, 2)}}));
    const auto expectFailedStart = [&](const char* what) {
        const Dict reply = backend.Call("ann", "createMatchTicket", ticket);
        // The default of true makes a reply without the success field fail here too. A stale lobby
        // has to be answered as an ordinary failed start and not as an error.
        EXPECT_FALSE(reply.GetBool("success", true)) << what;
        EXPECT_FALSE(reply.Contains("error")) << what;
    };
    // Now the lobby has a person whom the ticket gives no seat; below, the ticket seats bob, who
    // has left the lobby.
    Seat({"ann", "bob", "cy"});
    expectFailedStart("cy came just now");
    Seat({"ann"});
    expectFailedStart("bob left just now");
    // Writing an empty value stands for a node that is gone.
    backend.Transact([](Store& db) { db.WriteNode(kLobbyInstance, kLobby, Value()); });
    expectFailedStart("the lobby closed when ann's connection dropped");
}

// Each was found by reading the nodes of every lobby or every party that there was.
TEST_F(CustomMatchTest, ALeadersStartCostsTheSameAmongTenLobbiesAndPartiesOrAThousand) {
    // Ann leads a party as well as her lobby, so both kinds of ticket can be measured with the
    // same sender.
    LeadLobby("ann", "parties/ANNPARTY", LobbyOf({"ann", "bob"}));
    const Dict custom = Ticket(LobbySetup({{"0", Team({"ann"}, 2)}, {"1", Team({"bob"}, 2)}}));
    const Dict party{{"map", "MossyCrypt"}, {"type", "trophy"}, {"uids", List{"bob"}}};
    const auto stepsOf = [&](const Dict& ticket) {
        // Steps are counted instead of time, so the load of the machine does not matter. The
        // success is checked because a refusal could be cheap and would hide a costly start.
        const std::int64_t before = backend.StepsTaken();
        EXPECT_TRUE(backend.Call("ann", "createMatchTicket", ticket).GetBool("success"));
        return backend.StepsTaken() - before;
    };
    const auto othersLead = [&](int first, int last) {
        // The range leaves out its end, so 0 to 10 followed by 10 to 1000 makes every leader once.
        // Bob sits in each of these lobbies and parties, as he does in ann's.
        for (int other = first; other < last; ++other) {
            const std::string uid = fmt::format("leader{}", other);
            LeadLobby(uid, fmt::format("parties/P{:07}", other), LobbyOf({uid, "bob"}));
            LeadLobby(uid, fmt::format("matches/M{:07}", other), LobbyOf({uid, "bob"}));
        }
    };
    othersLead(0, 10);
    // The first of each makes the ticket that the later ones replace.
    for (const Dict& ticket : {custom, party}) stepsOf(ticket);
    const std::int64_t customAmongFew = stepsOf(custom), partyAmongFew = stepsOf(party);
    othersLead(10, 1000);
    // A tenth is allowed on top, so 200 steps may become 220. The others have grown a hundredfold
    // by now, which a search through all of them would far exceed.
    EXPECT_LE(stepsOf(custom), customAmongFew + customAmongFew / 10);
    EXPECT_LE(stepsOf(party), partyAmongFew + partyAmongFew / 10);
}

TEST_F(CustomMatchTest, TheMatchHasTheLobbysSeatsCapsLeaderAndModifiers) {
    // The teams differ in size, 2 seats against 3, so that swapped teams would be noticed.
    const Dict setup = LobbySetup({{"0", Team({"ann"}, 1)}, {"1", Team({"bob"}, 2)}});
    const std::optional<MatchRecord> record = Enter(Ticket(setup));
    ASSERT_TRUE(record);

    // Every level is above its cap: 30 over 5, 9 over 3 and 4 over 1. Cap lowers them in place.
    Entrant strong{.Uid = "ann", .Level = 30, .WeaponLevel = 9, .Talents = {{{}, 4}}};
    CustomMatch::Cap(strong, *record);
    EXPECT_EQ(strong.Level, 5);
    EXPECT_EQ(strong.WeaponLevel, 3);
    EXPECT_EQ(strong.Talents[0].Level, 1);

    const CustomPlay play = CustomMatch::PlayOf(*record);
    EXPECT_EQ(play.LeaderUid, "ann");
    const auto empowered = ContentRoot().customMatches->GetBonusModifierSOByName("Bonus_Empowered");
    EXPECT_EQ(play.PlayerEffects, empowered->playerEffects);

    // Only ann and bob are passed as entrants. The seats given to the simulation make it add the
    // bots, which brings the teams to 2 and 3 heroes.
    std::vector<Entrant> people;
    for (const int team : {0, 1}) {
        for (const std::string& uid : record->Teams[team]) {
            people.push_back({.Uid = uid, .Team = team, .Weapon = ContentRoot().weapons.front()});
        }
    }
    MatchSimulation match(record->Map, people, 1, {}, CustomMatch::SeatsOf(*record));
    // The settings are handed over before the first tick, so the greeting and the start of play
    // already have them.
    match.PlayAsCustomMatch(play);
    const Battle& battle = match.GetBattle();
    EXPECT_EQ(std::ranges::count(battle.Heroes, 0, &Hero::Team), 2);
    EXPECT_EQ(std::ranges::count(battle.Heroes, 1, &Hero::Team), 3);

    const std::vector<MatchMessage> greeting = match.Greet(*match.FindHero("bob"));
    const auto cms = std::ranges::find(greeting, std::string("cms"), &MatchMessage::Type);
    ASSERT_NE(cms, greeting.end());
    EXPECT_EQ(cms->Payload["leaderUid"], Value("ann"));

    // The limit ends the loop if the match never starts, and the assertion after it then reports
    // that.
    for (int tick = 0; tick < 400 && match.State() != MatchState::Playing; ++tick) match.Tick(false);
    ASSERT_EQ(match.State(), MatchState::Playing);
    const auto holds = [&](const Hero& hero) {
        return std::ranges::any_of(hero.Statuses, [&](const HeldStatus& held) {
            return held.Config == empowered->playerEffects.front();
        });
    };
    EXPECT_TRUE(std::ranges::all_of(battle.Heroes, holds)) << "The bonus is on every hero";
    // Ends the match at once, without another tick.
    match.Conclude();
    EXPECT_EQ(match.State(), MatchState::Finish);
}

}  // namespace
}  // namespace vm
