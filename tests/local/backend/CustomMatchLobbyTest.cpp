// The backend's rules for custom-match lobbies, through real connections: the leader writes anything, the
// others only join, leave and change their own record, and a code that is no lobby code is no path.
#include "game/social/LobbyCode.h"
#include "game/social/custom/CustomMatchRules.h"
#include "online/NetworkTest.h"

namespace vm {
namespace {

// Eight letters and digits, the form that the last test pins down, so no other test fails over its
// code.
constexpr const char* kCode = "ABCD2345";
const std::string kNode = std::string("matches/") + kCode;

// Sets only the name and the team; the other fields keep the defaults of CustomMatchPlayerState.
Dict Person(const std::string& name, int team) {
    CustomMatchPlayerState person;
    person.name = name;
    person.team = team;
    return person.ToDictionary();
}

/// A new lobby of its leader and five bots, as the leader's client makes it.
Dict NewLobby(const std::string& leader) {
    CustomMatchState lobby;
    lobby.leaderUid = leader;
    lobby.version = "1.";
    lobby.players.emplace(leader, CustomMatchPlayerState::FromDictionary(Person("Lead", 0), leader));
    lobby.playerOrder = {leader};
    lobby.size = 1;
    // Seats 0 and 1 go to team 0 beside the leader and seats 2 to 4 to team 1, so both teams start
    // full with three. The team cases below count on this.
    for (int seat = 0; seat < 5; ++seat) {
        lobby.slots.push_back(
            CustomMatchPlayerState::Seat(std::to_string(seat), true, false, seat < 2 ? 0 : 1));
    }
    return lobby.ToDictionary();
}

// Speaks to the backend as a client does: each helper sends one request over a peer's line, and
// the writing ones hand back the error text. The suite is parameterised, so each test runs once
// for each form of network.
class Lobbies : public NetworkTest {
protected:
    /// Empty when the write was allowed, else the refusal.
    std::string Write(const Peer& peer, const Dict& valuesByPath) {
        const Dict request{
            {"op", "tree.write"}, {"instance", "vaultmarch-custommatch-prod"}, {"values", valuesByPath}};
        return Ask(peer.Line, request).GetString("error");
    }
    // Needs no membership: any signed-in peer may read, which the tests use to check the stored
    // lobby from another side.
    Value Read(const Peer& peer, const std::string& path = kNode) {
        return Ask(
            peer.Line,
            {{"op", "tree.get"}, {"instance", "vaultmarch-custommatch-prod"}, {"path", path}})["result"];
    }
    /// Runs a transaction's edit on the stored node, as the client's transactions do.
    std::string Transact(const Peer& peer, const Callback<void(Value&)>& edit) {
        // The edit works on a clone because containers share their contents when copied. Without
        // it the edit would change the expected value too, and the swap would no longer describe
        // the node that was read.
        const Value before = Read(peer);
        Value after = before.Clone();
        edit(after);
        // Sends the node as it was read together with the node as it should become, so the backend
        // can judge the change as a whole. There is one attempt and no retry, so a refusal reaches
        // the test directly.
        const Dict swap{{"op", "tree.swap"},
                        {"instance", "vaultmarch-custommatch-prod"},
                        {"path", kNode},
                        {"expect", before},
                        {"value", after.HasValue() ? after : Value(nullptr)}};
        return Ask(peer.Line, swap).GetString("error");
    }
    // Asks for team 0 each time; CustomMatchRules::Join may still seat the player in team 1. The
    // version is the one that NewLobby stores.
    std::string Join(const Peer& peer, const std::string& name) {
        return Transact(peer, Unowned([&](Value& node) {
                            CustomMatchRules::Join(node, peer.Uid, Person(name, 0), "1.");
                        }));
    }
    // The uid is given apart from the peer, so that a test can also try to take somebody else out.
    std::string Leave(const Peer& peer, const std::string& uid) {
        return Transact(peer, Unowned([&](Value& node) { CustomMatchRules::RemoveMember(node, uid); }));
    }
};

TEST_P(Lobbies, OnlyTheLeaderWritesSettingsSeatsAndTheMatch) {
    const Peer leader = SignInPeer();
    const Peer member = SignInPeer();
    const Peer outsider = SignInPeer();
    // Tried before the lobby exists, so the refusal concerns making one in another's name and not
    // overwriting one.
    EXPECT_NE(Write(outsider, {{kNode, NewLobby(leader.Uid)}}), "") << "A lobby is made by its own leader";
    ASSERT_EQ(Write(leader, {{kNode, NewLobby(leader.Uid)}}), "");
    ASSERT_EQ(Join(member, "Mem"), "");
    const std::string own = kNode + "/players/" + member.Uid;

    struct Case {
        const char* what;
        const Peer* by;
        std::string path;
        Value value;
        bool allowed;
    };
    // The rows run in order on one lobby, and an allowed write stays for the rows after it. A team
    // holds three: moving the member beside three red bots would make four and is refused; with
    // one red bot taken out the same move makes three and passes; putting that bot back would make
    // four again.
    const Case cases[] = {
        {"the tier", &member, kNode + "/tierNum", 9, false},
        {"a modifier", &member, kNode + "/bonusModifier", "Bonus_Empowered", false},
        {"the match's host", &member, kNode + "/matchHost", "elsewhere", false},
        {"the match's state", &member, kNode + "/state", 2, false},
        {"a seat", &member, kNode + "/slots/0/isBot", false, false},
        {"the leader's ready mark", &member, kNode + "/players/" + leader.Uid + "/isReady", true, false},
        {"the kicked list", &member, kNode + "/kickedPlayers", List{leader.Uid}, false},
        {"their own team", &member, own + "/team", 1, false},
        {"their own ready mark", &member, own + "/isReady", true, true},
        {"their own removal mark", &member, own + "/isMarkedForRemoveAt", 12.5, true},
        {"a record of their own, unseated", &outsider, kNode + "/players/" + outsider.Uid + "/isReady", false,
         false},
        {"the whole lobby", &member, kNode, nullptr, false},
        {"another leader, as leader", &leader, kNode + "/leaderUid", member.Uid, false},
        {"a text for the whole lobby, as leader", &leader, kNode, "gone", false},
        {"the tier, as leader", &leader, kNode + "/tierNum", 5, true},
        {"another into a team of four, as leader", &leader, own + "/team", 1, false},
        {"a red bot out, as leader", &leader, kNode + "/slots/3/isBot", false, true},
        {"another's team, as leader", &leader, own + "/team", 1, true},
        {"a bot into a team of four, as leader", &leader, kNode + "/slots/3/isBot", true, false},
        {"a seat, as leader", &leader, kNode + "/slots/0/isEmpty", true, true},
        {"a seat for someone who did not join, as leader", &leader, kNode + "/players/" + outsider.Uid,
         Dict{{"team", 1}, {"isReady", true}}, false},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(Write(*test.by, {{test.path, test.value}}).empty(), test.allowed) << test.what;
    }
    // The member's refused 9 must have left no trace, and the leader's 5 must have been stored.
    EXPECT_EQ(Read(outsider).AsDict().GetInt("tierNum"), 5) << "Anyone with the code reads the lobby";
}

TEST_P(Lobbies, OthersJoinAndLeaveByTheirTransactionsAlone) {
    const Peer leader = SignInPeer();
    const Peer member = SignInPeer();
    const Peer other = SignInPeer();
    ASSERT_EQ(Write(leader, {{kNode, NewLobby(leader.Uid)}}), "");
    ASSERT_EQ(Join(member, "Mem"), "");
    // The edit itself would work on the copy; it is the backend that compares the sender with the
    // record taken out.
    EXPECT_NE(Leave(member, leader.Uid), "") << "Nobody else takes the leader out";
    ASSERT_EQ(Join(other, "Oth"), "");
    EXPECT_NE(Leave(member, other.Uid), "") << "A member takes only themselves out";

    // A member joined again keeps the seat, the team and the place that they had.
    const Dict before = Read(member).AsDict();
    ASSERT_EQ(Join(member, "Mem"), "");
    // Compares the whole lobby, so a second seat taken or a second entry in the order would show
    // as well.
    EXPECT_EQ(Read(member).AsDict(), before);

    // The leader's changes to the member and the seats stay the leader's.
    ASSERT_EQ(Write(leader, {{kNode + "/players/" + member.Uid + "/team", 1},
                             {kNode + "/slots/1/isBot", false},
                             {kNode + "/slots/1/isEmpty", true}}),
              "");
    ASSERT_EQ(Write(member, {{kNode + "/players/" + member.Uid + "/isMarkedForRemoveAt", 99.5}}), "");
    ASSERT_EQ(Leave(member, member.Uid), "");
    const Dict after = Read(leader).AsDict();
    EXPECT_EQ(after.GetDict("players").Count(), 2);
    // Five seats, less one for each of the two joins, plus the one given back on leaving: 5 - 2 +
    // 1 = 4.
    EXPECT_EQ(after.GetList("slots").Count(), 4);
    EXPECT_EQ(after.GetList("playerOrder"), (List{leader.Uid, other.Uid}));
    EXPECT_EQ(after.GetInt("size"), 2);

    // The leader's own removal comes last, since it deletes the node that the refused one needs.
    EXPECT_NE(Write(other, {{kNode, nullptr}}), "") << "Only the leader disbands";
    EXPECT_EQ(Write(leader, {{kNode, nullptr}}), "");
}

TEST_P(Lobbies, AJoinerWhoseFirstSeatIsEmptyInAFullTeamGoesToTheOther) {
    const Peer leader = SignInPeer();
    const Peer member = SignInPeer();
    const Dict lobby = NewLobby(leader.Uid);
    // Three in blue with the leader, and the first seat, blue, emptied.
    lobby.GetList("slots").Set(0, CustomMatchPlayerState::Seat("0", false, true, 0).ToDictionary());
    lobby.GetList("slots").Set(2, CustomMatchPlayerState::Seat("2", true, false, 0).ToDictionary());
    ASSERT_EQ(Write(leader, {{kNode, lobby}}), "");
    ASSERT_EQ(Join(member, "Mem"), "");
    // Blue already has the leader and the bots of seats 1 and 2. The empty first seat would make
    // the joiner a fourth there, so they go to red, which has two bots and becomes three.
    EXPECT_EQ(Read(member)["players"][member.Uid]["team"], 1);

    const Value stored = Read(member);
    EXPECT_TRUE(CustomMatchRules::KeepsTeamLimit(CustomMatchState::FromDictionary(stored.AsDict())));
    // A join written by hand into the full team is refused.
    ASSERT_EQ(Leave(member, member.Uid), "");
    // Puts the lobby back as it was before the join, so the next attempt starts from the same full
    // blue team.
    ASSERT_EQ(Write(leader, {{kNode, lobby}}), "");
    // Runs the proper join and then changes only the team, so the rest of the node is as the
    // backend expects and the four in blue are the one reason for refusal.
    EXPECT_NE(Transact(member, Unowned([&](Value& node) {
                           CustomMatchRules::Join(node, member.Uid, Person("Mem", 0), "1.");
                           node.AsDict().GetDict("players").GetDict(member.Uid).Set("team", 0);
                       })),
              "");
}

TEST_P(Lobbies, AMemberWhoseConnectionEndsIsMarkedAndLeavesNoStrayRecord) {
    const Peer leader = SignInPeer();
    const Peer member = SignInPeer();
    const Peer gone = SignInPeer();
    ASSERT_EQ(Write(leader, {{kNode, NewLobby(leader.Uid)}}), "");
    for (const Peer* joiner : {&member, &gone}) ASSERT_EQ(Join(*joiner, "Someone"), "");
    // Both peers leave the same kind of writes with the backend, to be carried out when their
    // connection ends.
    for (const Peer* joiner : {&member, &gone}) {
        const std::string own = kNode + "/players/" + joiner->Uid;
        const Dict marks{{own + "/isReady", false}, {own + "/isMarkedForRemoveAt", 42.5}};
        const Dict request{
            {"op", "tree.onDisconnect"}, {"instance", "vaultmarch-custommatch-prod"}, {"values", marks}};
        ASSERT_EQ(Ask(joiner->Line, request).GetString("error"), "");
    }
    // The member leaves first, so the write that was left for its end would only make a stray record.
    ASSERT_EQ(Leave(member, member.Uid), "");
    // In WebSocket terms 1000 is a normal close and 1006 a connection lost without one.
    member.Line->Close(1000);
    gone.Line->Close(1006);
    // The writes left behind run after the close, so the backend gets time to finish them before
    // the lobby is read.
    Settle();
    RunSeconds(1);

    const Dict players = Read(leader).AsDict().GetDict("players");
    EXPECT_FALSE(players.Contains(member.Uid));
    // This mark shows that such writes are carried out at all; without it, the check above would
    // also pass if they never ran.
    EXPECT_EQ(players.GetDict(gone.Uid).GetDouble("isMarkedForRemoveAt"), 42.5);
}

TEST_P(Lobbies, ACodeIsEightAsciiLettersOrDigits) {
    const Peer leader = SignInPeer();
    // Seven characters, nine, eight with a dash, and seven letters and digits that take eight
    // bytes in UTF-8 because of the accented one. The last would pass a check that only counted
    // bytes.
    for (const char* code : {"ABCD234", "ABCD23456", "ABCD-234", "ABCDÉ23"}) {
        EXPECT_NE(Write(leader, {{std::string("matches/") + code, NewLobby(leader.Uid)}}), "") << code;
    }
    EXPECT_EQ(Write(leader, {{"matches/abcd2345", NewLobby(leader.Uid)}}), "");
    // The generator and the rule must agree, or a client could make a code that the backend
    // refuses.
    EXPECT_TRUE(CustomMatchRules::IsLobbyCode(NewLobbyCode("ann")));
}

// The name generator puts the form into each test's name, where the default would be a bare index.
INSTANTIATE_TEST_SUITE_P(Both, Lobbies, testing::Values(NetworkForm::InProcess, NetworkForm::Sockets),
                         [](const auto& form) {
                             return form.param == NetworkForm::InProcess ? "InProcess" : "Sockets";
                         });

}  // namespace
}  // namespace vm
