/*
 * Drives friend requests, invite codes, removals, presence cards and suggestions through the local
 * backend with several players at once. A request is a stored document between two players:
 * accepting it removes it and puts each on the other's list, while rejecting it keeps it with a ut
 * time that holds the sender off for a week. Commands run as a named player, and store
 * transactions then read the outcome or set up states such as past times. Expected obstacles like
 * a full list come back as a key in an accepted reply, not as an error.
 */
#include "local/backend/AccessRules.h"
#include "local/backend/Commands.h"
#include "local/backend/Friends.h"
#include "local/backend/Guilds.h"
#include "local/backend/PlayerAccess.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

/// Four players who have each started the game once, so that each has a presence card.
class FriendCommandsTest : public OnlineTest {
protected:
    FriendCommandsTest() {
        for (const std::string& uid : {ana, bo, cy, dee}) backend.Call(uid, "getUserInitData", {});
    }

    // Only an error key fails here. Replies such as gone, listFull or invalidCode pass, so a
    // caller that cares must look at the returned reply.
    Dict Accepted(const std::string& uid, const std::string& command, const Dict& request = {}) {
        const Dict reply = backend.Call(uid, command, request);
        EXPECT_FALSE(reply.Contains("error")) << command << ": " << reply.GetString("error");
        return reply;
    }
    std::vector<std::string> FriendsOf(const std::string& uid) {
        std::vector<std::string> friends;
        backend.Transact([&](Store& db) { friends = Friends::FriendsOf(db, uid); });
        return friends;
    }
    /// The requests that a player sent, by target.
    std::map<std::string, Dict> SentBy(const std::string& uid) {
        std::map<std::string, Dict> sent;
        backend.Transact([&](Store& db) {
            for (const DocumentSnapshot& request :
                 db.Query(DocumentQuery::WhereEqual(Friends::kRequests, "rp", uid))) {
                // The document id is added under id to a clone of the data, so that callers can
                // answer the request while the stored one stays as it was.
                sent[request.Data.GetString("tp")] = request.Data.Clone();
                sent[request.Data.GetString("tp")].Set("id", request.Id);
            }
        });
        return sent;
    }
    // The map's at throws when no request to that player is stored, so a command that was accepted
    // but saved nothing ends the test here.
    std::string Request(const std::string& from, const std::string& to) {
        Accepted(from, "friendRequestGenerate", {{"targetId", to}});
        return SentBy(from).at(to).GetString("id");
    }
    void Befriend(const std::string& uid, const std::string& other) {
        Accepted(other, "friendRequestAccept", {{"requestId", Request(uid, other)}});
    }
    void Edit(const std::function<void(Store&)>& work) { backend.Transact(work); }

    const std::string ana = "ana", bo = "bo", cy = "cy", dee = "dee";
};

TEST_F(FriendCommandsTest, AnAcceptedRequestBefriendsBothAndGoes) {
    Edit([&](Store& db) { db.Player(ana).SetAll({{"nickname", "Ana"}, {"trophies", 320}, {"level", 4}}); });
    Accepted(ana, "friendRequestGenerate", {{"targetId", bo}});
    Accepted(ana, "friendRequestGenerate", {{"targetId", bo}});
    ASSERT_EQ(SentBy(ana).size(), 1u);
    const Dict request = SentBy(ana).at(bo);
    // The request carries its sender's nickname, trophies and level, and has no ut until it is
    // rejected.
    EXPECT_EQ(request["rn"], Value("Ana"));
    EXPECT_EQ(request["rt"], Value(320));
    EXPECT_EQ(request["rl"], Value(4));
    EXPECT_EQ(request["rg"], Value(""));
    EXPECT_TRUE(request["ct"].IsTimestamp());
    EXPECT_FALSE(request.Contains("ut"));

    // Only the one it was sent to may answer it.
    EXPECT_TRUE(backend.Call(cy, "friendRequestAccept", {{"requestId", request["id"]}}).Contains("error"));
    EXPECT_TRUE(backend.Call(ana, "friendRequestAccept", {{"requestId", request["id"]}}).Contains("error"));
    Accepted(bo, "friendRequestAccept", {{"requestId", request["id"]}});
    EXPECT_THAT(FriendsOf(ana), ElementsAre(bo));
    EXPECT_THAT(FriendsOf(bo), ElementsAre(ana));
    EXPECT_THAT(SentBy(ana), IsEmpty());
    // A screen that still showed it answers a request that has gone with the friendship.
    for (const char* answer : {"friendRequestAccept", "friendRequestReject"})
        EXPECT_EQ(Accepted(bo, answer, {{"requestId", request["id"]}}), Dict({{"gone", true}})) << answer;
    // Friends need no request.
    Accepted(bo, "friendRequestGenerate", {{"targetId", ana}});
    EXPECT_THAT(SentBy(bo), IsEmpty());
}

TEST_F(FriendCommandsTest, ARejectionIsKeptAndBlocksTheSenderForAWeek) {
    const std::string first = Request(cy, ana);
    Accepted(ana, "friendRequestReject", {{"requestId", first}});
    const Value rejectedAt = SentBy(cy).at(ana)["ut"];
    EXPECT_TRUE(rejectedAt.IsTimestamp());
    // A second tap, before the list is drawn again, answers it once more: it has gone, and nothing changes.
    for (const char* answer : {"friendRequestReject", "friendRequestAccept"})
        EXPECT_EQ(Accepted(ana, answer, {{"requestId", first}}), Dict({{"gone", true}})) << answer;
    EXPECT_EQ(SentBy(cy).at(ana)["ut"], rejectedAt);

    // A week is 168 hours: at 167 the sender is still held off, at 169 the request opens again.
    // The order matters, since the second case needs the rejection that the first left in place.
    const std::pair<double, bool> cases[] = {{167, false}, {169, true}};
    for (const auto& [hoursAgo, asksAgain] : cases) {
        const std::string id = SentBy(cy).at(ana).GetString("id");
        Edit([&](Store& db) {
            db.Find(Friends::kRequests, id)->Set("ut", db.Now.AddSeconds(-3600 * hoursAgo));
        });
        Accepted(cy, "friendRequestGenerate", {{"targetId", ana}});
        EXPECT_EQ(SentBy(cy).at(ana).Contains("ut"), !asksAgain) << hoursAgo;
    }
    EXPECT_THAT(FriendsOf(ana), IsEmpty());
}

TEST_F(FriendCommandsTest, TheCapsAnswerWithTheirKeysAndChangeNothing) {
    backend.Settings.Switches = Dict{{"maxFriends", 1}, {"friendRequestsIncomingMax", 1}};
    // Cy has one request waiting, which is as many as may wait.
    Request(dee, cy);
    EXPECT_EQ(Accepted(bo, "friendRequestGenerate", {{"targetId", cy}}), Dict({{"incomingMax", true}}));
    EXPECT_THAT(SentBy(bo), IsEmpty());

    // Cy is still at the incoming cap when Ana asks below, so the answer shows that the asker's
    // own full list is what gets reported.
    Befriend(ana, bo);
    // Ana's list is full: she may not ask, and nobody may befriend her.
    EXPECT_EQ(Accepted(ana, "friendRequestGenerate", {{"targetId", cy}}), Dict({{"listFull", true}}));
    // A full list does not stop requests from coming in; it is the acceptance that is turned away.
    const std::string toAna = Request(dee, ana);
    EXPECT_EQ(Accepted(ana, "friendRequestAccept", {{"requestId", toAna}}), Dict({{"listFull", true}}));
    EXPECT_THAT(FriendsOf(ana), ElementsAre(bo));
    EXPECT_TRUE(backend.Call(dee, "friendRequestGenerate", {{"targetId", dee}}).Contains("error"));
    // A bot is asked in vain.
    Accepted(bo, "friendRequestGenerate", {{"targetId", "bot-1"}});
    EXPECT_THAT(SentBy(bo), IsEmpty());
}

TEST_F(FriendCommandsTest, AnInviteCodeBefriendsWhoeverUsesItOnce) {
    const std::string code = Accepted(ana, "getFriendInvite").GetString("code");
    EXPECT_EQ(Accepted(ana, "getFriendInvite").GetString("code"), code);
    EXPECT_NE(Accepted(bo, "getFriendInvite").GetString("code"), code);
    // An open request between the two, to show that using the code clears it as well as
    // befriending them.
    Request(ana, cy);

    EXPECT_TRUE(Accepted(cy, "acceptFriendInvite", {{"code", code}}).IsEmpty());
    EXPECT_EQ(Accepted(cy, "acceptFriendInvite", {{"code", code}}), Dict({{"alreadyFriends", true}}));
    EXPECT_THAT(FriendsOf(ana), ElementsAre(cy));
    EXPECT_THAT(FriendsOf(cy), ElementsAre(ana));
    EXPECT_THAT(SentBy(ana), IsEmpty());
    for (const std::string& wrong : {std::string("nonsense"), std::string()}) {
        EXPECT_EQ(Accepted(bo, "acceptFriendInvite", {{"code", wrong}}), Dict({{"invalidCode", true}}));
    }
    // A player's own code counts as invalid for that player.
    EXPECT_EQ(Accepted(ana, "acceptFriendInvite", {{"code", code}}), Dict({{"invalidCode", true}}));
}

TEST_F(FriendCommandsTest, RemovingAFriendTakesBothOffEachOthersLists) {
    Befriend(ana, bo);
    Befriend(ana, cy);
    Accepted(bo, "removeFriend", {{"friend", ana}});
    EXPECT_THAT(FriendsOf(ana), ElementsAre(cy));
    EXPECT_THAT(FriendsOf(bo), IsEmpty());
    // Removing someone who is no longer a friend is accepted and leaves the other friendships
    // alone.
    Accepted(bo, "removeFriend", {{"friend", ana}});
    EXPECT_THAT(FriendsOf(cy), ElementsAre(ana));
}

TEST_F(FriendCommandsTest, OnlyItsTwoPlayersReadARequestAndNoClientWritesOne) {
    const std::string request = Request(ana, bo);
    Edit([&](Store& db) {
        for (const auto& [uid, mayRead] : {std::pair(ana, true), std::pair(bo, true), std::pair(cy, false)}) {
            // PlayerAccess applies the rights of one client, in contrast to the store itself,
            // which these tests read and write directly.
            const PlayerAccess access(db, uid);
            if (mayRead) {
                EXPECT_TRUE(access.ReadDocument(Friends::kRequests, request).IsDict()) << uid;
            } else {
                EXPECT_THROW(access.ReadDocument(Friends::kRequests, request), Refusal) << uid;
            }
            // Reading a forbidden document throws, but a query just leaves it out, so Cy gets a
            // count of 0.
            EXPECT_EQ(access.Query(DocumentQuery::WhereEqual(Friends::kRequests, "tp", bo)).Count(),
                      mayRead ? 1 : 0)
                << uid;
        }
        // Bo is the target and may read the request, yet cannot reject it by writing ut directly,
        // nor write a presence card, even Bo's own.
        EXPECT_THROW(PlayerAccess(db, bo).UpdateDocument(Friends::kRequests, request, {{"ut", db.Now}}),
                     Refusal);
        EXPECT_THROW(PlayerAccess(db, bo).SetDocument(Guilds::kPresence, bo, Dict{{"f", List{ana}}}),
                     Refusal);
    });
}

TEST_F(FriendCommandsTest, ACardIsOnlineWhileADeviceHoldsTheAccount) {
    const auto isOnline = [&] {
        bool online = false;
        Edit([&](Store& db) { online = db.Find(Guilds::kPresence, ana)->GetBool("s"); });
        return online;
    };
    // Writing the status node also updates the presence card: a device name turns it online, an
    // emptied status turns it offline.
    for (const auto& [status, online] : {std::pair("device-1", true), std::pair("", false)}) {
        Edit([&](Store& db) {
            PlayerAccess(db, ana).WriteNodes("vaultmarch-prod", {{"users/ana/status", status}});
        });
        EXPECT_EQ(isOnline(), online) << status;
    }
}

TEST_F(FriendCommandsTest, SuggestionsAreRecentStrangersOfAboutTheSameTrophies) {
    Edit([&](Store& db) {
        db.Player(ana).SetAll({{"trophies", 500}, {"recentUids", List{dee}}});
        // Bo at 900 against Ana's 500 still counts as near. Cy at 450 and Eve at 500 are nearer,
        // so other reasons must keep them out.
        db.Player(bo).Set("trophies", 900);
        db.Player(cy).Set("trophies", 450);
        db.Player("eve").SetAll({{"nickname", "Eve"}, {"trophies", 500}});
    });
    backend.Call("eve", "getUserInitData", {});
    Edit([&](Store& db) {
        db.Player("eve").Set("trophies", 500);
        Guilds::WritePresence(db, "eve");
        // This time goes back eight days only after the card has been written, so that the write
        // cannot replace it.
        db.Find(Guilds::kPresence, "eve")->Set("lc", db.Now.AddSeconds(-8 * 86400.0));
        for (const std::string& uid : {bo, cy}) Guilds::WritePresence(db, uid);
    });
    Befriend(ana, cy);
    // Ana starts again last, because the suggestions must be drawn with the friendship, trophies
    // and cards set up above already in place.
    backend.Call(ana, "getUserInitData", {});
    // Not herself, not her friend, not whom she met, not someone long gone; and never a bot.
    EXPECT_THAT(StoredPlayer(ana).GetList("suggestUids").ToStrings(), ElementsAre(bo));
}

TEST_F(FriendCommandsTest, ANewPlayersStartCostsTheSameAmongAHundredAndFiftyPlayersOrSixHundred) {
    // Counts the backend's steps rather than time, so the result does not hang on the speed of the
    // machine.
    const auto start = [&](const std::string& uid) {
        const std::int64_t before = backend.StepsTaken();
        backend.Call(uid, "getUserInitData", {});
        return backend.StepsTaken() - before;
    };
    // Beyond the hundred players seen latest, whom suggestions are drawn from.
    for (int player = 0; player < 150; ++player) start(fmt::format("p{}", player));
    const std::int64_t few = start("early");
    for (int player = 150; player < 600; ++player) start(fmt::format("p{}", player));
    // Four times the players may cost at most a tenth more: with few at 5000 steps, many may reach
    // 5500.
    const std::int64_t many = start("late");
    // Reading every player's card and document took some 2,000 steps a player.
    EXPECT_LE(many, few + few / 10);
    // Staying cheap must not cost suggestions: the newest player still gets the full number.
    EXPECT_EQ(StoredPlayer("late").GetList("suggestUids").Count(), Friends::kMostSuggestions);
}

}  // namespace
}  // namespace vm
