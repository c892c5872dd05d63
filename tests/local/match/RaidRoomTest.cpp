/*
 * Plays matches through the raid room as a client would, and checks both what the client hears and
 * what is stored for the player afterwards. The fixture signs a player in, raises it past the
 * first tier and records a match with it on team 1. Load joins that match and gets ready, Start
 * also waits for the start, and a Listener keeps every message heard. Most tests then end the
 * match with "fin" and wait for "reward". Join uses the current matchId and the current sign-in,
 * so both must be set before it.
 */
#include "game/economy/CurrencySO.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/liveops/season/BattlePassConfigSO.h"
#include "game/match/TierMapSO.h"
#include "game/progression/Ladder.h"
#include "game/progression/TierSO.h"
#include "local/backend/HostedRoom.h"
#include "local/backend/NewPlayer.h"
#include "local/backend/Rewards.h"
#include "local/backend/Store.h"
#include "local/match/Matchmaking.h"
#include "online/Auth.h"
#include "online/Rooms.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

/// A connection to the match room, with all that it has heard.
struct Listener : Object {
    void Hear(const std::string& type, const Value& payload, int) { Heard.push_back({type, payload}); }
    void NoteEnd(int code) { EndedWith = code; }
    auto Count(const char* type) const { return std::ranges::count(Heard, type, &RoomMessage::Type); }
    // A null value stands for a message that has not come, so comparisons with it fail instead of
    // crashing.
    Value First(const char* type) const {
        const auto found = std::ranges::find(Heard, type, &RoomMessage::Type);
        return found == Heard.end() ? Value() : found->Payload;
    }

    Ptr<RoomConnection> Room;
    std::vector<RoomMessage> Heard;
    // Stays 0 until the connection ends.
    int EndedWith = 0;
};

class RaidRoomTest : public OnlineTest {
protected:
    static constexpr int kTrophies = 100;

    RaidRoomTest() {
        // Wins are recorded until the player leaves tier 1, and then the trophies are added from
        // which the tests count.
        backend.Transact([&](Store& db) {
            const Dict player = EnsurePlayer(db, uid);
            while (player.GetInt("tier") == 1) Ladder::RecordMatch(*ContentRoot().global, player, true, 0);
            Ladder::AddTrophies(*ContentRoot().global, player, kTrophies);
            matchId = Matchmaking::Record(db, {.Map = map, .Teams = {{{}, {uid}}}});
        });
        // Taken after the wins above, so that later differences come from the match alone.
        goldBefore = Gold();
    }

    RoomClient::Joining Join() const { return client.JoinOrCreate("raid", {{"matchId", matchId}}); }

    Ptr<Listener> Load(const RoomClient::Joining& joining) {
        const auto listener = New<Listener>();
        listener->Room = Await(joining);
        // The handlers are added before "loaded" is sent, so the answer to it cannot be missed.
        listener->Room->OnMessage.Add({listener.Get(), &Listener::Hear});
        listener->Room->OnLeft.Add({listener.Get(), &Listener::NoteEnd});
        RunSeconds(0.5);
        listener->Room->Send("loaded");
        // The room answers "loaded" with "i", and "ready" goes out only after that.
        WaitFor(*listener, "i");
        listener->Room->Send("ready");
        return listener;
    }

    Ptr<Listener> Start() {
        const Ptr<Listener> listener = Load(Join());
        WaitFor(*listener, "start");
        return listener;
    }

    void WaitFor(const Listener& listener, const char* type) {
        // Looks at all that was heard since joining, so waiting again for a type that has already
        // come returns at once. To wait for a further message, compare counts.
        EXPECT_TRUE(RunUntil([&] { return listener.Count(type) > 0; })) << type;
    }

    /// Records a match against a new rival, and joins it as the rival, who loads and waits.
    Ptr<Listener> LoadRival() {
        // The room client joins as whoever is signed in. The rival stays signed in afterwards, so
        // a test must call SignInAgain before it joins as the player.
        Auth::SignOut();
        rivalUid = SignIn();
        backend.Transact([&](Store& db) {
            EnsurePlayer(db, rivalUid);
            // Replaces the match of the constructor. The rival is team 0 and the player team 1.
            matchId = Matchmaking::Record(db, {.Map = map, .Teams = {{{rivalUid}, {uid}}}});
        });
        return Load(Join());
    }

    /// As the player of the fixture, whom the rival's sign-in replaced.
    void SignInAgain() {
        std::string token;
        backend.Transact([&](Store& db) { token = db.Accounts.IssueToken(uid, TokenKind::Custom); });
        Await(Auth::SignInWithCustomToken(token));
    }

    int Gold() { return Wallet::Amount(StoredPlayer(uid), CurrencySO::Type_Gold); }

    const RoomClient client{"ws://match.vaultmarch.example"};
    const Asset<TierMapSO> map = FindByName(ContentRoot().maps, "MossyCrypt");
    // Signs in during the initialisation of the members, so the uid is there when the
    // constructor's body records the match.
    const std::string uid = SignIn();
    std::string matchId;
    std::string rivalUid;
    int goldBefore = 0;
};

TEST_F(RaidRoomTest, TheJoinInformationComesFirstAndTheMatchStartsInOrder) {
    const Ptr<Listener> player = Start();
    std::vector<std::string> order;
    for (const RoomMessage& message : player->Heard) {
        // These two are left out of the order, which is about the messages that mark the steps of
        // a start.
        if (message.Type != "s" && message.Type != "pu") order.push_back(message.Type);
    }
    EXPECT_THAT(order,
                testing::ElementsAre("i", "sw", "pp", "rm", "sp", "pt", "locked", "countdown", "start"));
    // The record lists the player in its second team, which has index 1.
    EXPECT_EQ(player->Heard.front().Payload["player"]["tm"], 1);
    EXPECT_GT(player->Count("s"), 80);

    player->Room->Send("p");
    WaitFor(*player, "p");
}

TEST_F(RaidRoomTest, ARewardIsPaidOnceThoughItIsToldAgainAfterAReconnect) {
    backend.Transact([&](Store& db) {
        // Puts in a single quest with known progress, so that the reward's quest list can be
        // compared exactly.
        db.Player(uid).GetDict("quests").Set("dailyQuests",
                                             List{Dict{{"name", "Daily_Win"}, {"progress", 0}}});
    });
    const Ptr<Listener> first = Start();
    first->Room->Send("fin", Dict{{"win", true}});
    WaitFor(*first, "reward");
    EXPECT_EQ(first->First("complete")["winner"], 1);
    EXPECT_EQ(first->First("reward")["reward"]["trophies"], StoredPlayer(uid)["trophies"]);
    const Value& quest = first->First("reward")["reward"]["pass"]["quests"][0];
    EXPECT_EQ(quest, Value(Dict{{"name", "Daily_Win"}, {"progress", 1}, {"old", 0}}));
    // False leaves in a way that allows a return: the reconnect below uses the same room and
    // session. The plain Leave further down is final, and joining after it is refused.
    Await(first->Room->Leave(false));

    const Ptr<Listener> second = Load(client.Reconnect(first->Room->Id(), first->Room->SessionId()));
    WaitFor(*second, "reward");
    // The second telling repeats the first word for word, while the sums below show a single
    // payment.
    EXPECT_EQ(second->First("complete"), first->First("complete"));
    EXPECT_EQ(second->First("reward"), first->First("reward"));
    Await(second->Room->Leave());
    EXPECT_THROW(Await(Join()), MatchmakeError);
    EXPECT_EQ(Gold(), goldBefore + map->rewardAmount);
    EXPECT_EQ(StoredPlayer(uid)["trophies"], kTrophies + 30);
    // The win's 50 tokens and the quest's 40 pass the first level's 80, once.
    const Dict stored = StoredPlayer(uid);
    const Value& pass = stored["battlepass"][stored.GetString("cSeason")];
    EXPECT_EQ(pass["level"], Value(2));
    // 50 and 40 make 90, and the first level takes 80 of them, which leaves 10 on level 2.
    EXPECT_EQ(pass["tokens"], Value(10));
    EXPECT_EQ(first->First("reward")["reward"]["pass"]["tokens"], Value(10));
}

TEST_F(RaidRoomTest, AMatchAfterTheLastSeasonHasEndedPaysNoTokensAndMovesNoQuests) {
    constexpr double kSixHours = 6 * 3600;
    const double lastEnd = ContentRoot().seasonPasses->seasonList.back()->endEpochTime;
    backend.Transact([&](Store& db) {
        const Dict player = db.Player(uid);
        // Moves this player's time six hours past the end of the last season.
        db.SetNowOf(player, DateTime::FromUnixSeconds(lastEnd + kSixHours));
        // The pool's next time is another six hours ahead, so no refill can hide a change to its
        // 100.
        player.Set("tokenPool", Dict{{"pool", 100}, {"nextAt", lastEnd + 2 * kSixHours}});
        // With doublers in hand, the test can show that none is spent when there are no tokens to
        // double.
        Wallet::Add(player, "TokenDoublers", 5);
        player.GetDict("quests").Set("dailyQuests", List{Dict{{"name", "Daily_Win"}, {"progress", 0}}});
    });
    const Ptr<Listener> player = Start();
    player->Room->Send("fin", Dict{{"win", true}});
    WaitFor(*player, "reward");
    const Value& pass = player->First("reward")["reward"]["pass"];
    EXPECT_FALSE(pass.AsDict().Contains("tokenProgress"));
    EXPECT_EQ(pass["quests"], Value(List{}));
    EXPECT_EQ(pass["level"], Value(1));
    EXPECT_EQ(pass["tokens"], Value(0));

    const Dict stored = StoredPlayer(uid);
    EXPECT_EQ(stored["battlepass"][stored.GetString("cSeason")]["tokens"], Value(0));
    EXPECT_EQ(stored["tokenPool"]["pool"], Value(100));
    EXPECT_EQ(Wallet::Amount(stored, "TokenDoublers"), 5);
    EXPECT_EQ(stored["quests"]["dailyQuests"][0]["progress"], Value(0));
    EXPECT_EQ(stored["trophies"], kTrophies + 30) << "The match counts for all but the pass";
}

TEST_F(RaidRoomTest, TheWinThatFirstReachesTheLastTierTellsOfTheEndOfTheVaultsAndTheNextDoesNot) {
    const GlobalConfigSO& rules = *ContentRoot().global;
    const int lastTierTrophies = rules.tierSOOrder.back()->trophyRequirementForTier;
    // Leaves the player 10 short of the last tier: 100 and (last - 100 - 10) make last - 10. The
    // 30 trophies of one win then cross the line.
    backend.Transact(
        [&](Store& db) { Ladder::AddTrophies(rules, db.Player(uid), lastTierTrophies - kTrophies - 10); });
    // The first win reaches the tier. The second is played from within it and must not announce it
    // again.
    for (const bool isFirst : {true, false}) {
        const Ptr<Listener> player = Start();
        player->Room->Send("fin", Dict{{"win", true}});
        WaitFor(*player, "reward");
        EXPECT_EQ(player->First("reward")["reward"]["endOfContent"], isFirst);
        EXPECT_EQ(player->First("reward")["reward"]["uptier"], isFirst);
        Await(player->Room->Leave());
        // The match just left cannot be joined again, so the next round needs a record of its own.
        backend.Transact(
            [&](Store& db) { matchId = Matchmaking::Record(db, {.Map = map, .Teams = {{{}, {uid}}}}); });
    }
    EXPECT_TRUE(Ladder::IsLastTier(rules, StoredPlayer(uid).GetInt("tier")));
}

// A tournament's or an event's match is played again in the room of the first, which keeps its key: the new
// match stays recorded while that room is open, so that its end can be paid, and a reconnect finds the room.
TEST_F(RaidRoomTest, AMatchPlayedAgainInItsRoomIsKeptWhileTheRoomIsOpen) {
    const Ptr<Listener> player = Start();
    std::string again;
    backend.Transact([&](Store& db) {
        again = Matchmaking::Record(db, {.Map = map, .Teams = {{{}, {uid}}}});
        // Ties the new match to the open room before the old one is retired.
        Matchmaking::PlayInRoom(db, again, matchId);
        Matchmaking::Retire(db, matchId);
    });
    // In the matchmaking tests the same 75 seconds are enough for a match that nobody joins to be
    // dropped.
    RunSeconds(75);
    // Retire gives true only if the match was still on record, which is the point of the test.
    backend.Transact([&](Store& db) { EXPECT_TRUE(Matchmaking::Retire(db, again)); });
}

TEST_F(RaidRoomTest, TwoPlayersWaitForEachOtherAndHearTheSameResult) {
    const Ptr<Listener> rival = LoadRival();
    // The rival is loaded and ready for three seconds, but the room does not lock while the second
    // player is missing.
    RunSeconds(3);
    EXPECT_EQ(rival->Count("locked"), 0);

    SignInAgain();
    const Ptr<Listener> player = Start();
    player->Room->Send("fin", Dict{{"win", true}});
    WaitFor(*rival, "reward");
    WaitFor(*player, "reward");
    EXPECT_EQ(rival->First("complete"), player->First("complete"));
    EXPECT_EQ(rival->First("reward")["reward"]["win"], false);
    EXPECT_EQ(player->First("reward")["reward"]["win"], true);
    EXPECT_EQ(StoredPlayer(uid)["recentUids"], List{rivalUid});
}

TEST_F(RaidRoomTest, APlayerWhoIsAwayAtTheEndIsPaidOnceOnComingBack) {
    const Ptr<Listener> rival = LoadRival();
    SignInAgain();
    const Ptr<Listener> player = Start();
    WaitFor(*rival, "start");
    // The player's line goes dead, and the room holds the seat while a bot plays on.
    backend.FindRoom(Matchmaking::kRoomName, matchId)->FindSeat(uid)->Close(CloseCode::kAbnormal);
    RunSeconds(1);
    // The rival reports its own loss, so the win goes to the player who is away.
    rival->Room->Send("fin", Dict{{"win", false}});
    WaitFor(*rival, "reward");
    // The match is decided by now. A second "fin" must neither change the result nor bring another
    // reward.
    rival->Room->Send("fin", Dict{{"win", true}});
    RunSeconds(1);
    EXPECT_EQ(rival->Count("complete"), 1);
    EXPECT_EQ(rival->Count("reward"), 1);

    // Two returns show that the reward is told each time, while the totals after the loop show it
    // was paid once.
    for (int comeback = 0; comeback < 2; ++comeback) {
        const Ptr<Listener> back = Load(client.Reconnect(player->Room->Id(), player->Room->SessionId()));
        WaitFor(*back, "reward");
        EXPECT_EQ(back->Count("complete"), 1);
        EXPECT_EQ(back->First("complete"), rival->First("complete"));
        EXPECT_EQ(back->First("reward")["reward"]["win"], true);
        Await(back->Room->Leave(false));
    }
    EXPECT_EQ(Gold(), goldBefore + map->rewardAmount);
    EXPECT_EQ(StoredPlayer(uid)["trophies"], kTrophies + 30);
}

TEST_F(RaidRoomTest, ACustomMatchPaysNothingAndCountsForNothingHoweverItEnds) {
    // Cloned, so that it keeps the values from before the matches.
    const Dict before = StoredPlayer(uid).Clone();
    // Three bots against the player with two bots, which makes three a side.
    const Dict lobby{{"teams", Dict{{"0", Dict{{"bots", 3}}}, {"1", Dict{{"uids", List{uid}}, {"bots", 2}}}}},
                     {"leaderUid", uid}};
    const struct {
        const char* what;
        const char* message;  // None leaves the match.
        Dict payload;
    } endings[] = {
        {"the leader ends it", "conclude", {}},
        {"a win", "fin", {{"win", true}}},
        {"a loss", "fin", {{"win", false}}},
        {"leaving it", nullptr, {}},
    };
    for (const auto& [what, message, payload] : endings) {
        backend.Transact([&](Store& db) {
            matchId = Matchmaking::Record(
                db,
                {.Map = map, .Type = "custom", .Options = {{"customMatch", lobby}}, .Teams = {{{}, {uid}}}});
        });
        const Ptr<Listener> player = Start();
        // A player who has left hears no reward. That this ending costs nothing shows in the
        // comparison after the loop.
        if (!message) {
            Await(player->Room->Leave());
            continue;
        }
        player->Room->Send(message, payload);
        WaitFor(*player, "reward");
        const bool isConcluded = std::string_view(message) == "conclude";
        // Only the leader's "conclude" puts a reason into the result. After "fin" it is null.
        EXPECT_EQ(player->First("complete")["reason"], isConcluded ? Value(1) : Value()) << what;
        EXPECT_EQ(player->First("reward")["reward"]["noReward"], true) << what;
        Await(player->Room->Leave());
    }
    const Dict after = StoredPlayer(uid);
    // Compared once after all four endings, so a change by any of them shows up here.
    for (const char* key : {"trophies", "tier", "rewardLists", "battlepass", "quests", "currencies", "bests"})
        EXPECT_EQ(after[key], before[key]) << key;
}

TEST_F(RaidRoomTest, ANaNEndsOnlyItsSendersConnection) {
    const Ptr<Listener> rival = LoadRival();
    SignInAgain();
    const Ptr<Listener> player = Start();
    WaitFor(*rival, "start");
    // NaN passes as a number by type, so the room has to look at the value itself.
    rival->Room->Send("m", Dict{{"x", NAN}, {"z", 0}, {"h", 0}, {"v", 0}, {"s", 0}});
    RunSeconds(1);
    EXPECT_EQ(rival->EndedWith, CloseCode::kMalformed);

    const auto statesHeard = player->Count("s");
    RunSeconds(1);
    // The match goes on for the other player: more than five further states within a second.
    EXPECT_GT(player->Count("s"), statesHeard + 5);
    EXPECT_EQ(player->EndedWith, 0);
}

TEST_F(RaidRoomTest, LeavingARunningMatchLosesIt) {
    Await(Start()->Room->Leave());
    // The loss costs trophies at once and pays no gold, and the seat cannot be taken again.
    EXPECT_LT(StoredPlayer(uid).GetInt("trophies"), kTrophies);
    EXPECT_EQ(Gold(), goldBefore);
    EXPECT_THROW(Await(Join()), MatchmakeError);
}

TEST_F(RaidRoomTest, StrangersCheatsAndNonsenseAreRefused) {
    const Ptr<Listener> player = Start();
    // Without development commands a client cannot declare its own win, and the "fin" below is
    // passed over without closing the connection.
    backend.Settings.AllowsDevelopmentCommands = false;
    player->Room->Send("fin", Dict{{"win", true}});
    RunSeconds(1);
    EXPECT_EQ(player->Count("complete"), 0);

    // The signed-in player is not in this match.
    backend.Transact(
        [&](Store& db) { matchId = Matchmaking::Record(db, {.Map = map, .Teams = {{{"another"}}}}); });
    EXPECT_THROW(Await(Join()), MatchmakeError);

    // Text where a dictionary belongs ends the connection. This comes last because the steps above
    // need it open.
    player->Room->Send("m", "north");
    RunSeconds(1);
    EXPECT_EQ(player->EndedWith, CloseCode::kMalformed);
}

}  // namespace
}  // namespace vm
