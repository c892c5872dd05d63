// From the keys and fingers to the messages that the room hears.
#include "core/Random.h"
#include "engine/input/Input.h"
#include "engine/render/LineRenderer.h"
#include "engine/ui/Ui.h"
#include "game/combat/presentation/PlayerPawn.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/match/connection/GameController.h"
#include "game/match/connection/RaidNetworkController.h"
#include "game/match/control/Joystick.h"
#include "game/match/control/PlayerControlManager.h"
#include "game/match/control/PlayerPredictionController.h"
#include "game/match/control/Reticles.h"
#include "online/LocalNetwork.h"
#include "support/MatchTest.h"

namespace vm {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The tolerance is the radius of a circle around the expected point and not a limit for each axis.
MATCHER_P2(IsAbout, expected, tolerance, "") {
    *result_listener << fmt::format("which is ({}, {})", arg.x, arg.y);
    return glm::distance(arg, expected) <= tolerance;
}

// Feeds keys and touches into a running match and compares two results: where the prediction puts
// the hero, and which messages arrive in `room->Heard`. In those, "m" is a move and "a" a cast.
class PlayerControlTest : public MatchTest {
protected:
    void Start(const std::string& weapon = "Sword_Neutral") {
        StartMatch(weapon);
        // The first state message after the prediction has registered starts it.
        RunSeconds(0.5);
        Tick(List{Dict{{"id", kMe}, {"t", "p"}, {"tc", 0}}});
        RunSeconds(0.2);
        // Drops what was sent during the start, so that tests count only the messages they cause.
        room->Heard.clear();
    }

    static PlayerPawn& Me() { return *Match().myPlayerPawn; }
    static PlayerPredictionController& Prediction() { return *Me().predictionController; }
    // The predicted place on the ground, with the world's z as the second coordinate. It may
    // differ from the position of the pawn's object.
    static Vec2 Place() { return {Prediction().PredictedPosition().x, Prediction().PredictedPosition().z}; }
    static Vec2 MiddleOf(std::string_view name) {
        return Ui::ScreenRectOf(Scenes::Find(name)).value().Center();
    }
    // Null while no reticle is shown, which several tests rely on.
    static Ref<ReticleController> Reticle() { return Scenes::FindComponent<ReticleController>(); }
    static Vec2 Pair(const Dict& message, const char* x, const char* z) {
        return {message.GetFloat(x), message.GetFloat(z)};
    }

    // Keys go down together and stay down for at least one step, even with zero seconds. Without
    // that step the press and the release would fall into the same frame.
    void Hold(std::initializer_list<Key> keys, double seconds = 0) {
        for (const Key key : keys) Input::InjectKey(key, true);
        Step();
        RunSeconds(seconds);
        for (const Key key : keys) Input::InjectKey(key, false);
        Step();
    }
    /// Leaves the finger down.
    void Pull(std::string_view name, Vec2 by) {
        // The press and the drag get a step each, so the stick sees a touch at its middle before
        // it sees the finger move. A drag of zero followed by Lift is a plain tap.
        finger = MiddleOf(name);
        Input::InjectPointerDown(0, finger);
        Step();
        Input::InjectPointerMove(0, finger += by);
        Step();
    }
    void Lift() {
        Input::InjectPointerUp(0, finger);
        RunFrames(3);
    }
    // Center and size lie on the ground plane: center (1.5, 0) with size (1, 8) fills x from 1 to
    // 2 and z from -4 to 4.
    Ref<GameObject> PlaceWall(Vec2 center, Vec2 size) {
        return Build(fmt::format("{{layer: Wall, position: [{}, 0, {}], BoxCollider: {{Size: [{}, 4, {}]}}}}",
                                 center.x, center.y, size.x, size.y));
    }

    /// Since the last call.
    std::vector<Dict> TakeSent(std::string_view type) {
        // Lets input that was just injected reach the room. The exchange below then empties the
        // whole list, so messages of other types are lost as well, and a test can't ask for two
        // types from the same stretch of time.
        Step();
        std::vector<Dict> sent;
        for (const RoomMessage& message : std::exchange(room->Heard, {})) {
            if (message.Type == type) sent.push_back(message.Payload.AsDict());
        }
        return sent;
    }
    std::vector<int> TakeCasts() {
        std::vector<int> indexes;
        for (const Dict& cast : TakeSent("a")) indexes.push_back(cast.GetInt("n"));
        return indexes;
    }

    // Where the finger was last, shared by Pull, Lift and the tests that drag it further by hand.
    Vec2 finger{0};
};

TEST_F(PlayerControlTest, TheHeroMovesInTheFrameOfTheStickAndReportsOnlyChanges) {
    Start();
    Pull("MoveRest", {60, 0});
    EXPECT_GT(Me().GetObject()->Position().x, 0);
    RunSeconds(0.25);
    const std::vector<Dict> moves = TakeSent("m");
    // The stick was held still for a quarter of a second, and an unchanged direction is not sent
    // again.
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(Pair(moves[0], "h", "v"), Vec2(1, 0));
    EXPECT_EQ(Pair(moves[0], "x", "z"), Vec2(0)) << "Where the tick began";
    EXPECT_EQ(moves[0].GetFloat("s"), 5);

    RunSeconds(0.2);
    Lift();
    RunSeconds(0.3);
    // The last move after the finger is lifted carries no direction and the exact place where the
    // prediction stopped, so both sides agree on where the hero rests.
    const Dict stop = TakeSent("m").back();
    EXPECT_EQ(Pair(stop, "h", "v"), Vec2(0));
    EXPECT_EQ(Pair(stop, "x", "z"), Place());
    RunSeconds(2);
    EXPECT_FALSE(TakeSent("m").empty()) << "Also at rest it speaks up now and then";
}

TEST_F(PlayerControlTest, TheHeroSlidesAlongAWallIntoACorner) {
    Start();
    // The walls' near faces are at x = 1 and z = 3.5. The hero keeps half a unit away from both,
    // which gives the corner (0.5, 3) checked below.
    PlaceWall({1.5, 0}, {1, 8});
    PlaceWall({0, 4}, {8, 1});
    Hold({Key::W, Key::D}, 0.6);
    const Vec2 sliding = Pair(TakeSent("m").back(), "h", "v");
    // Both keys together give (0.707, 0.707). The wall takes the x part, and the z part is not
    // stretched back to full length.
    EXPECT_THAT(sliding, IsAbout(Vec2(0, 0.707), 0.01));
    Hold({Key::W, Key::D}, 1);
    EXPECT_THAT(Place(), IsAbout(Vec2(0.5, 3), 0.1));
    EXPECT_EQ(Pair(TakeSent("m").back(), "h", "v"), Vec2(0));
}

TEST_F(PlayerControlTest, AFlickOnTheMovementStickDodgesOnceUntilTheCooldownEnds) {
    Start();
    Pull("AbilityButton", {0, 0});
    // As quick a swipe as the one that dodges below, but made on the ability's stick.
    Input::InjectPointerMove(0, finger += Vec2(-70, 0));
    Step();
    Lift();
    EXPECT_FALSE(Prediction().OnDodgeCooldown()) << "That was an aim";
    RunSeconds(1);
    // Returns the hero to the origin, since the ability has moved it. The last argument is how
    // long the hero stays locked, here not at all.
    Prediction().JumpToPosition(0, 0, 0, 1, 0);

    Pull("MoveRest", {70, 0});
    Lift();
    RunSeconds(0.6);
    EXPECT_THAT(Place(), IsAbout(Vec2(3.7, 0), 0.6));
    EXPECT_TRUE(std::ranges::any_of(TakeSent("m"), [](const Dict& move) { return move.GetBool("d"); }));

    const Vec2 before = Place();
    // The key asks for the same dodge as the flick, and the cooldown must hold it back too.
    Hold({Key::Space});
    RunSeconds(0.5);
    EXPECT_EQ(Place(), before);
}

TEST_F(PlayerControlTest, OnlySyncsJumpsAndPushesCorrectTheHero) {
    Start();
    // State messages give places in hundredths, so this one puts the hero at (3, 3). The
    // prediction must ignore it.
    Tick(List{Dict{{"id", kMe}, {"t", "p"}, {"tc", 5}, {"x", 300}, {"z", 300}}});
    RunFrames(5);
    EXPECT_EQ(Place(), Vec2(0));

    Me().Push(2, -1);
    RunSeconds(1);
    EXPECT_THAT(Place(), IsAbout(Vec2(2, -1), 0.001));

    Me().JumpToPosition(-2, 1, 0, 1, 0.5);
    EXPECT_EQ(Me().GetObject()->Position(), Vec3(-2, 0, 1));
    // The jump locks the hero for 0.5 seconds, so 0.3 seconds of steering change nothing. The wait
    // after the check lets the rest of the lock run out.
    Hold({Key::D}, 0.3);
    EXPECT_EQ(Place(), Vec2(-2, 1)) << "It is locked";
    RunSeconds(0.3);

    PlaceWall({1, 1}, {0.5, 4});
    TakeSent("m");
    Me().SyncPosition(1.25, 1, 0, 1, 500);
    // The sync names x = 1.25, the wall's far face. With half a unit of clearance the first free
    // place is 1.75, and the tolerance admits about 1.75 to 2.
    EXPECT_THAT(Place(), IsAbout(Vec2(1.875, 1), 0.13)) << "On through the wall";
    ASSERT_TRUE(RunUntil([&] { return room->CountHeard("m") > 0; }, 1));
    const Dict report = TakeSent("m").front();
    // The report's time goes on from the 500 that came with the sync.
    EXPECT_NEAR(report.GetInt("t"), 531, 2);
    EXPECT_EQ(Pair(report, "x", "z"), Place());
}

TEST_F(PlayerControlTest, AHeroAtRestRunsThroughTheAttackChain) {
    Start();
    // Taken away and put back later, so the same fight can be watched first without and then with
    // a weapon.
    const auto weapon = std::exchange(Me().Weapon, nullptr);
    Spawn(Monster(7, "Skeleton", {0, 1.5}));
    RunSeconds(1);
    EXPECT_THAT(TakeCasts(), IsEmpty()) << "Not while the weapon loads, as it does just after a rejoin";
    Me().Weapon = weapon;
    ASSERT_TRUE(RunUntil([&] { return room->CountHeard("a") == 4; }, 5));
    // Read before TakeCasts, which empties the list. The cast names the monster's id as its
    // target.
    EXPECT_EQ(room->Heard.back().Payload["e"], 7);
    EXPECT_THAT(TakeCasts(), ElementsAre(2, 3, 4, 2));

    Hold({Key::Q});
    ASSERT_TRUE(RunUntil([&] { return room->CountHeard("a") == 2; }, 5));
    // The last attack before the potion was 2, so a chain that had simply gone on would show 3
    // here.
    EXPECT_THAT(TakeCasts(), ElementsAre(1, 2)) << "The potion starts the chain anew";

    // Keeps the hero close to the monster while it is steered away, so the missing attacks are not
    // explained by distance.
    PlaceWall({0, -1}, {8, 0.2});
    Input::InjectKey(Key::S, true);
    RunSeconds(2);
    Input::InjectKey(Key::S, false);
    Me().isSilenced = true;
    RunSeconds(2);
    EXPECT_THAT(TakeCasts(), IsEmpty()) << "Neither while the player steers, nor while silenced";
}

TEST_F(PlayerControlTest, TheTargetIsTheNearestInSightWithPlayersPreferred) {
    Start();
    // Keeps the hero from attacking, so that it stays at the origin and the monster survives all
    // the cases.
    Me().isSilenced = true;
    const Ref<DynamicPawn> monster = Spawn(Monster(7)), rival = Spawn(Hero(8, 1));
    PlaceWall({-1, 0}, {0.2, 1});
    Me().sightRange = 5;
    Me().sightRangePvp = 3;
    // Distances are from the hero at the origin. The rival at 3.4 loses to a monster at 1 but wins
    // against one at 3.2. At 4 it loses to a monster at 4.5 and wins once the wall hides that
    // monster. At (4, 4) it is about 5.7 away, beyond the sight range of 5.
    const struct {
        const char* Why;
        Vec2 Monster, Rival;
        Ref<DynamicPawn> Chosen;
    } cases[] = {
        {"both in range", {1, 0}, {0, 1.5}, rival},
        {"only the monster in range", {1, 0}, {0, 3.4}, monster},
        {"neither in range", {3.2, 0}, {0, 3.4}, rival},
        {"the player too far off", {4.5, 0}, {0, 4}, monster},
        {"the monster behind a wall", {-1.5, 0}, {0, 4}, rival},
        {"none in sight", {-1.5, 0}, {4, 4}, nullptr},
    };
    for (const auto& [why, monsterPlace, rivalPlace, chosen] : cases) {
        for (const auto& [id, place] : {std::pair(7, monsterPlace), std::pair(8, rivalPlace)}) {
            Tick(List{
                Dict{{"id", id}, {"t", id == 7 ? "e" : "p"}, {"x", place.x * 100}, {"z", place.y * 100}}});
        }
        // Gives the pawns time to reach their new places and the target time to be chosen again.
        RunSeconds(0.6);
        EXPECT_EQ(Prediction().Target(), chosen) << why;
    }
}

TEST_F(PlayerControlTest, TapsCastOnceALockoutAndOnlyWithACharge) {
    Start("Glaive_Lightning");
    for (int tap = 0; tap < 3; ++tap) {
        Pull("AbilityButton", {0, 0});
        Lift();
        RunSeconds(0.4);
    }
    // Three taps, two casts: the middle one falls into the lockout of the first and is not made up
    // for later.
    EXPECT_THAT(TakeCasts(), ElementsAre(0, 0));
    EXPECT_FALSE(Reticle());

    RunSeconds(1);
    // Takes the last charge away. After that neither the key nor the stick casts the ability or
    // even shows a reticle, while the potion, index 1, still works.
    Tick(List{Dict{{"id", kMe}, {"t", "p"}, {"ac", 0}}});
    Hold({Key::E});
    Pull("AbilityButton", {0, 60});
    EXPECT_FALSE(Reticle());
    Lift();
    Pull("PotionButton", {0, 0});
    Lift();
    EXPECT_THAT(TakeCasts(), ElementsAre(1));
}

TEST_F(PlayerControlTest, AnAimedLeapLandsWhereTheReticleStood) {
    Start("Axe_Fire");
    Pull("AbilityButton", Match().inputManager->abilityJoystick->Reach() * Vec2(-0.5, 0));
    ASSERT_TRUE(Reticle());
    // Half of the stick's reach puts the reticle at half of the full distance: 3.5 of 7.
    EXPECT_NEAR(Reticle()->GetObject()->Position().x, -3.5, 0.01);
    Hold({Key::Left});
    EXPECT_FALSE(Reticle()) << "The keys shared the stick's reticle, and left none behind";
    Lift();

    Pull("AbilityButton", Match().inputManager->abilityJoystick->Reach() * Vec2(-0.5, 0));
    Lift();
    RunSeconds(1);
    const std::vector<Dict> casts = TakeSent("a");
    // The list covers everything since the start, so a single cast also shows that the first aim,
    // broken off by the key, cast nothing.
    ASSERT_EQ(casts.size(), 1);
    EXPECT_TRUE(casts[0].GetBool("l"));
    EXPECT_THAT(Pair(casts[0], "tx", "tz"), IsAbout(Vec2(-3.5, 0), 0.01));
    EXPECT_THAT(Place(), IsAbout(Vec2(-3.5, 0), 0.6)) << "It runs on to the end of the tick";
}

TEST_F(PlayerControlTest, ALungeEndsAtItsLengthOrAtAWall) {
    Start();
    Prediction().JumpToPosition(-3, 0, 1, 0, 0);
    Hold({Key::E});
    RunSeconds(1);
    // From -3 to 3 the lunge covers its full length of 6.
    EXPECT_THAT(Place(), IsAbout(Vec2(3, 0), 0.8));

    PlaceWall({0, 0}, {1, 4});
    Hold({Key::Left, Key::E});
    RunSeconds(1);
    // The cast aims at the wall's face at x = 0.5. The hero itself stops farther out, because its
    // body has to stay clear of the wall.
    EXPECT_THAT(Pair(TakeSent("a").back(), "tx", "tz"), IsAbout(Vec2(0.5, 0), 0.05));
    EXPECT_THAT(Place(), IsAbout(Vec2(1.2, 0), 0.25));
}

TEST_F(PlayerControlTest, ALungeThatEndsJustShortOfAWallStaysOutOfIt) {
    Start();
    PlaceWall({3.5, 0}, {1, 4});
    Step();
    for (float start = -3.1f; start > -3.5f; start -= 0.05f) {
        Prediction().JumpToPosition(start, 0, 1, 0, 0);
        Prediction().RecieveClientStartAbility({});
        // The target is a fraction of the lunge's length of 6, chosen so that the end is x = 2.48
        // from every start: from -3.1 it is 5.58 / 6 = 0.93. The wall's face is at 3 and the hero
        // needs half a unit, so 2.48 is just short of the last free place, 2.5.
        Prediction().RecieveClientEndAbility({(2.48f - start) / 6, 0}, false, {});
        RunSeconds(0.7);
        EXPECT_THAT(Place(), IsAbout(Vec2(2.25, 0), 0.26)) << start;
    }
}

TEST_F(PlayerControlTest, TheFlippedViewMirrorsStepsAndAims) {
    Start("Axe_Fire");
    Match().inputManager->SetShouldFlipPerspective(true);
    Hold({Key::D, Key::Up, Key::E});
    EXPECT_LT(Place().x, 0);
    EXPECT_LT(TakeSent("a").at(0).GetFloat("tz"), -1);
}

TEST_F(PlayerControlTest, TheLeftHandedLayoutIsAMirrorImage) {
    // Stored before the match starts, so the layout comes up mirrored from the beginning.
    ApplicationConstants::PrefControlStyle.Store(true);
    Start();
    const auto places = [] {
        std::vector<float> across;
        for (const char* name : {"MoveRest", "DodgeBadge", "AbilityButton", "PotionButton"}) {
            // Measured from x = 270, so that a mirrored place is the same number with its sign
            // changed.
            across.push_back(MiddleOf(name).x - 270);
        }
        return across;
    };
    std::vector<float> mirrored = places();
    EXPECT_GT(mirrored[0], 0);
    for (float& x : mirrored) x = -x;

    // The mode is already on, so the first call repeats it. Had that mirrored the layout a second
    // time, the places after the second call would be wrong.
    Match().inputManager->SetLeftHandMode(true);
    Match().inputManager->SetLeftHandMode(false);
    Step();
    EXPECT_THAT(places(), testing::Pointwise(testing::FloatNear(0.01), mirrored));
}

TEST_F(PlayerControlTest, AWedgeIsCutByAWallAndBeamsNeedSight) {
    Start();
    const Ref<GameObject> object = Build(R"(
ReticleController: {distanceScalingComponents: [Wedge], canSelfShorten: true, wedgeScaling: true, defaultScale: 3}
ReticleBeamPreviewController: {enabled: false, beamTemplate: world/reticles/ReticleBeam, maxConnectionRange: 4}
children: [{name: Wedge}]
)");
    const Ref<ReticleController> reticle = object->GetComponent<ReticleController>();
    reticle->Initialize(0.5);
    PlaceWall({2.5, 0}, {1, 2});
    // This side is free, so the target comes back unchanged and the wedge keeps its full scale of
    // 3.
    EXPECT_EQ(reticle->UpdateTransforms({0, 0, 0}, {-1, 0, 0}), Vec3(-1, 0, 0));
    EXPECT_EQ(object->Child(0)->LocalScale(), Vec3(3));
    // The wedge would reach x = 3, but the wall begins at x = 2, so both the target and the
    // wedge's length are cut to 2.
    EXPECT_NEAR(reticle->UpdateTransforms({0, 0, 0}, {1, 0, 0}).x, 2, 0.01);
    EXPECT_NEAR(object->Child(0)->LocalScale().y, 2, 0.01);

    const auto beams = object->GetComponent<ReticleBeamPreviewController>();
    // The first bat is 3.5 away in plain sight, the second equally far but behind the wall, and
    // the third 5 away with a range of 4. One line remains.
    beams->Connect({Spawn(Monster(7, "Bat", {-3.5, 0})), Spawn(Monster(8, "Bat", {3.5, 0})),
                    Spawn(Monster(9, "Bat", {-4, 3}))});
    const auto lines = object->GetComponentsInChildren<LineRenderer>();
    ASSERT_EQ(lines.size(), 1);
    // The points are one unit apart, and the last one is the target itself, however short the
    // final piece.
    EXPECT_THAT(lines[0]->Positions,
                ElementsAre(Vec3(0), Vec3(-1, 0, 0), Vec3(-2, 0, 0), Vec3(-3, 0, 0), Vec3(-3.5, 0, 0)));
    beams->Connect({});
    EXPECT_THAT(object->GetComponentsInChildren<LineRenderer>(), IsEmpty());
}

/// Against the real match server.
class PredictionTest : public PlayerTest {
protected:
    void CountCorrections(const Dict& state) {
        for (const Value& entry : state.GetList("e")) {
            // Entries of monsters and other things are skipped, so they count neither as states
            // nor as corrections.
            if (!MatchController::inst->IsPlayer(MatchController::GetIdFromData(entry.AsDict()))) continue;
            ++statesSeen;
            const ActionQueue actions = ActionQueueEntry::ExpandActionQueue(entry.AsDict());
            corrections += std::ranges::count(actions, "s", &ActionQueueEntry::Type);
        }
    }

    int statesSeen = 0;
    std::ptrdiff_t corrections = 0;
};

TEST_F(PredictionTest, TheServerCorrectsNoHonestPlayAt150Milliseconds) {
    StartGame();
    network->SetLatency(0.15);
    GameController::inst->HandleOnPlay();
    ASSERT_TRUE(RunUntil([] { return MatchController::inst && MatchController::inst->IsMatchStarted; }, 60));
    // The handler is added once the match runs, so states from before its start are not counted.
    RaidNetworkController::inst->RegisterCommandHandler(
        "s", {this, [this](const Dict& state) { CountCorrections(state); }});
    const Ref<PlayerPredictionController> prediction =
        MatchController::inst->myPlayerPawn->predictionController;

    // A fixed seed makes every run play the same moves.
    Random random(3);
    // W is listed three times, so the random walk tends forward and gets deep enough into the map
    // for the check below.
    const std::vector keys{Key::W, Key::W, Key::W, Key::A, Key::D, Key::S, Key::Space, Key::E, Key::Left};
    for (int move = 0; move < 100; ++move) {
        const Key pressed[] = {random.Pick(keys), random.Pick(keys)};
        for (const Key key : pressed) Input::InjectKey(key, true);
        RunSeconds(random.Range(0.05f, 0.7f));
        for (const Key key : pressed) Input::InjectKey(key, false);
    }
    // Without these two checks, a hero who stood still or a handler that heard nothing would also
    // give zero corrections.
    EXPECT_GT(statesSeen, 300);
    EXPECT_GT(prediction->PredictedPosition().z, 10);
    EXPECT_EQ(corrections, 0);

    // The hero may have died on the way, and the last part needs a living one.
    ASSERT_TRUE(RunUntil([] { return MatchController::inst->myPlayerPawn->IsAlive(); }));
    RunSeconds(3);
    // Moves the prediction alone. The server still has the hero at the old place and must answer
    // with a correction.
    prediction->JumpToPosition(0, 500, 0, 1, 0);
    RunSeconds(1.5);
    EXPECT_GT(corrections, 0);
    EXPECT_LT(prediction->PredictedPosition().z, 400) << "A hero who is nowhere near is fetched back";
}

}  // namespace
}  // namespace vm
