/*
 * Plays the way from the main menu into a match against a local backend and network, and checks
 * how each attempt ends. Tests press buttons by their scene path or call the controllers directly,
 * wait until a scene, a text or a ticket turns up, and then read the stored ticket, the `outcomes`
 * list and the errors taken. The game must have been started before the controllers are used, so
 * StartGame comes first except where a test prepares the boot itself. Latency, dropped connections
 * and prepared replies are set in between to hit one moment of the exchange.
 */
#include "core/Codec.h"
#include "engine/device/Preferences.h"
#include "engine/ui/Button.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/match/TierMapSO.h"
#include "game/match/connection/GameController.h"
#include "game/match/connection/MatchmakerManager.h"
#include "game/match/connection/RaidNetworkController.h"
#include "game/match/connection/TestContentManager.h"
#include "game/social/PartyManager.h"
#include "local/backend/HostedRoom.h"
#include "online/LocalNetwork.h"
#include "online/Sinks.h"
#include "support/BootedTest.h"
#include "support/PlayerTest.h"

namespace vm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// The way into a match, whose scene is left empty.
class PlayFlowTest : public PlayerTest {
protected:
    // Runs before the test body, so the scene is registered by the time a match wants to load it.
    PlayFlowTest() { Assets::Add("scenes/Game", "children: []"); }

    // Looked up anew on each call, so a test that reloads the game does not hold on to an earlier
    // instance.
    static GameController& Flow() { return *GameController::inst; }
    static RaidNetworkController& Connection() { return *RaidNetworkController::inst; }
    // The object must already be in the scene, which is why tests wait for a text or scene before
    // they click.
    static void Click(std::string_view path) { Scenes::Find(path)->GetComponent<Button>()->Click(); }

    bool Reaches(const char* scene) {
        return RunUntil([scene] { return Scenes::ActiveName() == scene; });
    }
    bool Shows(const char* text) {
        return RunUntil([text] { return IsTextShown(text); });
    }
    // Copies the ticket out of the transaction. An empty result means that the backend holds none
    // under the player's UID, either because none was written or because it has been used up or
    // deleted.
    std::optional<Dict> StoredTicket() {
        std::optional<Dict> ticket;
        backend.Transact([&](Store& db) { ticket = db.Find("tickets", Player().GetUID()); });
        return ticket;
    }
    /// Notes in `outcomes` how it ends.
    MatchRequest RequestFor(const char* map, const char* type) {
        // The inner lambda captures the literal's pointer by value, so it may run long after
        // RequestFor has returned. Each call appends one word, so the list shows the order of the
        // outcomes and also an outcome that came twice.
        const auto note = [this](const char* outcome) {
            return [this, outcome] { outcomes.push_back(outcome); };
        };
        return {.MapName = map,
                .MatchmakeType = type,
                .OnSuccess = {this, note("match")},
                .OnFail = {this, note("fail")},
                .OnCancel = {this, note("cancel")}};
    }
    // The "ttl" is a point in server time and not a duration: Offer(60) ends sixty seconds from
    // now, and Offer(0) has run out as soon as it is made.
    Dict Offer(double secondsLeft) const {
        return {{"matchID", "M1"},
                {"host", Backend::kMatchHost},
                {"roomID", "R1"},
                {"sessionID", "S1"},
                {"ttl", Player().ServerTime().AddSeconds(secondsLeft).UnixMilliseconds}};
    }

    std::vector<std::string> outcomes;
};

TEST_F(PlayFlowTest, PlayLeadsIntoTheMatchAndAReloadBackIntoIt) {
    StartGame();
    EXPECT_EQ(GameController::GetMapConfig(1)->Name(), "MossyCrypt");
    Click("PlayButton");
    ASSERT_TRUE(Shows("3s"));
    ASSERT_TRUE(Reaches("Game"));
    // Kept for the comparison after the reload: an equal seat shows that the player came back to
    // the same match and was not given a new one.
    const std::optional<ReconnectionInfo> seat = Connection().TryGetReconnectInfo();
    ASSERT_TRUE(seat);
    // The ticket is gone once it has led to a match.
    EXPECT_FALSE(StoredTicket());
    EXPECT_EQ(Preferences::GetString("URL"), Backend::kMatchHost);

    RunFrames(5);
    ApplicationManager::inst->ReloadGame();
    // The left side is waited for first. Without it the Game scene that is still active would
    // satisfy the second wait before the reload had begun.
    ASSERT_TRUE(Reaches("Load") && Reaches("Game"));
    EXPECT_EQ(Connection().TryGetReconnectInfo(), seat);

    // A drop that finds no match controller is mended too, and each join opens a new retry window.
    for (int drop = 0; drop < 2; ++drop) {
        network->DropConnections();
        RunSeconds(12);
        EXPECT_TRUE(backend.FindRoom("raid", seat->MatchID)->Seats().front()->IsConnected());
        EXPECT_EQ(Scenes::ActiveName(), "Game");
    }
}

TEST_F(PlayFlowTest, ANewPlayerGoesStraightIntoTheTutorial) {
    backend.Settings.Switches.Clear();
    // An empty reply makes the ticket request fail, so the test also covers the way on from the
    // error: its button must still bring the player into the tutorial.
    backend.Settings.NextReplies.Set("createMatchTicket", Dict());
    Scenes::LoadAsync("Boot");
    ASSERT_TRUE(Shows("Code MM00."));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Code MM00.")));

    GameOperationsDirector::inst->ErrorActionButton->Click();
    ASSERT_TRUE(Reaches("Game"));
    // The scene is called "Game" for other maps as well, so the reported request is what shows
    // that the tutorial was chosen.
    EXPECT_TRUE(std::ranges::any_of(Analytics::Recorded().Events, [](const ReportedEvent& event) {
        return event.Name == "matchmake_request" && event.Parameters["map"] == "Tutorial_Map1";
    }));
}

TEST_F(PlayFlowTest, AStoredPartyThatCannotBeReachedIsLeft) {
    // Set before the start, because the stored party is looked up while the game starts.
    Preferences::SetString("partyId", "abcdefgh");
    StartGame();
    TakeErrors();
    EXPECT_EQ(PartyManager::inst->GetStoredPartyId(), "");
    EXPECT_FALSE(PartyManager::inst->IsInParty());
}

TEST_F(PlayFlowTest, ASearchEndsByCancelPauseOrFailure) {
    StartGame();
    // The player's cancel, a pause followed by a resume, and a ticket that vanishes from the
    // backend. The last one must stay last, since the message checked after the loop belongs to
    // it.
    const std::vector<std::function<void()>> endings{
        [] { Click("CancelSearch"); }, [] { Scenes::NotifyPause(true), Scenes::NotifyPause(false); },
        [&] { backend.Transact([](Store& db) { db.Delete("tickets", Player().GetUID()); }); }};
    for (const auto& end : endings) {
        Flow().HandleOnPlay();
        ASSERT_TRUE(Shows("3s")) << "Each search counts down afresh";
        end();
        RunSeconds(5);
        EXPECT_FALSE(Flow().IsConnecting);
        EXPECT_FALSE(StoredTicket());
        EXPECT_FALSE(Scenes::Find("Matchmaking"));
    }
    EXPECT_TRUE(IsTextShown("Could not connect to a match."));
}

TEST_F(PlayFlowTest, ACancelThatOvertakesTheReplyEndsInOneOutcome) {
    StartGame();
    // With a delay on the network, the cancel below is issued while the reply to the request is
    // still on its way.
    network->SetLatency(0.2);
    for (const MatchRequest& request :
         {RequestFor("MossyCrypt", "trophy"), RequestFor("Tutorial_Map1", "solo")}) {
        MatchmakerManager::inst->CreateMatchRequest(request);
        MatchmakerManager::inst->CancelMatchRequest(false);
        RunSeconds(6);
    }
    // Two requests give exactly two entries, so neither reports both its match and its cancel.
    EXPECT_THAT(outcomes, ElementsAre("cancel", "match")) << "A solo match is made at once";
}

TEST_F(PlayFlowTest, ACancelCutOffByTheNetworkLeavesTheSearchToItsTicket) {
    StartGame();
    // Cut before the deletion reaches the backend, the ticket stays and the player cancels again; cut after
    // it, the ticket is gone and so is the search.
    for (const auto [cutAfter, ticketStays] : {std::pair{0.2, true}, {0.7, false}}) {
        Flow().HandleOnPlay();
        ASSERT_TRUE(Shows("3s"));
        // Raised only once the search is up, so that the cancel is slow and the ticket's creation
        // is not. A message now needs 0.6 seconds: after 0.2 the deletion is still under way,
        // while after 0.7 it has arrived but its answer has not.
        network->SetLatency(0.6);
        Click("CancelSearch");
        RunSeconds(cutAfter);
        network->SetOffline(true);
        RunSeconds(1);
        network->SetOffline(false);
        network->SetLatency(0);
        RunSeconds(0.5);
        ASSERT_EQ(StoredTicket().has_value(), ticketStays) << cutAfter;
        // With the ticket gone there is no second click, so that search has to end by itself.
        if (ticketStays) Click("CancelSearch");
        RunSeconds(3);
        EXPECT_FALSE(Scenes::Find("Matchmaking")) << cutAfter;
        EXPECT_FALSE(StoredTicket());
    }
    EXPECT_TRUE(IsTextShown("Could not connect to a match."));
}

TEST_F(PlayFlowTest, ADirectRequestWritesItsOwnTicketAndForcesIt) {
    StartGame();
    Player().GetRawData().Set("mmt", 1);
    MatchRequest request = RequestFor("MossyCrypt", "trophy");
    request.Trophies = 125;
    MatchmakerManager::inst->CreateForceMatchRequest(request);
    // Short enough that the ticket is still stored and can be read before the match is made.
    RunSeconds(0.5);
    // The lists step by 50 and by 100, with one step on either side of a middle value close to
    // 125: 150 in the narrow list and 100 in the wide one.
    EXPECT_EQ(StoredTicket().value()["tropies"], (List{100, 150, 200}));
    EXPECT_EQ(StoredTicket().value()["wideTrophies"], (List{0, 100, 200}));
    RunSeconds(1);

    MatchmakerManager::inst->CreateForceMatchRequest(RequestFor("Nowhere", "trophy"));
    RunSeconds(1);
    EXPECT_THAT(outcomes, ElementsAre("match", "fail"));
}

TEST_F(PlayFlowTest, AnOfferedSeatIsTakenUnlessItHasRunOutOrWasJustRefused) {
    StartGame();
    // Tells whether a seat is held after the offer, so a seat left from an earlier offer would
    // count too. That is why the empty offer below must come out false: it clears the seat
    // accepted just before.
    const auto accepts = [](const Value& offer) {
        Connection().TrySetReconnectInfo(offer);
        return Connection().DoWeHaveReconnectInfo();
    };
    EXPECT_FALSE(accepts(Offer(0)));
    EXPECT_TRUE(accepts(Offer(60)));
    EXPECT_FALSE(accepts({}));
    EXPECT_TRUE(accepts(Offer(60)));

    Flow().HandleOnPlay();  // There is no such room.
    AwaitMenu();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Failed Reconnect Info")));
    // The refusal is remembered for one offer: the first after it is turned down, and the same
    // offer made again is accepted.
    EXPECT_FALSE(accepts(Offer(60)));
    EXPECT_TRUE(accepts(Offer(60)));

    // Once the server stops holding the seat, Play matchmakes instead of being turned away by the room.
    EXPECT_TRUE(accepts(Offer(5)));
    // Outlasts the five seconds of the offer, so the seat has expired when Play is pressed.
    RunSeconds(6);
    Flow().HandleOnPlay();
    EXPECT_TRUE(RunUntil([this] { return StoredTicket().has_value(); }));
    EXPECT_THAT(TakeErrors(), testing::IsEmpty());
}

TEST_F(PlayFlowTest, ARefusedRejoinMayBeRetriedForHalfAMinute) {
    StartGame();
    // Lasts far longer than the test, so the seat's own end plays no part in when the retries
    // stop.
    Connection().TrySetReconnectInfo(Offer(600));
    Flow().AttemptReconnect();
    // The first retry comes a second after the refusal and leads back to the popup. The second
    // comes more than thirty seconds after it and ends in a code. With the first attempt that
    // makes the three errors counted below.
    for (const double secondsLater : {1, 30}) {
        ASSERT_TRUE(Shows("Connection lost"));
        RunSeconds(secondsLater);
        Click("SimplePopup/Primary");
        ASSERT_TRUE(Shows("Entering the dungeon"));
    }
    EXPECT_TRUE(Shows("Code Play22."));
    EXPECT_FALSE(Connection().DoWeHaveReconnectInfo());
    EXPECT_EQ(TakeErrors().size(), 3u);
}

TEST_F(PlayFlowTest, AFailedFirstConnectionGoesToItsCallerOrEndsInACode) {
    StartGame();
    Flow().HandlePartyPlay(Backend::kMatchHost, "NotMine", {this, [this] { outcomes.push_back("caller"); }});
    ASSERT_TRUE(RunUntil([] { return !Flow().IsConnecting; }));
    EXPECT_THAT(outcomes, ElementsAre("caller"));
    // The refusal is logged twice, yet the caller's action ran once.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("onAuth failed"), HasSubstr("onAuth failed")));

    // The first message also contains "parsing" but must give its own code, so the more specific
    // text takes precedence. The codes differ, so one left on screen by an earlier pass cannot
    // satisfy the next check.
    for (const auto& [message, code] : {std::pair{"parsing: room not found", "Play21."},
                                        {"parsing", "Play24."},
                                        {"Left Room - 1011", "Play23."}}) {
        const CloseCallback onClose = GameController::getOnErrorAction([] {});
        onClose(message, false);
        onClose("Cannot reconnect", false);  // Only logged.
        EXPECT_TRUE(Shows(code));
    }
}

TEST_F(PlayFlowTest, AReloadReplyWithAMessageWaitsForItsButton) {
    StartGame();
    backend.Settings.NextReplies.Set("getAllPopups", Dict{{"reload", true}, {"message", "A new season!"}});
    Player().GetAllPopups();
    ASSERT_TRUE(Shows("A new season!"));
    // The player is given no way to decline the reload.
    EXPECT_FALSE(Scenes::Find("SimplePopup/Secondary"));
    Click("SimplePopup/Primary");
    AwaitMenu();
}

TEST_F(PlayFlowTest, AnAuthorsTestMatchNeedsNoTicket) {
    StartGame();
    Build("TestContentManager: {Map: Design/Maps/FrozenHalls}");
    TestContentManager::inst->LoadMap();
    ASSERT_TRUE(Reaches("Game"));
    // Even without a ticket the match is joined through a room that has an id.
    EXPECT_NE(Connection().GetRoomId(), "");
    TestContentManager::inst->ExitMap();
    EXPECT_TRUE(Reaches("Main"));
}

TEST_F(PlayFlowTest, AnAuthorsTestMatchSendsItsPerksAsAnArrayOfNamesInOrder) {
    StartGame();
    Build(
        "TestContentManager: {Map: Design/Maps/FrozenHalls, StartingPerks: [Design/Perks/Focus, null, "
        "Design/Perks/Brutality]}");
    const Dict join = TestContentManager::inst->JoinData();
    // Parsed before it is compared, so the spacing of the text does not matter. The null keeps its
    // place, and the names after it keep their positions.
    EXPECT_EQ(Json::Parse(join.GetString("perks")), Value(List{"Focus", nullptr, "Brutality"}));
    // An empty list is sent as no text at all.
    EXPECT_EQ(join.GetString("abilities"), "");
}

}  // namespace
}  // namespace vm
