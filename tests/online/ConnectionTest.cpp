#include "core/Codec.h"
#include "online/Auth.h"
#include "online/Documents.h"
#include "online/Functions.h"
#include "online/NetworkTest.h"
#include "online/Realtime.h"
#include "online/RemoteConfig.h"

namespace vm {
namespace {

using testing::AnyOf;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kOffline = "Internet connection appears to be offline";

Task<Value> Deposit(int amount) {
    return Functions::Call("probeDeposit", {{"amount", amount}});
}

TEST_P(NetworkTest, HttpTellsAnErrorStatusFromAFailure) {
    const Value startup = Json::Parse(Await(Http::Get("https://prod.vaultmarch.example/startup.json")).Body);
    EXPECT_TRUE(Await(Http::Get(startup["regions"]["local"].AsString())).IsSuccess());
    EXPECT_EQ(Await(Http::Get("https://prod.vaultmarch.example/nothing")).Status, 404);
    for (const char* url : {"http://127.0.0.1:1/", "no address"})
        EXPECT_NE(FailureOf(Http::Get(url)), "") << url;
    // The server speaks no TLS, and nothing falls back to plain text.
    if (GetParam() == NetworkForm::Sockets)
        EXPECT_NE(FailureOf(Http::Get("https://" + address.Authority())), "");

    network->Stall(5);
    EXPECT_THAT(FailureOf(Http::Get("https://prod.vaultmarch.example/ping", 0.2)), HasSubstr("timed out"));
}

TEST_P(NetworkTest, TheDeviceRemembersItsGuestUntilSignOut) {
    const std::string first = SignIn();
    const Ptr<AuthUser> user = Auth::CurrentUser();
    EXPECT_EQ(Await(Auth::SignInAnonymously()), user);
    KillClient();
    KillServer();
    EXPECT_EQ(SignIn(), first);

    Auth::SignOut();
    EXPECT_THAT(FailureOf(Deposit(1)), HasSubstr("Not signed in"));
    EXPECT_NE(SignIn(), first);
}

TEST_P(NetworkTest, ACustomTokenWorksOnceAndDeletionEndsTheUser) {
    std::vector<std::string> logged;
    const Ptr<Object> listener = New<Object>();
    Log::MessageLogged().Add({listener, [&](LogLevel, std::string_view line) { logged.emplace_back(line); }});
    SignIn();
    const Peer other = SignInPeer();
    const Dict link{{"op", "call"}, {"name", "probeLink"}, {"data", Dict{{"email", "Ada@Example.org"}}}};
    const std::string token = Ask(other.Line, link)["result"]["token"].AsString();

    const Ptr<AuthUser> user = Await(Auth::SignInWithCustomToken(token));
    EXPECT_EQ(user->UserId, other.Uid);
    EXPECT_TRUE(user->IsEmailVerified && !user->IsAnonymous);
    EXPECT_NE(FailureOf(Auth::SignInWithCustomToken(token)), "");
    EXPECT_EQ(FailureOf(Auth::UpdateEmail("ada@example.org")), "");
    EXPECT_NE(FailureOf(Auth::UpdateEmail("eve@example.org")), "");

    Ask(other.Line, {{"op", "auth.delete"}});
    EXPECT_THAT(FailureOf(Deposit(1)), HasSubstr("Not signed in"));
    network->DropConnections();
    RunFrames(1);
    Settle();
    EXPECT_FALSE(Auth::CurrentUser());
    for (const std::string& line : logged) {
        EXPECT_THAT(line, Not(AnyOf(HasSubstr(token), HasSubstr(other.Token)))) << "A token was logged";
    }
}

// As when the connection is lost with the answer to a sign-in on its way.
TEST_P(NetworkTest, SigningInWithACustomTokenLeavesTheEarlierSessionsTokenGood) {
    const Peer player = SignInPeer();
    const Dict link{{"op", "call"}, {"name", "probeLink"}, {"data", Dict{{"email", "ada@example.org"}}}};
    const std::string custom = Ask(player.Line, link)["result"]["token"].AsString();
    EXPECT_EQ(Ask(player.Line, {{"op", "auth.custom"}, {"token", custom}})["result"]["uid"], player.Uid);

    const Ptr<Channel> next = Connect("/backend");
    EXPECT_EQ(Ask(next, {{"op", "auth.resume"}, {"token", player.Token}})["result"]["uid"], player.Uid);
}

TEST_P(NetworkTest, CommandsAreAtomicAndTakeAShardSuffix) {
    const std::string uid = SignIn();
    const Dict request{{"list", List{1, -70000, 2.5, "x", nullptr, DateTime{1234}}}};
    const Task<Value> echo = Functions::Call("probeEcho_3", request);
    EXPECT_FALSE(echo.IsCompleted());
    EXPECT_EQ(Await(echo), Value(Dict{{"uid", uid}, {"request", request}}));

    Await(Deposit(5));
    EXPECT_EQ(Await(Deposit(-1))["error"], "No debts");
    EXPECT_EQ(Await(Deposit(0)), Value(Dict{{"player", 5}, {"ledger", 5}}));
    EXPECT_TRUE(Await(Functions::Call("probeCheat", {}))["error"].HasValue());
    EXPECT_NE(FailureOf(Functions::Call("nothing", {})), "");
}

TEST_P(NetworkTest, NobodyGetsAtAnotherPlayersData) {
    const RealtimeRef root("vaultmarch-prod");
    EXPECT_EQ(FailureOf(Functions::Call("probeGreet", {})), "");
    EXPECT_EQ(FailureOf(Documents::Get("notes", "a")), "Not signed in");
    EXPECT_EQ(FailureOf(root.Child("tables/a").Set(1)), "Not signed in");
    EXPECT_EQ(FailureOf(RemoteConfig::Fetch()), "Not signed in");

    const std::string uid = SignIn();
    const Peer other = SignInPeer();
    Ask(other.Line, {{"op", "call"}, {"name", "probeDeposit"}});
    for (const std::string& failure :
         {FailureOf(Documents::Get("players", other.Uid)), FailureOf(Documents::Get("ledgers", other.Uid)),
          FailureOf(Documents::Set("players", uid, {{"coins", 9}})),
          FailureOf(Documents::Delete("ledgers", uid)),
          FailureOf(root.Child("diaries").Child(other.Uid).Get()), FailureOf(root.Child("diaries").Get()),
          FailureOf(root.Child("diaries").Update({{uid, 1}, {other.Uid, 1}})),
          FailureOf(root.Child("diaries").Child(other.Uid).RemoveOnDisconnect())}) {
        EXPECT_EQ(failure, "Permission denied");
    }
    EXPECT_TRUE(Await(root.Child("diaries").Child(uid).Get()).IsAbsent());

    int found = -1;
    std::string error;
    const Subscription query = Documents::Listen(DocumentQuery::WhereIdIn("ledgers", {other.Uid}),
                                                 {this, [&](const auto& all) { found = std::ssize(all); }});
    const Subscription diary = root.Child("diaries").Child(other.Uid).OnValue(
        {this, [&](const RealtimeEvent& event) { error = event.Error; }});
    Settle();
    EXPECT_EQ(found, 0);
    EXPECT_EQ(error, "Permission denied");
}

TEST_P(NetworkTest, ABadFrameClosesItsOwnConnectionOnly) {
    SignIn();
    // An array of four million empty maps would take hundreds of megabytes to decode: from a stranger it is
    // not even read.
    const std::string emptyMaps = std::string("\xdd\x00\x3f\xff\xf0", 5) + std::string(0x3ffff0, '\x80');
    const std::pair<std::string, int> cases[] = {
        {"\xc1", CloseCode::kMalformed},
        {MessagePack::Encode(List{1}), CloseCode::kMalformed},
        {std::string(60'000, '\x91'), CloseCode::kMalformed},
        {emptyMaps, CloseCode::kTooBig},
        {std::string(kLongestMessage + 1, 'x'), CloseCode::kTooBig},
    };
    for (const char* path : {"/backend", "/rooms"}) {
        for (const auto& [frame, code] : cases) {
            const Ptr<Channel> line = Connect(path);
            line->Send(frame);
            RunUntil([&] { return line->ClosedWith().has_value(); });
            // The server refuses a frame that is too long from its header, while the sender may still be
            // writing the rest: over sockets the refusal can then be lost as the connection is reset.
            const bool mayBeCut = code == CloseCode::kTooBig && GetParam() == NetworkForm::Sockets;
            if (mayBeCut && line->ClosedWith() == CloseCode::kAbnormal) continue;
            EXPECT_EQ(line->ClosedWith(), code) << path << " " << frame.size();
        }
    }
    // A request's id is a whole number, which its answer repeats.
    for (const Value& id : {Value(1.5), Value("1"), Value(nullptr)}) {
        const Ptr<Channel> line = Connect("/backend");
        line->Send(MessagePack::Encode(Dict{{"id", id}, {"op", "auth.guest"}, {"token", ""}}));
        RunUntil([&] { return line->Receive().has_value() || line->ClosedWith().has_value(); });
        EXPECT_EQ(line->ClosedWith(), CloseCode::kMalformed) << id.ToString();
    }
    EXPECT_EQ(Await(Deposit(1))["player"], 1);
}

TEST_P(NetworkTest, ARequestBeyondWhatTheBackendReadsFailsAtOnceAndClosesNothing) {
    SignIn();
    List numbers;
    for (int number = 0; number < 3000; ++number) numbers.Add(number);
    EXPECT_EQ(FailureOf(RealtimeRef("vaultmarch-prod").Child("tables/a").Set(numbers)),
              "The request is too large");
    EXPECT_EQ(FailureOf(Functions::Call("probeEcho", {{"text", std::string(200'000, 'x')}})),
              "The request is too large");
    EXPECT_EQ(Await(Deposit(1))["player"], 1);
    EXPECT_EQ(Await(Functions::Call("probeEcho", {{"text", std::string(60'000, 'x')}}))["request"]["text"],
              Value(std::string(60'000, 'x')));
}

TEST_P(NetworkTest, CallsFailOfflineAndAreNeverRepeated) {
    SignIn();
    network->SetOffline(true);
    EXPECT_EQ(Online::GetReachability(), Reachability::None);
    EXPECT_THAT(FailureOf(Deposit(1)), HasSubstr(kOffline));

    network->SetOffline(false);
    network->SetLatency(0.5);
    const double start = Time::Real();
    EXPECT_EQ(Await(Deposit(2))["player"], 2);
    EXPECT_GE(Time::Real() - start, 0.5);
}

TEST_P(NetworkTest, AKilledServerKeepsEveryAnsweredCommandAndNoHalfOfOne) {
    SignIn();
    int answered = 0;
    for (std::size_t round = 0; round < 3; ++round) {
        std::vector<Task<Value>> calls;
        for (int count = 0; count < 300; ++count) calls.push_back(Deposit(1));
        Await(calls[round * 10]);
        for (int count = 0; count < 300; ++count) calls.push_back(Deposit(1));
        KillServer();
        for (const Task<Value>& call : calls) answered += FailureOf(call).empty();
        RunFrames(5);

        const Value stored = Await(Deposit(0));
        EXPECT_GE(stored["player"].AsInt(), answered);
        EXPECT_EQ(stored["player"], stored["ledger"]);
    }
}

}  // namespace
}  // namespace vm
