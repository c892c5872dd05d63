#include "core/Codec.h"
#include "core/Text.h"
#include "online/Auth.h"
#include "online/Documents.h"
#include "online/Functions.h"
#include "online/NetworkTest.h"
#include "online/Realtime.h"

namespace vm {
namespace {

using testing::ElementsAre;

RealtimeRef Table() {
    return RealtimeRef("vaultmarch-prod").Child("tables/a");
}

Dict TreeRequest(const char* operation, const Dict& arguments) {
    arguments.SetAll({{"op", operation}, {"instance", "vaultmarch-prod"}});
    return arguments;
}

/// Notes what listeners hear.
struct Ears : Object {
    RealtimeRef::Listener Values() {
        return {this, [this](const RealtimeEvent& event) { Heard.push_back(Json::Write(event.Data)); }};
    }
    RealtimeRef::Listener Keys(const std::string& mark) {
        return {this, [this, mark](const RealtimeEvent& event) { Heard.push_back(mark + event.Key); }};
    }
    Callback<void(const std::vector<DocumentSnapshot>&)> Ids() {
        return {this, [this](const std::vector<DocumentSnapshot>& documents) {
                    Heard.emplace_back();
                    for (const DocumentSnapshot& document : documents) Heard.back() += document.Id;
                }};
    }

    std::vector<std::string> Heard;
};

TEST_P(NetworkTest, DocumentsAreSetMergedAndDeleted) {
    SignIn();
    std::vector<bool> existed;
    const Subscription listener = Documents::Listen(
        "notes", "a", {this, [&](const DocumentSnapshot& note) { existed.push_back(note.Exists); }});
    EXPECT_EQ(FailureOf(Documents::Update("notes", "a", {{"x", 1}})), "There is no document to update");
    Await(Documents::Set("notes", "a", {{"x", 1}, {"y", 1}}));
    Await(Documents::Update("notes", "a", {{"y", 2}, {"at", ServerTimestamp()}}));

    const Dict note = Await(Documents::Get("notes", "a")).Data;
    EXPECT_EQ(note.GetInt("x") + note.GetInt("y"), 3);
    EXPECT_TRUE(note["at"].IsTimestamp());
    Await(Documents::Delete("notes", "a"));
    EXPECT_THAT(existed, ElementsAre(false, true, true, false));

    // What is stored here could otherwise be too deep for the frames of those who read it.
    Dict deep;
    for (int depth = 0; depth < 50; ++depth) deep = Dict{{"a", deep}};
    EXPECT_NE(FailureOf(Documents::Set("notes", "a", deep)), "");
    EXPECT_NE(FailureOf(Table().Set(Json::Parse(std::string(50, '[') + "1" + std::string(50, ']')))), "");
}

TEST_P(NetworkTest, QueriesFollowTheirDocuments) {
    SignIn();
    Ears equal, contains, named;
    const Subscription listeners[] = {
        Documents::Listen(DocumentQuery::WhereEqual("notes", "g", "red"), equal.Ids()),
        Documents::Listen(DocumentQuery::WhereContains("notes", "f", "me"), contains.Ids()),
        Documents::Listen(DocumentQuery::WhereIdIn("notes", {"c", "a"}), named.Ids())};
    Await(Documents::Set("notes", "b", {{"g", "red"}, {"f", "me"}}));
    Await(Documents::Set("notes", "a", {{"g", "red"}, {"f", List{"you", "me"}}}));
    Await(Documents::Update("notes", "b", {{"g", "blue"}}));
    Await(Documents::Delete("notes", "a"));

    EXPECT_THAT(equal.Heard, ElementsAre("", "b", "ab", "a", ""));
    EXPECT_THAT(contains.Heard, ElementsAre("", "a", ""));
    EXPECT_THAT(named.Heard, ElementsAre("", "a", ""));
    EXPECT_THROW(DocumentQuery::WhereIdIn("notes", std::vector<std::string>(11)), ValueError);
}

TEST_P(NetworkTest, DocumentTransactionsRunAgainAfterAConflict) {
    SignIn();
    const auto claim = [](DocumentTransaction& slot) {
        if (slot.Snapshot.Exists) return false;
        slot.Set({{"taken", true}});
        return true;
    };
    const std::vector claims{Documents::RunTransaction("notes", "slot", claim),
                             Documents::RunTransaction("notes", "slot", claim)};
    EXPECT_THAT(Await(WhenAll(claims)), ElementsAre(true, false));
}

TEST_P(NetworkTest, TreesDropEmptyThingsAndKeepKeyOrder) {
    SignIn();
    Await(Table().Set(Json::Parse(R"({"b-":1,"b":{"c":[]},"slots":[{"x":1},{"x":2}],"a":null,"n":5})")));
    Await(Table().Update({{"slots/1/x", 3}, {"b/d", ""}, {"n/deeper", true}}));
    EXPECT_EQ(Json::Write(Await(Table().Get())),
              R"({"b":{"d":""},"b-":1,"n":{"deeper":true},"slots":[{"x":1},{"x":3}]})");
    EXPECT_TRUE(Await(RealtimeRef("vaultmarch-party-prod").Child("tables/a").Get()).IsAbsent());
    EXPECT_NE(FailureOf(Table().Child("a.b").Set(1)), "");

    Await(Table().Set(ServerTimestamp()));
    EXPECT_TRUE(Await(Table().Get()).IsInteger());
}

// A list is stored as a node keyed by indexes, and one written with an empty element, or at one index past
// its end, has a gap: it reads as a list again, with null there, as long as more than half of it is there.
TEST_P(NetworkTest, AListWithAGapStaysAList) {
    SignIn();
    const std::pair<const char*, const char*> kCases[] = {
        {R"({"slots":[{"x":1},null,{"x":3}]})", R"({"slots":[{"x":1},null,{"x":3}]})"},
        {R"({"slots":[{"x":1},{},{"x":3}]})", R"({"slots":[{"x":1},null,{"x":3}]})"},
        {R"({"slots":{"0":1,"1":2,"4":5}})", R"({"slots":[1,2,null,null,5]})"},
        {R"({"slots":{"0":1,"7":8}})", R"({"slots":{"0":1,"7":8}})"},
        {R"({"slots":{"1":2}})", R"({"slots":{"1":2}})"},
        {R"({"slots":{"0":1,"01":2}})", R"({"slots":{"0":1,"01":2}})"},
        {R"({"slots":{"0":1,"x":2}})", R"({"slots":{"0":1,"x":2}})"},
    };
    for (const auto& [written, read] : kCases) {
        Await(Table().Set(Json::Parse(written)));
        EXPECT_EQ(Json::Write(Await(Table().Get())), read) << written;
    }
    Await(Table().Set(Json::Parse(R"({"slots":[{"x":1},{"x":2}]})")));
    Await(Table().Update({{"slots/3/x", 4}}));
    EXPECT_EQ(Json::Write(Await(Table().Get())), R"({"slots":[{"x":1},{"x":2},null,{"x":4}]})");
}

TEST_P(NetworkTest, AValueListenerHearsEveryChangeAndNothingOlderThanItsOwnWrites) {
    SignIn();
    const Peer other = SignInPeer();
    Ears ears;
    const Subscription listener = Table().Child("x").OnValue(ears.Values());
    Settle();
    for (const int value : {1, 2})
        Ask(other.Line, TreeRequest("tree.write", {{"values", Dict{{"tables/a/x", value}}}}));
    Settle();

    // The other player's 3 reaches the server first, but this client only after it has written 4 and 5.
    network->Stall(1);
    Ask(other.Line, TreeRequest("tree.write", {{"values", Dict{{"tables/a/x", 3}}}}));
    Table().Child("x").Set(4).FireAndForget();
    Table().Set(Dict{{"x", 5}}).FireAndForget();
    EXPECT_EQ(ears.Heard.size(), 3u);
    Settle();
    EXPECT_THAT(ears.Heard, ElementsAre("null", "1", "2", "4", "5"));

    EXPECT_NE(FailureOf(RealtimeRef("vaultmarch-prod").Child("tables").Set(Dict{{"a", Dict{{"x", 6}}}})), "");
    Settle();
    EXPECT_EQ(ears.Heard.back(), "5") << "A refused write is taken back";
}

TEST_P(NetworkTest, ChildListenersKeepToTheirWindow) {
    SignIn();
    Await(Table().Set(Dict{{"a", 1}, {"b", Dict{{"x", 1}, {"y", 2}}}, {"c", 3}, {"d", 4}}));
    EXPECT_THAT(Await(Table().GetChildren({.First = 1})).Keys(), ElementsAre("a"));
    EXPECT_THAT(Await(Table().GetChildren({.EndAt = "c", .Last = 2})).Keys(), ElementsAre("b", "c"));
    // A window's counts are whole numbers from 0.
    const Peer hand = SignInPeer();
    for (const char* count : {"first", "last"}) {
        const Dict whole = TreeRequest("tree.children", {{"path", "tables/a"}, {count, 1}});
        EXPECT_EQ(Ask(hand.Line, whole)["result"].AsDict().Count(), 1) << count;
        for (const Value& sent : {Value(-1), Value(1.5), Value("1"), Value(nullptr)}) {
            const Dict request = TreeRequest("tree.children", {{"path", "tables/a"}, {count, sent}});
            EXPECT_TRUE(Ask(hand.Line, request).Contains("error")) << count << " " << sent.ToString();
        }
    }

    Ears ears;
    const Subscription added = Table().OnChildAdded({.StartAt = "b", .Last = 2}, ears.Keys("+"));
    const Subscription removed = Table().OnChildRemoved(ears.Keys("-"));
    Await(Table().Child("e").Set(5));
    Await(Table().Child("a").Remove());
    EXPECT_THAT(ears.Heard, ElementsAre("+c", "+d", "+e", "-a"));

    int calls = 0;
    Subscription once;
    once = Table().OnChildAdded({}, {this, [&] { ++calls, once.Stop(); }});
    Settle();
    EXPECT_EQ(calls, 1);
}

TEST_P(NetworkTest, OfTwoClientsRacingForOneSeatExactlyOneWins) {
    SignIn();
    const Peer rival = SignInPeer();
    const std::string swap = MessagePack::Encode(
        TreeRequest("tree.swap", {{"id", 1}, {"path", "tables/a"}, {"expect", nullptr}, {"value", "rival"}}));
    for (const double latency : {0.0, 0.2}) {
        Await(Table().Remove());
        network->SetLatency(latency);
        const RealtimeOutcome mine = Await(Table().RunTransaction({this, [&](Value& seat) {
                                                                       if (seat.HasValue()) return false;
                                                                       rival.Line->Send(swap);
                                                                       seat = "me";
                                                                       return true;
                                                                   }}));
        const bool rivalWon = NextFrame(rival.Line)["result"]["written"].AsBool();
        EXPECT_NE(mine.IsCommitted, rivalWon);
        EXPECT_EQ(mine.Data, rivalWon ? "rival" : "me");
        EXPECT_EQ(Await(Table().Get()), mine.Data);
    }
}

// A member left behind by a lobby that closed, or that let it go, must not bring back a stray piece of it.
TEST_P(NetworkTest, AnUpdateOfWhatExistsLeavesAGoneNodeGone) {
    SignIn();
    Await(Table().Remove());
    EXPECT_FALSE(Await(Table().UpdateExisting({"players", "me"}, {{"isReady", true}})).IsCommitted);
    EXPECT_TRUE(Await(Table().Get()).IsAbsent());

    Await(Table().Set(Json::Parse(R"({"players":{"you":{"isReady":false}},"slots":[{"x":1},{"x":2}]})")));
    EXPECT_FALSE(Await(Table().UpdateExisting({"players", "me"}, {{"isReady", true}})).IsCommitted);
    EXPECT_TRUE(
        Await(Table().UpdateExisting({"players", "you"}, {{"isReady", true}, {"team", 1}})).IsCommitted);
    EXPECT_TRUE(Await(Table().UpdateExisting({"slots", "1"}, {{"x", 3}})).IsCommitted);
    EXPECT_TRUE(Await(Table().UpdateExisting({}, {{"state", 2}})).IsCommitted);
    EXPECT_EQ(Json::Write(Await(Table().Get())),
              R"({"players":{"you":{"isReady":true,"team":1}},"slots":[{"x":1},{"x":3}],"state":2})");
}

TEST_P(NetworkTest, OnDisconnectWritesRunWhenEitherSideIsKilled) {
    for (const bool killsServer : {false, true}) {
        SignIn();
        Await(Table().Set(Dict{{"gone", 1}, {"kept", 1}, {"kept2", 1}}));
        Await(Table().UpdateOnDisconnect({{"gone", nullptr}, {"kept", 2}, {"kept2", 2}}));
        Await(Table().Child("kept").CancelOnDisconnect());
        EXPECT_EQ(Await(Table().Child("gone").Get()), 1);
        if (killsServer) KillServer();
        KillClient();
        SignIn();
        EXPECT_EQ(Await(Table().Get()), Value(Dict{{"kept", 1}, {"kept2", 2}}));
    }
}

TEST_P(NetworkTest, ALostConnectionComesBackWithItsListenersAndWrites) {
    SignIn();
    const Peer other = SignInPeer();
    Ears values, notes;
    const Subscription node = Table().OnValue(values.Values());
    const Subscription query = Documents::Listen(DocumentQuery::WhereIdIn("notes", {"a"}), notes.Ids());
    Settle();

    network->SetOffline(true);
    Ask(other.Line, TreeRequest("tree.write", {{"values", Dict{{"tables/a/theirs", 1}}}}));
    const std::vector writes{Table().Child("mine").Set(1), Documents::Set("notes", "a", {})};
    RunSeconds(0.5);
    network->SetOffline(false);
    Await(WhenAll(writes));

    EXPECT_THAT(values.Heard, ElementsAre("null", R"({"mine":1})", R"({"mine":1,"theirs":1})"));
    EXPECT_EQ(notes.Heard.back(), "a");
}

TEST_P(NetworkTest, AWriteMadeBeforeASignOutArrivesAsItsWriterWhoThenStaysSignedOut) {
    const std::string first = SignIn();
    network->SetOffline(true);
    const Task<> write = Table().Child("mine").Set(1);
    Auth::SignOut();
    RunSeconds(0.5);
    network->SetOffline(false);

    EXPECT_EQ(FailureOf(write), "");
    EXPECT_THAT(FailureOf(Functions::Call("probeDeposit", {{"amount", 1}})),
                testing::HasSubstr("Not signed in"));
    EXPECT_NE(SignIn(), first);
    EXPECT_EQ(Await(Table().Child("mine").Get()), 1);
}

}  // namespace
}  // namespace vm
