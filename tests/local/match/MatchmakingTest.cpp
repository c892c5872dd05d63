/*
 * Queues players through backend calls, lets the test's clock run and reads from their tickets
 * which match they were put in. Queue writes a ticket, MatchIdOf looks for the match on it, and
 * Join asks Matchmaking whether a player may enter that match. Refused tickets come back as a
 * false "success", while refused joins and document writes throw a Refusal.
 */
#include "local/backend/Commands.h"
#include "local/backend/PlayerAccess.h"
#include "local/match/Matchmaking.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

using testing::ElementsAre;

class MatchmakingTest : public OnlineTest {
protected:
    static Dict TicketFor(const char* map, const char* type = "trophy", const List& uids = {}) {
        return {{"map", map}, {"type", type}, {"uids", uids}};
    }
    bool Queue(const std::string& uid, const Dict& request = TicketFor("MossyCrypt")) {
        // Makes sure that the player exists before it asks for a ticket.
        backend.Call(uid, "getUserInitData", {});
        return backend.Call(uid, "createMatchTicket", request).GetBool("success");
    }
    std::string MatchIdOf(const std::string& uid) {
        // Stays empty both for a player without a ticket and for one whose ticket has no match
        // yet.
        std::string id;
        backend.Transact(
            [&](Store& db) { id = db.Find("tickets", uid).value_or(Dict()).GetString("matchId"); });
        return id;
    }
    void LeadParty(const std::string& leader, const std::string& member) {
        LeadLobby(leader, "parties/PARTYABC",
                  Dict{{"leaderUid", leader},
                       {"players", Dict{{leader, Dict{{"ready", true}}}, {member, Dict{{"ready", true}}}}}});
    }
    // Asks for the record alone and opens no room, so a match looked up here still counts as one
    // that nobody came to.
    MatchRecord Join(const std::string& uid, const std::string& matchId) {
        MatchRecord match;
        backend.Transact(
            [&](Store& db) { match = Matchmaking::MatchToJoin(db, uid, {{"matchId", matchId}}); });
        return match;
    }
};

TEST_F(MatchmakingTest, ThoseWhoWaitForOneMapPlayTogetherOnceTheFirstHasWaitedEnough) {
    Queue("ann");
    RunSeconds(2);
    // Cy does not queue, so the step that Queue would take has to be done here.
    backend.Call("cy", "getUserInitData", {});
    LeadParty("bob", "cy");
    Queue("bob", TicketFor("MossyCrypt", "trophy", {"cy"}));
    Queue("dee", TicketFor("FrozenHalls"));
    // Ann has now waited 3.5 seconds and is still alone. One second later she has a match, though
    // Bob has waited only 2.5: the first one's wait decides.
    RunSeconds(1.5);
    EXPECT_EQ(MatchIdOf("ann"), "");
    RunSeconds(1);

    const std::string id = MatchIdOf("ann");
    EXPECT_EQ(MatchIdOf("bob"), id);
    // Dee has waited as long as Bob, but for another map.
    EXPECT_EQ(MatchIdOf("dee"), "");
    // A party stays together on one team, and its member may join though only the leader queued.
    EXPECT_THAT(Join("cy", id).Teams, ElementsAre(ElementsAre("ann"), ElementsAre("bob", "cy")));
    EXPECT_THROW(Join("dee", id), Refusal);

    // Long enough for a match without players to be dropped, which also clears it from the ticket.
    RunSeconds(75);
    EXPECT_THROW(Join("ann", id), Refusal) << "Nobody came";
    EXPECT_EQ(MatchIdOf("ann"), "");
}

TEST_F(MatchmakingTest, FullSoloAndForcedMatchesStartAtOnce) {
    // Six fill both teams, and the clock does not run in between, so the match must start with the
    // sixth ticket. The seventh is left waiting until it is forced.
    for (const char* uid : {"a", "b", "c", "d", "e", "f", "late"}) Queue(uid);
    EXPECT_EQ(Join("f", MatchIdOf("a")).Teams[1].size(), 3u);
    EXPECT_EQ(MatchIdOf("late"), "");
    EXPECT_TRUE(backend.Call("late", "forceMatchTicket", {}).GetBool("success"));
    EXPECT_NE(MatchIdOf("late"), "");

    for (const char* uid : {"x", "y"}) Queue(uid, TicketFor("Tutorial_Map1", "solo"));
    // Two solo players on one map do not meet: each has a match alone, with an empty second team.
    EXPECT_THAT(Join("y", MatchIdOf("y")).Teams, ElementsAre(ElementsAre("y"), ElementsAre()));
}

TEST_F(MatchmakingTest, ATicketThatCannotBePlayedIsRefused) {
    backend.Settings.AllowsDevelopmentCommands = false;
    // Shows that a plain ticket passes under these settings, so the refusals below are due to the
    // requests.
    EXPECT_TRUE(Queue("bob"));
    LeadParty("bob", "ann");
    for (const Dict& request :
         {TicketFor("Nowhere"), TicketFor("EmberForge"), TicketFor("MossyCrypt", "solo"),
          TicketFor("MossyCrypt", "trophy", {"nobody"}), TicketFor("MossyCrypt", "trophy", {"ann"}),
          // Bob leads a party of his own, and is no member of any that ann leads.
          TicketFor("MossyCrypt", "trophy", {"bob"}), TicketFor("Tutorial_Map1", "solo", {"bob"})}) {
        EXPECT_FALSE(Queue("ann", request)) << Value(request).ToString();
    }
    EXPECT_FALSE(backend.Call("ann", "forceMatchTicket", {}).GetBool("success"));

    backend.Transact([](Store& db) {
        const PlayerAccess ann(db, "ann");
        // A player may neither read nor write the ticket of another.
        EXPECT_THROW(ann.ReadDocument("tickets", "bob"), Refusal);
        EXPECT_THROW(ann.SetDocument("tickets", "bob", {}), Refusal);
        const Dict ticket = TicketFor("MossyCrypt");
        ticket.SetAll({{"ct", ServerTimestamp()}, {"force", false}});
        EXPECT_NO_THROW(ann.SetDocument("tickets", "ann", ticket));
        // Ann may create her own ticket but not put a match on it, which would let her choose whom
        // she plays.
        EXPECT_THROW(ann.UpdateDocument("tickets", "ann", {{"matchId", "M1"}}), Refusal);
        EXPECT_THROW(Matchmaking::MatchToJoin(db, "ann", {{"map", "MossyCrypt"}}), Refusal);
    });
}

}  // namespace
}  // namespace vm
