/*
 * Plays matches against a room on a local network, where the test takes the server's part: it
 * sends scripted messages and looks at the pawns, cameras and events that come of them. A match is
 * entered with "i", filled by "sw", moved on by state ticks, and ended by "complete" or a closed
 * room. Many tests send things too early, twice or broken, since loading takes time and messages
 * do not wait for it. Others cut the connection, after which a new scene must report "loaded" to
 * the same room and take over.
 */
#include "engine/animation/Animator.h"
#include "engine/device/Device.h"
#include "engine/ui/Label.h"
#include "game/combat/definitions/PerkVisualsController.h"
#include "game/combat/presentation/EnemyPawn.h"
#include "game/combat/presentation/PlayerPawn.h"
#include "game/combat/presentation/ProjectilePawn.h"
#include "game/combat/presentation/dungeon/Pickups.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/match/GameSettings.h"
#include "game/match/MatchCameras.h"
#include "game/match/MatchWatchdog.h"
#include "game/match/VictoryStage.h"
#include "game/match/connection/RaidNetworkController.h"
#include "online/LocalNetwork.h"
#include "online/Sinks.h"
#include "support/BootedTest.h"
#include "support/MatchTest.h"

namespace vm {
namespace {

using testing::Contains;
using testing::Each;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Keeps what it was last told.
struct StatsProbe : Object, IStatsUpdateListener {
    void UpdateNetworkStats(const Ref<DynamicPawn>&, const NetworkStats& stats) override { Last = stats; }
    NetworkStats Last;
};

class MatchControllerTest : public MatchTest {
protected:
    // Events are noted in the order in which they fire. The listeners keep the bare pointers, so
    // the names have to be literals.
    void Hear(std::initializer_list<const char*> names) {
        for (const char* name : names) {
            EventManager::StartListening(name, {this, [this, name] { events.emplace_back(name); }});
        }
    }

    /// Two players of the local team and one of the other, before the countdown.
    void StartLineup() {
        EnterGameScene();
        Play("i", JoinInfo(MatchState::Init));
        const Dict opponent = Hero(4, 1);
        // The opponent stands in room 1 and the others in room 0, which matters once the match has
        // started.
        opponent.Set("rm", 1);
        Play("sw", Dict{{"e", List{opponent, Hero(kMe, 0), Hero(2, 0)}}});
        // Player 2 is last in the list, so waiting for that pawn covers the ones before it.
        ASSERT_TRUE(RunUntil([] { return Match().IsMatchActive && Match().GetEntityById("2"); }));
    }

    /// Runs until a new scene has said "loaded" in the same room.
    void ExpectSceneAnew() {
        // A Ref turns empty when its object is destroyed, which shows that the old scene is really
        // gone.
        const Ref<MatchController> old = Scenes::FindComponent<MatchController>();
        // The first "loaded" came from the scene that is being replaced, so the count must reach
        // 2. The helper therefore works once in a test.
        EXPECT_TRUE(RunUntil([&] { return room->CountHeard("loaded") == 2; }));
        EXPECT_FALSE(old);
        Play("i", JoinInfo(MatchState::Playing));
        EXPECT_TRUE(RunUntil([] { return Match().IsMatchStarted; }));
        EXPECT_FALSE(GameOperationsDirector::inst->ReconnectView->IsActiveSelf());
    }

    /// Rejoining takes a while: the old scene goes on playing meanwhile, with no match of its own.
    void LoseTheConnectionAWhile() const {
        // The stall is set before the drop, so that it already holds for the attempt to rejoin.
        network->Stall(3);
        network->DropConnections();
    }

    static Vec3 PlaceOf(int id) { return Match().GetPositionOfEntityById(std::to_string(id)); }
    static Dict Result() { return {{"winner", 0}, {"timeMS", 1000}, {"stats", List{List(), List()}}}; }

    std::vector<std::string> events;
};

TEST_F(MatchControllerTest, TheLineupLeadsThroughTheCountdownIntoTheMatch) {
    StartLineup();
    RunSeconds(0.5);
    // This state puts the local player at the origin, but during the lineup pawns stay at their
    // marks, as the positions below show.
    Tick(List{Dict{{"id", kMe}, {"x", 0}, {"z", 0}}});
    RunFrames(2);
    EXPECT_EQ(Scenes::FindComponents<PlayerPawn>().size(), 3u);
    EXPECT_EQ(room->CountHeard("ready"), 1);
    EXPECT_FALSE(Match().IsMatchStarted);
    EXPECT_EQ(VirtualCamera::Live()->Name(), "LineupCamera");
    EXPECT_EQ(PlaceOf(kMe), Match().mapRoot->Find("Own1")->Position());
    EXPECT_EQ(PlaceOf(2), Match().mapRoot->Find("Own2")->Position());
    EXPECT_EQ(PlaceOf(4), Match().mapRoot->Find("Other1")->Position());

    // The countdown gives player 2 a starting place, and the pawn has 3.5 seconds to get there.
    Play("countdown", Dict{{"r", 2}, {"ps", List{Dict{{"id", 2}, {"l", 0}, {"x", 1.5}, {"z", 3}}}}});
    RunSeconds(3.5);
    EXPECT_LT(glm::distance(PlaceOf(2), Vec3(1.5f, 0, 3)), 0.01f);
    EXPECT_EQ(VirtualCamera::Live()->Name(), "FollowCamera");
    Play("start", Dict{{"r", 2}});
    EXPECT_TRUE(Match().IsMatchStarted);
    EXPECT_TRUE(Match().myPlayerPawn->isMatchStarted);
    // The opponent from room 1 has left the view, so two of the three pawns are found.
    EXPECT_EQ(Scenes::FindComponents<PlayerPawn>().size(), 2u);
}

TEST_F(MatchControllerTest, ALostConnectionDuringTheWalkToTheStartLeavesNothingHalfDone) {
    StartLineup();
    Play("countdown", Dict{{"r", 2}, {"ps", List{Dict{{"id", kMe}, {"l", 0}, {"x", 1.5}, {"z", 3}}}}});
    // The walk is under way at this point; the test above gives it 3.5 seconds. The drop thus hits
    // a scene with movement still running.
    RunSeconds(1.5);
    LoseTheConnectionAWhile();
    ExpectSceneAnew();
}

TEST_F(MatchControllerTest, ALostConnectionDuringPortalTripsLeavesTheRoomsOfTheNextSceneBe) {
    StartMatch();
    Spawn(Hero(2, 0));
    const Dict trip{{"t", "pl"},
                    {"d", Dict{{"l", 1}, {"p", true}, {"s", false}, {"m", 0}, {"x", 2}, {"z", 3}}}};
    // The local player and a teammate both set out, so two trips are unfinished when the
    // connection goes.
    Tick(List{Dict{{"id", kMe}, {"q", List{trip}}}, Dict{{"id", 2}, {"q", List{trip}}}});
    LoseTheConnectionAWhile();
    ExpectSceneAnew();
    // Leaves time for anything remaining of the old trips to act on the new scene, which must stay
    // in room 0 although the trips led to 1.
    RunSeconds(2);
    EXPECT_EQ(Match().roomId, 0);
}

TEST_F(MatchControllerTest, AMapWithAnUnknownRoomIsNeverReady) {
    EnterGameScene();
    const Dict info = JoinInfo(MatchState::Init);
    // GetList hands out the list inside the join info and not a copy, so the changed name is what
    // gets sent.
    info.GetList("rooms").Set(1, "../../etc/passwd");
    Play("i", info);
    RunSeconds(1);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("../../etc/passwd")));
    // The server would start the match on "ready", so a client without its map must keep silent.
    EXPECT_EQ(room->CountHeard("ready"), 0);
}

TEST_F(MatchControllerTest, AMonsterStartsFromTheLatestStateUnlessItDiedWhileLoading) {
    StartMatch();
    // Broadcast leaves the spawns and the state after them to arrive close together, while the
    // monsters are still loading. Number 7 must then appear with health 40, and 8, which is in the
    // list of the dead, must not appear.
    room->Broadcast("sw", Dict{{"e", List{Monster(7), Monster(8)}}});
    Tick(List{Dict{{"id", 7}, {"hl", 40}}}, {{"f", List{8}}});
    RunSeconds(1);
    EXPECT_EQ(Match().GetEntityById("7").As<EnemyPawn>()->health, 40);
    EXPECT_FALSE(Match().GetEntityById("8"));
    // Inactive pawns are counted too, so a hidden leftover of number 8 would be found.
    EXPECT_EQ(Scenes::FindComponents<EnemyPawn>(Search::IncludeInactive).size(), 1u);
}

TEST_F(MatchControllerTest, OnlyVulnerableOpponentsInThePlayersLayerAreTargets) {
    StartMatch();
    Spawn(Hero(2, 0));
    const auto target = Spawn(Monster(7));
    // Each entry changes one field of a monster that would otherwise be a target: another room,
    // "in" set, no health, or the player's own team.
    const std::pair<const char*, Value> exceptions[] = {{"rm", 1}, {"in", true}, {"hl", 0}, {"tm", 0}};
    for (int id = 10; const auto& [key, value] : exceptions) {
        const Dict data = Monster(id++);
        data.Set(key, value);
        Spawn(data);
    }
    EXPECT_THAT(Match().GetTargetablePawns(), ElementsAre(target));

    Hear({"EnemyKilled"});
    // Number 10 dies as well, but it is in room 1, so a single EnemyKilled is heard.
    Tick({}, {{"f", List{7, 10}}});
    RunSeconds(5);
    EXPECT_THAT(events, ElementsAre("EnemyKilled"));
    // The pawn's object still exists after the death and is merely switched off.
    EXPECT_FALSE(target->GetObject()->IsActiveSelf());

    Play("leave", Dict{{"id", 2}});
    Step();
    EXPECT_EQ(Scenes::FindComponents<PlayerPawn>().size(), 1u);
}

TEST_F(MatchControllerTest, StatsListenersKeepTheLastProgressAndHearOfTheRespawn) {
    StartMatch();
    const Ptr<StatsProbe> probe = New<StatsProbe>();
    Match().RegisterStatsListener("1", probe);
    // The first number of each pair belongs to the player's team and the second to the other one.
    // Progress comes in percent, so 25 becomes 0.25.
    Tick({}, {{"t", List{1, 2}}, {"p", List{25, 50}}});
    // This tick carries no progress, so the values checked below must be kept from the one before.
    // Times to respawn come in milliseconds: 2500 becomes 2.5 seconds.
    Tick(
        List{Dict{{"id", kMe}, {"dd", true}, {"hl", 0}, {"tr", 2500}, {"rt", 5000}, {"ac", 0}, {"cl", 300}}});
    EXPECT_EQ(probe->Last.Progress.OtherTier, 2);
    EXPECT_EQ(probe->Last.Progress.TierProgress, 0.25f);
    EXPECT_EQ(probe->Last.TimeToRespawn, 2.5f);
    EXPECT_EQ(probe->Last.Ability.Cooldown, 300);
    EXPECT_FALSE(Match().IsAbilityAvailable());
}

TEST_F(MatchControllerTest, ABadEntrySparesTheOthersAndSixBadMessagesReconnect) {
    StartMatch();
    Spawn(Monster(7));
    const auto spared = Spawn(Monster(8));
    // The text in place of a number spoils the first entry. The second is still applied, and one
    // error is logged.
    Tick(List{Dict{{"id", 7}, {"hl", "much"}}, Dict{{"id", 8}, {"hl", 5}}});
    EXPECT_EQ(spared->health, 5);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Entity Had a Parse Error")));

    for (int count = 0; count < 5; ++count) Play("s", Dict());
    // A good state sets the count of bad ones back to zero. Without it the next five would make
    // ten in a row and already reconnect.
    Tick({});
    for (int count = 0; count < 5; ++count) Play("s", Dict());
    RunSeconds(2);
    EXPECT_TRUE(Match().IsMatchActive);
    EXPECT_THAT(TakeErrors(), Each(HasSubstr("Exception Parsing State Update")));
    // The sixth bad state in a row is the one that gives up the connection.
    Play("s", Dict());
    ExpectSceneAnew();
    TakeErrors();
}

TEST_F(MatchControllerTest, AProjectileIsShownOnceItIsBothLoadedAndFired) {
    // A prefab made for this test, whose name sets its pawns apart from the pooled ones when they
    // are counted.
    Assets::Add("test/Dart", "ProjectilePawn:");
    StartMatch();
    const auto announce = [&](int id, int owner = kMe) {
        const Dict dart{{"id", id}, {"p", "test/Dart"}, {"o", owner}, {"rm", 0},
                        {"x", 0},   {"z", 0},           {"an", 2}};
        Play("pr", Dict{{"e", List{dart}}});
        RunFrames(3);
    };
    // The match makes other projectiles ahead of time, which wait in their pools.
    const auto count = [](Search search) {
        return std::ranges::count_if(Scenes::FindComponents<ProjectilePawn>(search), [](const auto& pawn) {
            return pawn->GetObject()->Name().starts_with("Dart");
        });
    };

    // Nobody has the id 99, so no dart is made for that owner.
    announce(20, 99);
    // The end of dart 21 arrives before its announcement, which must then not bring it to life.
    Tick({}, {{"c", List{Dict{{"id", 21}}}}});
    announce(21);
    EXPECT_EQ(count(Search::IncludeInactive), 0);

    // Loaded but not yet fired: the dart may exist, but must not be active.
    announce(22);
    EXPECT_EQ(count(Search::ActiveOnly), 0);
    Match().MakeProjectileVisible("22", Vec3(0), false);
    // The other way round: 23 is fired before it is known, and appears as soon as it has loaded.
    Match().MakeProjectileVisible("23", Vec3(0), false);
    announce(23);
    EXPECT_EQ(count(Search::ActiveOnly), 2);

    Tick({}, {{"c", List{Dict{{"id", 22}}, Dict{{"id", 23}, {"wasHit", true}}}}});
    RunSeconds(0.2);
    // Counts inactive pawns too, so the darts are gone and not just hidden, whether they hit
    // something or not.
    EXPECT_EQ(count(Search::IncludeInactive), 0);
}

TEST_F(MatchControllerTest, PerksWaitForTheirPlayerAndAnUnknownOneIsOnlyLogged) {
    StartMatch();
    const auto perksOf = [](const char* path) {
        return Dict{{"pperks", List{Dict{{"id", 2}, {"p", List{path}}}}}};
    };
    // Player 2 does not exist yet, so both perks have to be kept until the pawn is spawned. The
    // good one must load in spite of the unknown one.
    Play("pp", perksOf("Design/Perks/Might"));
    Play("pp", perksOf("Design/Perks/Nothing"));
    const auto mate = Spawn(Hero(2, 0));
    RunSeconds(0.5);
    EXPECT_TRUE(mate->Perks().TryGetLoadedPerk(Assets::Get<const PerkSO>("Design/Perks/Might")));
    EXPECT_THAT(TakeErrors(), ElementsAre("Perks failed to load."));

    Hear({"AbilityLoaded"});
    // A perk chosen by the local player during the match is announced by an event once it has
    // loaded.
    Play("pc", Dict{{"id", kMe}, {"p", "Design/Perks/Vigor"}});
    RunSeconds(0.5);
    EXPECT_THAT(events, ElementsAre("AbilityLoaded"));
}

TEST_F(MatchControllerTest, NewTeamPowerupsReplaceTheOldAndOneThatCannotBeShownIsCollected) {
    StartMatch();
    const auto drop = [&](const char* kind, const char* id, bool isForTeam, int layer = 0) {
        const Dict pickup{{"t", kind}, {"i", id}, {"x", 0}, {"z", 20}};
        Play("pu", Dict{{"inv", isForTeam}, {"l", layer}, {"f", false}, {"p", List{pickup}}});
    };
    // A pickup that is not for the team stays when team ones arrive, while "new" takes the place
    // of "old".
    drop("s", "small", false);
    drop("t", "old", true);
    drop("t", "new", true);
    drop("?", "unknown", false);
    std::vector<std::string> lying;
    for (const Ref<Doober>& doober : Scenes::FindComponents<Doober>()) lying.push_back(doober->id);
    EXPECT_THAT(lying, testing::UnorderedElementsAre("small", "new"));

    // There is no layer 99, so this pickup has no place to lie.
    drop("b", "nowhere", false, 99);
    RunFrames(2);
    // Five drops have gone out by now, and the room has heard a single "pu" in return.
    EXPECT_EQ(room->CountHeard("pu"), 1);
    TakeErrors();
}

TEST_F(MatchControllerTest, TheRewardFollowsTheEndWhichWaitsForTheMap) {
    EnterGameScene();
    Hear({"MatchReward", "TournamentTimesUp"});
    room->Broadcast("i", JoinInfo(MatchState::Playing));
    // The reward is sent before the end of the tournament, but the events must come the other way
    // round.
    room->Broadcast("reward", Dict{{"reward", Dict{{"noReward", true}}}});
    Play("tournamentTimesUp", Dict());
    // The map is still loading, so neither message has been acted on yet.
    EXPECT_THAT(events, IsEmpty());
    RunSeconds(1);
    EXPECT_THAT(events, ElementsAre("TournamentTimesUp", "MatchReward"));
    EXPECT_TRUE(Match().IsTournamentTimesUp);
    EXPECT_FALSE(Match().IsMatchActive);
}

TEST_F(MatchControllerTest, TheVictoryStageShowsBothTeamsAndLeavingFreesTheMatch) {
    StartLineup();
    // The start comes with no countdown before it, so the match must get from the lineup into play
    // directly.
    Play("start", Dict{{"r", 2}});
    const auto monster = Spawn(Monster(7));
    Play("xp", Dict{{"l", 0}, {"xp", 12}, {"x", 0}, {"z", 20}, {"t", 60}});
    EXPECT_THAT(Scenes::FindComponents<Doober>(), testing::Not(IsEmpty()));
    Play("complete", Result());
    RunSeconds(3);
    // The dungeon stays for a little over three seconds after the end; then the stage replaces it
    // and the monster is destroyed.
    EXPECT_TRUE(monster);
    RunSeconds(0.5);
    EXPECT_FALSE(monster);
    EXPECT_EQ(VirtualCamera::Live()->Name(), "VictoryCamera");
    const VictoryStage& stage = *Match().victoryStage;
    EXPECT_EQ(PlaceOf(kMe), stage.victorySpawns[0]->Position());
    EXPECT_EQ(stage.victorySpawnsEnemies[0]->GetComponentInChildren<Label>()->GetText(), "Hero 4");
    // The local team has two players, so the third place on the stage is switched off.
    EXPECT_FALSE(stage.victorySpawns[2]->IsActiveSelf());
    RunFrames(2);
    const auto poseOf = [](int id) {
        return Match().GetEntityById(std::to_string(id)).As<PlayerPawn>()->animator->CurrentStateName();
    };
    // The result names team 0 as the winner, so the local player cheers and the opponent slumps.
    EXPECT_EQ(poseOf(kMe), "Cheer");
    EXPECT_EQ(poseOf(4), "Slump");

    Match().HandleOnExit();
    EXPECT_TRUE(ApplicationManager::inst->isReturningFromMatch);
    EXPECT_TRUE(RunUntil([] { return Scenes::ActiveName() == SceneNames::kMain; }));
    // After leaving on purpose there must be nothing to rejoin, and the seat in the room is given
    // up.
    EXPECT_FALSE(RaidNetworkController::inst->DoWeHaveReconnectInfo());
    EXPECT_THAT(room->Seats(), IsEmpty());
    RunSeconds(1);
    EXPECT_THAT(Scenes::FindComponents<Doober>(Search::IncludeInactive), IsEmpty());
    // The menu that the match returns to loads what it shows again, the events among it, over a few seconds.
    RunUntil([this] { return Assets::OpenHandleCount() == handlesInMenu; }, 10);
    // Asset handles must fall back to the number held before the match. The wait above may run
    // out, in which case this check shows both numbers.
    EXPECT_EQ(Assets::OpenHandleCount(), handlesInMenu);
}

TEST_F(MatchControllerTest, ARetryStartsOverOnTheSameConnection) {
    StartMatch();
    Match().HandleOnRetry();
    // The helper counts a second "loaded" in the same room, so the new scene did not move to
    // another one.
    ExpectSceneAnew();
    EXPECT_EQ(room->CountHeard("retry"), 1);
}

TEST_F(MatchControllerTest, AReloadGoesByTheMenuIntoANewRoomOfTheSameHost) {
    StartMatch();
    Play("reload", Dict{{"map", "MossyCrypt"}, {"tier", 1}, {"reloadData", Dict()}});
    EXPECT_TRUE(RunUntil([] { return Scenes::ActiveName() == SceneNames::kMain; }));
    EXPECT_THAT(room->Seats(), IsEmpty());
    ASSERT_TRUE(RunUntil([] { return MatchController::inst && Match().IsMatchActive; }));
    // The old room is empty and the new match has another id, so the client joined afresh instead
    // of rejoining.
    EXPECT_NE(RaidNetworkController::inst->GetRoomId(), room->Id());
}

TEST_F(MatchControllerTest, AServerErrorReloadsTheGameWithItsText) {
    EnterGameScene();
    // This code has no text of its own here, so the general one is shown, on the loading scene and
    // in the log.
    Play("error", Dict{{"code", 3}});
    EXPECT_TRUE(RunUntil([] { return IsTextShown("unknown error"); }));
    EXPECT_EQ(Scenes::ActiveName(), SceneNames::kLoad);
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("unknown error")));
}

TEST_F(MatchControllerTest, TheFourthSlowPingShowsTheBannerAndAQuickOneHidesIt) {
    StartMatch();
    RunSeconds(1);
    network->SetLatency(0.9);
    // Up to here fewer than four slow answers have come in, so the banner stays hidden. The fourth
    // falls within the next 3.5 seconds.
    RunSeconds(11);
    EXPECT_FALSE(IsTextShown("Slow connection"));
    RunSeconds(3.5);
    EXPECT_TRUE(IsTextShown("Slow connection"));
    network->SetLatency(0);
    RunSeconds(4);
    EXPECT_FALSE(IsTextShown("Slow connection"));
}

TEST_F(MatchControllerTest, ASilentServerIsLeftAndRejoined) {
    StartMatch();
    RunSeconds(1);
    room->AnswersPings = false;
    // At 19 seconds the silence has brought up the banner but not yet ended the match; the
    // rejoining follows after that.
    RunSeconds(19);
    EXPECT_TRUE(IsTextShown("Slow connection"));
    EXPECT_TRUE(Match().IsMatchActive);
    ExpectSceneAnew();
}

// The room may close while the scene that rejoined it is still waiting for the match: the menu that the
// player goes back to is then not hidden behind "Reconnecting...".
TEST_F(MatchControllerTest, ARoomThatClosesWhileTheRejoinedSceneWaitsLeavesForAnOpenMenu) {
    StartMatch();
    LoseTheConnectionAWhile();
    // The new scene has reported itself, but no "i" is sent to it, so it goes on waiting behind
    // the reconnect view.
    ASSERT_TRUE(RunUntil([&] { return room->CountHeard("loaded") == 2; }));
    EXPECT_TRUE(GameOperationsDirector::inst->ReconnectView->IsActiveSelf());
    room->Close();
    EXPECT_TRUE(RunUntil([] { return Scenes::ActiveName() == SceneNames::kMain; }));
    RunSeconds(1);
    EXPECT_FALSE(GameOperationsDirector::inst->ReconnectView->IsActiveSelf());
}

// Or it closes while that scene is still on its way: the player is not kept waiting for a match that is gone.
TEST_F(MatchControllerTest, ARoomThatClosesWhileTheRejoinedSceneLoadsIsGivenUp) {
    StartMatch();
    LoseTheConnectionAWhile();
    // The drop has to be seen first. At the start the seat still counts as connected, so the next
    // wait would be over at once.
    ASSERT_TRUE(RunUntil([&] { return !room->Seats().front()->IsConnected(); }));
    ASSERT_TRUE(RunUntil([&] {
        return room->Seats().front()->IsConnected() && RaidNetworkController::inst->GetRoomId() == room->Id();
    }));
    // Makes sure the moment is right: the client is back in the room, but its new scene has not
    // finished loading.
    ASSERT_EQ(room->CountHeard("loaded"), 1);
    room->Close();
    EXPECT_TRUE(RunUntil([] { return Scenes::ActiveName() == SceneNames::kMain; }, 20));
    EXPECT_FALSE(GameOperationsDirector::inst->ReconnectView->IsActiveSelf());
    // Without this the client could go on trying to get back into a room that is closed.
    EXPECT_FALSE(RaidNetworkController::inst->DoWeHaveReconnectInfo());
}

TEST_F(MatchControllerTest, TheServerHearsOfPauses) {
    StartMatch();
    Scenes::NotifyPause(true);
    // Follows the pause with no frame between, so both messages have to be sent, in this order,
    // and not just the final state.
    Scenes::NotifyPause(false);
    RunFrames(2);
    std::vector<bool> heard;
    for (const RoomMessage& message : room->Heard) {
        if (message.Type == "pause") heard.push_back(message.Payload["pauseStatus"].AsBool());
    }
    EXPECT_THAT(heard, ElementsAre(true, false));
}

using FrameRateSamplerTest = GameTest;

TEST_F(FrameRateSamplerTest, OnlyTheFirstMeasureOnADeviceCanTurnBatterySaveOn) {
    // Plays 15 seconds at a steady rate on a virtual clock, so a slow device can be tried out
    // quickly.
    const auto play = [](double fps) {
        FrameRateSampler sampler;
        sampler.Start();
        for (int frame = 0; frame < fps * 15; ++frame) {
            Time::AdvanceVirtualClock(1 / fps);
            sampler.CountFrame(-1);
        }
    };
    play(28.2);
    // Far too slow, but the first run at 28.2 has already used up the one measurement, so the
    // setting stays off.
    play(10);
    EXPECT_FALSE(GameSettings::BATTERY_SAVE.IsOn());

    // Forgets that a measurement was made, as on a new device. The limit lies between the 28.2
    // above and the 27.2 below.
    GameSettings::BATTER_SAVE_DETECT_PERFORMED.Set(false);
    play(27.2);
    EXPECT_EQ(Application::TargetFrameRate(), 30);
    // The rate is reported as a whole number, 27 for 27.2, and the ping in milliseconds, so the -1
    // passed for each frame becomes -1000.
    EXPECT_EQ(Analytics::Recorded().Events.back().Parameters,
              (Dict{{"ndx", 0}, {"save", 1}, {"fps", 27}, {"ping", -1000}}));
}

}  // namespace
}  // namespace vm
