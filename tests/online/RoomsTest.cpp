/*
 * Plays the client's room connections against the probe room, in both network forms. A log
 * collects the message types and closing codes that the client hears, and the tests run frames
 * until the awaited entry is the latest, then compare the whole sequence. Hand-made peers take the
 * part of other players, since the process holds one client.
 */
#include "core/Codec.h"
#include "online/Functions.h"
#include "online/NetworkTest.h"
#include "online/Rooms.h"

namespace vm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

const RoomClient kClient("ws://match.vaultmarch.example");

/// Notes all that the client hears of its rooms.
struct RoomLog : Object {
    // Attaches to rooms as they are added, so the log must exist before the join or it misses the
    // first messages.
    RoomLog() { RoomClient::RoomAdded().Add({this, &RoomLog::Attach}); }

    void Attach(Ptr<RoomConnection> room) {
        room->OnMessage.Add({this, [this](const std::string& type, const Value& payload, int) {
                                 Heard.push_back(type);
                                 Last = payload;
                             }});
        room->OnLeft.Add({this, [this](int code) { Heard.push_back(std::to_string(code)); }});
    }
    // Looks at the latest entry alone, so one that is followed by another within the same step can
    // be missed. The condition refers to this log, which must outlive it.
    std::function<bool()> Reaches(const std::string& entry) const {
        return [this, entry] { return !Heard.empty() && Heard.back() == entry; };
    }

    std::vector<std::string> Heard;
    Value Last;
};

TEST_P(NetworkTest, ARoomAnswersTicksAndPays) {
    SignIn();
    RoomLog log;
    const Ptr<RoomConnection> room = Await(kClient.JoinOrCreate("probe", {{"table", 1}}));
    EXPECT_TRUE(log.Heard.empty());
    RunSeconds(1);
    room->Send("pay", 7);
    room->Send("ticks");
    ASSERT_TRUE(RunUntil(log.Reaches("ticks")));
    // Embedded, the room ticks with the test's frames, so one second gives exactly 10. A server
    // process keeps its own time.
    if (GetParam() == NetworkForm::InProcess) EXPECT_EQ(log.Last, 10);
    EXPECT_GT(log.Last.AsInt(), 0);

    Await(room->Leave());
    EXPECT_THAT(log.Heard, ElementsAre("joined", "pay", "ticks", "1000"));
    // A deposit without an amount adds nothing and so reads the balance, 7 from the room's "pay".
    EXPECT_EQ(Await(Functions::Call("probeDeposit", {}))["player"], 7);
    EXPECT_NE(FailureOf(kClient.JoinById(room->Id(), {})), "") << "An empty room ends";
}

TEST_P(NetworkTest, ASeatIsHeldForItsOwnPlayer) {
    SignIn();
    RoomLog log;
    const Ptr<RoomConnection> first = Await(kClient.JoinOrCreate("probe", {{"table", 1}}));
    RunUntil(log.Reaches("joined"));
    Await(first->Leave(false));

    // The token is valid but belongs to another player, so knowing the room and session ids is not
    // enough.
    const Dict theft{{"op", "takeSeat"},
                     {"token", SignInPeer().Token},
                     {"roomId", first->Id()},
                     {"sessionId", first->SessionId()}};
    EXPECT_EQ(Ask(Connect("/rooms"), theft)["error"], "seat reservation expired");

    const Ptr<RoomConnection> second = Await(kClient.Reconnect(first->Id(), first->SessionId()));
    second->Send("close", CloseCode::kTryAgain);
    RunUntil(log.Reaches("1013"));
    // The seat is still held after the 1013 close, so a plain join returns to the same session
    // instead of opening a new one.
    EXPECT_EQ(Await(kClient.JoinOrCreate("probe", {{"table", 1}}))->SessionId(), first->SessionId());
    RunUntil(log.Reaches("rejoined"));
    EXPECT_THAT(log.Heard, ElementsAre("joined", "1006", "rejoined", "1013", "rejoined"));
}

TEST_P(NetworkTest, OthersSeeAReservedPlayerJoinDropAndTimeOut) {
    SignIn();
    RoomLog log;
    const Peer other = SignInPeer();
    const Ptr<RoomConnection> room = Await(kClient.Create("probe", {{"hold", 0.2}}));
    room->Send("reserve", other.Uid);
    ASSERT_TRUE(RunUntil(log.Reaches("reserve")));

    Ptr<Channel> line = Connect("/rooms");
    // Last still holds the reservation while this request is built; the "joined" that follows
    // overwrites it.
    Ask(line, {{"op", "takeSeat"},
               {"token", other.Token},
               {"roomId", log.Last["room"]["roomId"]},
               {"sessionId", log.Last["sessionId"]}});
    // Letting go of the channel hangs up without a goodbye: the room reports "dropped", then
    // "left" with consent false once the 0.2 seconds of hold are over.
    line = nullptr;
    RunUntil(log.Reaches("left"));
    EXPECT_THAT(log.Heard, ElementsAre("joined", "reserve", "joined", "dropped", "left"));
    EXPECT_EQ(log.Last, false);

    room->Send("close", "not a number");
    EXPECT_TRUE(RunUntil(log.Reaches("1007")));
}

TEST_P(NetworkTest, JoinsAreRefusedWithTheirReason) {
    EXPECT_THAT(FailureOf(kClient.Create("probe", {})), HasSubstr("onAuth failed"));
    SignIn();
    // Signed in this time, so the refusal comes from the room's own Admit, under the same message.
    EXPECT_THAT(FailureOf(kClient.Create("probe", {{"unwelcome", true}})), HasSubstr("onAuth failed"));
    EXPECT_THROW(Await(kClient.Create("nothing", {})), MatchmakeError);
    EXPECT_THAT(FailureOf(RoomClient("ws://127.0.0.1:1").Create("probe", {})),
                HasSubstr("could not be reached"));
}

}  // namespace
}  // namespace vm
