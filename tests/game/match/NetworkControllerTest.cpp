/*
 * Runs the match's network controller against a hosted room that the tests script, and checks
 * handlers, closing, reconnecting, XP batches and replays. The fixture signs in, builds a live
 * connection and a replayer, and joins before each test body, so connects starts at 1. Say sends
 * from the room to the client; what the client sends back gathers in the room's Heard, while the
 * fixture's heard, closes and log gather what the client's side was told. Messages need frames to
 * travel, so most steps are followed by RunFrames or RunSeconds.
 */
#include "engine/device/Profile.h"
#include "game/match/connection/InternalReplay.h"
#include "game/match/connection/RaidNetworkController.h"
#include "local/backend/HostedRoom.h"
#include "online/Rooms.h"
#include "online/Sinks.h"
#include "support/OnlineTest.h"

namespace vm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A room that says and does what the test tells it to.
struct ScriptedRoom : HostedRoom {
    /// As a connection that drops while its join is answered.
    void OnJoin(Ptr<RoomSeat> seat) override {
        if (seat->Options.Contains("dropsOnJoin")) seat->Close(CloseCode::kAbnormal);
    }
    void OnMessage(Ptr<RoomSeat>, const std::string& type, const Value& payload) override {
        // A message without a payload is kept as a list of one, so a test can tell "p" sent bare
        // from "p" sent with a value.
        Heard.push_back(payload.HasValue() ? List{type, payload} : List{type});
    }
    std::vector<List> Heard;
};

// The name and the key must match what the connection passes: "scripted" picks the room type, and
// matchId decides which room a player lands in. Room() finds the fixture's room by the same
// "scripted" and "M1".
const RoomType kScripted{"scripted", RoomType::Make<ScriptedRoom>, "matchId"};

/// The match connection, in that room.
struct ScriptedConnection : RaidNetworkController {
    void Join(const Action& onConnect, const CloseCallback& closeCallback) {
        NetworkController::ConnectToServer({{"matchId", "M1"}}, kAddress, "scripted", onConnect,
                                           closeCallback, {}, ConnectionType::JoinOrCreate);
    }
    /// As Join, into a room of its own whose join is heard only when the test says so, as a slow network may
    /// have it: by then the room may have left.
    TaskSource<Ptr<RoomConnection>> JoinHeardLater(const Action& onConnect,
                                                   const CloseCallback& closeCallback) {
        const TaskSource<Ptr<RoomConnection>> heard;
        // This path does not go through ConnectToServer, so the close callback has to be set here,
        // before the wait starts.
        onClose = closeCallback;
        // The task ends only when the test sets a result on the returned source, which lets it
        // choose the moment at which the controller hears of the join.
        AwaitRoom(heard.GetTask(), onConnect, {this, [](const std::exception_ptr&) {}});
        return heard;
    }
    static Task<Ptr<RoomConnection>> JoinRoomOfItsOwn() {
        // M2 keeps this join out of the fixture's room M1, and dropsOnJoin has the room close the
        // seat while it is being answered.
        return RoomClient(SecureAddress(kAddress))
            .JoinOrCreate("scripted", {{"matchId", "M2"}, {"dropsOnJoin", true}});
    }

    static constexpr const char* kAddress = "ws://match.vaultmarch.example:443";
};

}  // namespace

VM_DESCRIBE(ScriptedConnection, RaidNetworkController) {}

namespace {

class NetworkControllerTest : public OnlineTest {
protected:
    NetworkControllerTest() {
        // Listens before signing in, so that log holds the lines of the whole session from there
        // on.
        Log::MessageLogged().Add({this, [this](LogLevel, std::string_view line) { log += line; }});
        SignIn();
        connection = Build("ScriptedConnection:")->GetComponent<ScriptedConnection>();
        replayer = Build("InternalReplayNetworkController:")->GetComponent<InternalReplayNetworkController>();
        Join();
    }

    void Join() {
        const int before = connects;
        connection->Join(CountConnect(), NoteClose());
        // Waits for the count to rise and not for a fixed number, so Join can be called repeatedly
        // in one test.
        EXPECT_TRUE(RunUntil([&] { return connects > before; }));
    }
    Action CountConnect() {
        return {this, [this] { ++connects; }};
    }
    CloseCallback NoteClose() {
        return {this, [this](const std::string& reason, bool retry) {
                    // The "!" marks a close that asks for a retry.
                    closes.push_back(reason + (retry ? "!" : ""));
                }};
    }
    // Looks the room up anew on each call, since a test may close it and join again; a reference
    // should not be held across that.
    ScriptedRoom& Room() const { return *backend.FindRoom("scripted", "M1").As<ScriptedRoom>(); }
    void Say(std::string_view type, const Value& payload = {}) {
        Room().Broadcast(type, payload);
        RunFrames(3);
    }
    void Listen(const Owner& owner, const std::string& command, const std::string& mark) {
        connection->RegisterCommandHandler(command, {owner, [this, mark](const Dict& message) {
                                                         // At("n") throws when the message has no n. The
                                                         // tests use this to make a handler fail.
                                                         heard.push_back(mark + message.At("n").ToString());
                                                     }});
    }

    Ref<ScriptedConnection> connection;
    Ref<InternalReplayNetworkController> replayer;
    int connects = 0;
    std::vector<std::string> closes;
    std::vector<std::string> heard;
    std::string log;
};

TEST_F(NetworkControllerTest, HandlersRunInOrderAndAFailureEndsOneMessageOnly) {
    const Ptr<Object> other = New<Object>();
    Listen(this, "s", "a");
    Listen(other, "s", "b");
    Listen(this, "s", "c");
    Say("s", Dict{{"n", 1}});
    // The empty dictionary makes the first handler throw, and the 5 below is no dictionary at all.
    // Each costs one error, not one per handler, and the later message still gets through. The
    // unknown type logs nothing.
    Say("s", Dict());
    Say("s", 5);
    Say("unknown");
    // Removes the handlers owned by the fixture, a and c. The one owned by other stays and alone
    // hears the last message.
    connection->DeregisterHandler(this);
    Say("s", Dict{{"n", 2}});

    EXPECT_THAT(heard, ElementsAre("a1", "b1", "c1", "b2"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("on message s"), HasSubstr("on message s")));
}

TEST_F(NetworkControllerTest, PingsAndAnalyticsAreAnsweredWhileNobodyHasAskedForThem) {
    const Dict events{{"events", Dict{{"e1", Dict{{"type", "kill"}, {"data", Dict{{"count", 3}}}}}}}};
    Say("event", events);
    // The repeated event is acknowledged again, in case the first answer was lost, but its uid e1
    // is already known, so analytics records it once.
    Say("event", events);
    Say("p");
    Listen(this, "p", "");
    // The handler is gone again, yet the second ping gets no answer: registering one for "p"
    // replaced the built-in reply, and deregistering does not restore it. Hence a single "p" in
    // Heard.
    connection->DeregisterHandler(this);
    Say("p");

    const List acknowledgement{"event", Dict{{"uid", "e1"}}};
    EXPECT_THAT(Room().Heard, ElementsAre(acknowledgement, acknowledgement, List{"p"}));
    ASSERT_EQ(Analytics::Recorded().Events.size(), 1u);
    EXPECT_EQ(Analytics::Recorded().Events.back().Parameters["count"], "3");
}

TEST_F(NetworkControllerTest, TheCloseCodeSaysWhetherToReconnect) {
    // The first two codes ask for a retry and carry the mark; kServerError arrives as 1011 without
    // it. Each round joins again, so the next has a seat to close.
    for (const int code : {CloseCode::kAbnormal, CloseCode::kTryAgain, CloseCode::kServerError}) {
        Room().Seats().front()->Close(code);
        RunFrames(5);
        Join();
    }
    // A disconnect the client asks for itself must not reach the close callback, so closes stays
    // at three.
    connection->Disconnect(true, true);
    RunFrames(5);
    EXPECT_THAT(closes, ElementsAre("Something went wrong!", "Reconnect!", "Left Room - 1011"));
}

TEST_F(NetworkControllerTest, ARoomThatLeavesWhileItsJoinIsUnderWayEndsTheConnectOnce) {
    connection->Disconnect(false, true);
    RunFrames(5);
    const TaskSource<Ptr<RoomConnection>> heard = connection->JoinHeardLater(CountConnect(), NoteClose());
    const Task<Ptr<RoomConnection>> joining = ScriptedConnection::JoinRoomOfItsOwn();
    // Waits until the room has both been joined and left before the controller hears of it. The
    // leaving is then past, so the controller cannot count on being told and has to notice it from
    // the room's state.
    ASSERT_TRUE(RunUntil([&] { return joining.IsCompleted() && joining.Result()->HasLeft(); }));
    heard.SetResult(joining.Result());
    RunFrames(5);
    // The 1 is the fixture's own join. The late one must report a close, once, and never a
    // connect.
    EXPECT_EQ(connects, 1);
    EXPECT_THAT(closes, ElementsAre("Something went wrong!"));
    EXPECT_EQ(connection->GetRoomId(), "");
}

TEST_F(NetworkControllerTest, ASeatIsTakenAgainUntilItIsGivenUp) {
    // Read while the seat is still held, to compare with the record after reconnecting: the same
    // room and session must come back, not a fresh seat.
    const std::string sessionId = Room().Seats().front()->SessionId;
    const ReconnectionInfo record{"M1", "match.vaultmarch.example:443", Room().Id(), sessionId};
    connection->Disconnect(true, true);
    RunFrames(5);
    connection->Reconnect(CountConnect(), NoteClose());
    ASSERT_TRUE(RunUntil([&] { return connects == 2; }));
    EXPECT_EQ(connection->TryGetReconnectInfo(), record);

    Room().Close();
    RunFrames(5);
    // Drops what closing the room itself reported, leaving only the two failed attempts.
    closes.clear();
    connection->Reconnect(CountConnect(), NoteClose());
    RunFrames(5);
    connection->Disconnect(false, true);
    // The expectation follows without running frames, so with no record left the failure must be
    // reported within the call.
    connection->Reconnect(CountConnect(), NoteClose());
    EXPECT_THAT(closes, ElementsAre(testing::StartsWith("Cannot reconnect: "), "No reconnect info"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Failed Reconnect Info")));
    // Reconnecting and failing to do so both write to the log, and neither may put the session id
    // there.
    EXPECT_THAT(log, testing::Not(HasSubstr(sessionId)));
}

TEST_F(NetworkControllerTest, XpTravelsInBatchesThatDoNotStretch) {
    for (const int xp : {1, 2, 4, 0}) {
        connection->CollectXP(xp);
        // XP of 1 comes at 0, 2 at 0.07 and 4 at 0.14 seconds. The first two travel as 3, and the
        // batch has gone before the 4 arrives. If each addition restarted the wait, all would go
        // as 7. The final 0 sends nothing.
        RunSeconds(xp == 4 ? 0.2 : 0.07);
    }
    RunSeconds(0.3);
    EXPECT_THAT(Room().Heard, ElementsAre(List{"xp", Dict{{"v", 3}}}, List{"xp", Dict{{"v", 4}}}));
}

TEST_F(NetworkControllerTest, ARecordedMatchPlaysBackOnTime) {
    // Registered on the connection, yet this handler also hears what the replayer plays.
    Listen(this, "s", "");
    InternalReplay& recorder = *connection->GetInternalReplay();
    recorder.StartCapture();
    recorder.Initialize();
    Say("s", Dict{{"n", 1}});
    for (const int n : {2, 3}) {
        RunSeconds(1.5);
        Say("s", Dict{{"n", n}});
    }
    recorder.Save(4);
    // Recording did not keep the messages from the live handler, so what it heard is cleared
    // before playback.
    heard.clear();

    replayer->LoadReplay(4, CountConnect(), NoteClose());
    ASSERT_EQ(connects, 2);
    replayer->SetMatchStarted();
    // The messages were captured at about 0, 1.5 and 3 seconds. At 1.4 only the first is due and
    // at 1.8 the second; ending the match then must hold back the third, however long the test
    // waits.
    RunSeconds(1.4);
    EXPECT_THAT(heard, ElementsAre("1"));
    RunSeconds(0.4);
    replayer->SetMatchEnded();
    RunSeconds(3);
    EXPECT_THAT(heard, ElementsAre("1", "2"));
}

TEST_F(NetworkControllerTest, ADamagedReplayIsReported) {
    Listen(this, "s", "");
    Profile::WriteFile("Replays/Replay_1.json", R"([{"t": 0, "c": "s", )");
    Profile::WriteFile("Replays/Replay_2.json", "{}");
    // Slot 0 has no file written here, slot 1 breaks off in mid-entry and slot 2 holds an object
    // where a list belongs. Each gives one error naming its file and one close.
    for (const int slot : {0, 1, 2}) {
        replayer->LoadReplay(slot, CountConnect(), NoteClose());
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(fmt::format("Replay_{}.json", slot))));
    }
    EXPECT_EQ(closes.size(), 3u);
    EXPECT_FALSE(InternalReplayNetworkController::IsReplaying());

    // Here the file itself is readable. The 7 is no entry and the second message lacks the n its
    // handler needs; both are reported, and the third still plays.
    Profile::WriteFile("Replays/Replay_3.json",
                       R"([7, {"t":0,"c":"s","m":{}}, {"t":0,"c":"s","m":{"n":9}}])");
    replayer->LoadReplay(3, CountConnect(), NoteClose());
    replayer->SetMatchStarted();
    RunFrames(1);
    EXPECT_THAT(heard, ElementsAre("9"));
    EXPECT_EQ(TakeErrors().size(), 2u);
}

}  // namespace
}  // namespace vm
