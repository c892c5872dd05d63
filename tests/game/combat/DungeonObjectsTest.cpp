/*
 * Builds dungeon objects from shipped prefabs and inline YAML in a booted game, drives them with
 * frames, seconds, events or pointer input, and reads the result from the scene. Triggers, easing
 * and timers only advance while the game runs, so the `Run` calls between steps are part of each
 * check. Objects stay in the scene, and events and shader values are global, so within a test
 * earlier steps affect later ones.
 */
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "game/combat/presentation/dungeon/Fog.h"
#include "game/combat/presentation/dungeon/Markers.h"
#include "game/combat/presentation/dungeon/MatchEventListeners.h"
#include "game/combat/presentation/dungeon/Pickups.h"
#include "game/combat/presentation/dungeon/SmartWallConfig.h"
#include "game/combat/presentation/dungeon/Waypoint.h"
#include "game/foundation/GameOperationsDirector.h"
#include "support/BootedTest.h"

namespace vm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using DungeonObjectsTest = BootedTest;

TEST_F(DungeonObjectsTest, LootSplitsIntoPiecesThatExpire) {
    const Ref<LootSpawner> loot = Build("use: world/pickups/LootBurst")->GetComponent<LootSpawner>();
    // Each row adds up to its amount, but a bigger piece is not used as soon as it fits. 6 becomes
    // six ones, while 7 becomes 5 + 1 + 1. 52 becomes 4 x 10 + 2 x 5 + 2 x 1, and only 53 starts
    // with a 50.
    const std::map<int, std::map<int, int>> piecesByAmount{{0, {}},
                                                           {6, {{1, 6}}},
                                                           {7, {{5, 1}, {1, 2}}},
                                                           {52, {{10, 4}, {5, 2}, {1, 2}}},
                                                           {53, {{50, 1}, {1, 3}}}};
    for (const auto& [amount, expected] : piecesByAmount) {
        // The result is the amount that could not be spawned, so 0 means that everything was
        // handed out.
        EXPECT_EQ(loot->Initialize(amount, kGeneralLayer, 0.2f), 0);
        std::map<int, int> pieces;
        for (const Ref<Doober>& pickup : Scenes::FindComponents<Doober>()) ++pieces[pickup->xpValue];
        EXPECT_EQ(pieces, expected) << amount;
        // Outlasts the 0.2 given to the pieces. Otherwise the search for the next amount would
        // count leftovers from this one.
        RunSeconds(0.3);
    }
}

TEST_F(DungeonObjectsTest, LootGivesBackWhatItCannotSpawnAndEndsOnWorthlessPieces) {
    Assets::Add("Worthless", "{use: world/pickups/Experience1, name: Worthless, Doober: {xpValue: 0}}");
    const Ref<LootSpawner> loot = Build("LootSpawner: {Doober1: Worthless}")->GetComponent<LootSpawner>();
    // With only `Doober1` set, 10 of the 12 come back and the other 2 become two pieces. Each
    // piece is worth 0, so a split that counted down by `xpValue` would never end.
    EXPECT_EQ(loot->Initialize(12, kGeneralLayer, 1), 10);
    EXPECT_EQ(Scenes::FindComponents<Doober>().size(), 2u);
}

TEST_F(DungeonObjectsTest, APlateHoldsItsDeviceUntilTheLastFriendIsGone) {
    const Ref<GameObject> lit = Build("use: world/props/PlateBeacon")->Find("Lit");
    // A hostile body comes first and alone, to show that the plate ignores its layer.
    Build("{layer: Hostile, SphereCollider: {}}");
    RunSeconds(0.1);
    EXPECT_FALSE(lit->IsActiveSelf());

    const Ref<GameObject> first = Build("{layer: Friendly, SphereCollider: {}}");
    const Ref<GameObject> second = Build("{layer: Friendly, SphereCollider: {}}");
    // Both friends must be noticed on the plate before one moves away; otherwise the next check
    // would not test a departure.
    RunSeconds(0.1);
    first->SetPosition({9, 0, 0});
    RunSeconds(0.1);
    EXPECT_TRUE(lit->IsActiveSelf());

    // Being destroyed on the plate has to count as leaving it, just like walking off.
    Destroy(second);
    RunSeconds(0.1);
    EXPECT_FALSE(lit->IsActiveSelf());
}

TEST_F(DungeonObjectsTest, FogEasesToItsPresetAroundTheFirstTarget) {
    const Ref<FogController> fog = Build(R"(
        FogController: {FogPresets: [Near, Far]}
        children:
          - {name: Near, FogPreset: {FogColor: black, FogRange: 10}}
          - {name: Far, FogPreset: {FogColor: red, FogRange: 20, SideFog: 2}}
    )")
                                       ->GetComponent<FogController>();
    const ShaderValues& shader = ShaderValues::Global();
    RunFrames(2);
    // Without a target the range is 1000, which belongs to neither preset.
    EXPECT_EQ(shader.GetFloat("_FogRange"), 1000);

    const Ref<GameObject> minor = Build("{position: 1, FogTarget: {priorityLevel: 2}}");
    const Ref<GameObject> major = Build("{position: 5, FogTarget: {priorityLevel: 1}}");
    // The less important target is added first, so the position of 5 read below proves that the
    // lower `priorityLevel` wins and not the order of adding.
    fog->AddTarget(minor);
    fog->AddTarget(major);
    RunFrames(1);
    // After one frame the range is a twentieth of Near's 10, so it climbs towards the preset and
    // does not come down from 1000.
    EXPECT_FLOAT_EQ(shader.GetFloat("_FogRange"), 0.5f);
    EXPECT_EQ(shader.GetVector("_PlayerPos").x, 5);

    // The target is destroyed without being removed from the controller, which has to drop it and
    // fall back to the one at 1.
    Destroy(major);
    Build("FogDefaultPresetSetter: {fogPresetIndex: 1}");
    // Long enough for the easing to finish, as the values are then compared exactly.
    RunSeconds(3);
    EXPECT_EQ(shader.GetVector("_PlayerPos").x, 1);
    EXPECT_EQ(shader.GetFloat("_FogRange"), 20);
    EXPECT_EQ(shader.GetFloat("_SideFog"), 2);

    // With a default chosen already, another setter does not show its own at once.
    Build("FogDefaultPresetSetter: {fogPresetIndex: 0}");
    RunSeconds(1);
    EXPECT_EQ(fog->defaultPresetIndex, 0);
    EXPECT_EQ(shader.GetFloat("_FogRange"), 20);
}

TEST_F(DungeonObjectsTest, WallCellsJoinUpWithTheirGroup) {
    // The first cell has neighbours at +x and +z and becomes a corner, and each of those two
    // touches only the first, so they are ends. The fourth is next to it but in another group, and
    // the fifth is 0.0001 too far away, so both stand alone as posts.
    const Ref<GameObject> wall = Build(R"(
        children:
          - {use: world/rooms/Crypt/CryptCell}
          - {use: world/rooms/Crypt/CryptCell, position: [1, 0, 0]}
          - {use: world/rooms/Crypt/CryptCell, position: [0, 0, 1]}
          - {use: world/rooms/Crypt/CryptCell, position: [-1, 0, 0], SmartWallConfig: {group: Other}}
          - {use: world/rooms/Crypt/CryptCell, position: [0, 0, -1.0001]}
    )");
    RunFrames(1);
    const auto cells = wall->GetComponentsInChildren<SmartWallConfig>();
    std::vector<std::string> pieces;
    for (const Ref<SmartWallConfig>& cell : cells) pieces.push_back(cell->displayedWall->Name());
    EXPECT_THAT(pieces, ElementsAre("CryptCellCorner", "CryptCellEnd", "CryptCellEnd", "CryptCellPost",
                                    "CryptCellPost"));
    EXPECT_EQ(cells[1]->finalRotation, 270);

    const Ref<GameObject> shown = cells[0]->GetObject()->Child(0);
    EXPECT_EQ(shown->Position(), Vec3(0.5f, 0, 0.5f));
    // Picking again with unchanged neighbours must keep the piece already shown. The extra frame
    // gives a pending destruction time to happen before the reference is tested.
    cells[0]->PickWall();
    RunFrames(1);
    EXPECT_TRUE(shown);

    // One neighbour is left, so the cell now needs the end piece. That is index 1, which the
    // shortened list no longer holds, and the gap is logged as an error.
    Destroy(cells[1]->GetObject());
    cells[0]->wallPiece.resize(1);
    cells[0]->PickWall();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("wallPiece index 1 is null")));
}

TEST_F(DungeonObjectsTest, PathsFollowOneWayEdges) {
    // Detour reaches End in 9 + 17 = 26, and Right in 5 + 5 = 10. Left lies just as near and is
    // listed before Right, but its only edge leads back to Start, so it would win only if edges
    // were followed both ways.
    const Ref<GameObject> graph = Build(R"(
        children:
          - {name: Start, Waypoint: {neighbors: [Detour, Left, Right]}}
          - {name: Detour, position: [0, 0, -9], Waypoint: {neighbors: [End]}}
          - {name: Left, position: [-3, 0, 4], Waypoint: {neighbors: [Start]}}
          - {name: Right, position: [3, 0, 4], Waypoint: {neighbors: [End]}}
          - {name: End, position: [0, 0, 8], Waypoint: {}}
    )");
    const auto at = [&](const char* name) { return graph->Find(name)->GetComponent<Waypoint>(); };
    PathCalculator path;
    path.BuildPath(at("Start"), at("End"));
    EXPECT_EQ(path.NextNode(), at("Right"));
    EXPECT_EQ(path.TotalDistance(), 10);

    // End has no outgoing edges, and Start to Start needs no step. Both must also clear the 10
    // left in the reused calculator by the path before.
    for (const char* start : {"End", "Start"}) {
        path.BuildPath(at(start), at("Start"));
        EXPECT_FALSE(path.NextNode());
        EXPECT_EQ(path.TotalDistance(), 0);
    }
}

TEST_F(DungeonObjectsTest, ALocationTagReplacesTheTagsInItsName) {
    const Ref<GameObject> spot = Build("{name: Spot(old), LocationTag: {tags: [a, b]}}");
    spot->GetComponent<LocationTag>()->UpdateLabel();
    // Only the part in parentheses is replaced; the tags are joined by a comma without a space.
    EXPECT_EQ(spot->Name(), "Spot(a,b)");
}

TEST_F(DungeonObjectsTest, ListenersFireForTheEventsThatTheyAccept) {
    // Kill and dodge listeners fire once unless `FireOnce` is false, while the level-up listener
    // goes beyond one firing by default. Enemy names must match in full: of Bat, Batling and Bat,
    // two count. The perk listener accepts only one of its two values even when it may repeat, and
    // a disabled listener hears nothing.
    const struct {
        const char* Listener;
        const char* Event;
        List Data;
        int Firings;
    } cases[] = {
        {"EnemyKilledListener: {}", "EnemyKilled", {"Bat", "Boar"}, 1},
        {"EnemyKilledListener: {AnyEnemy: false, EnemyName: Bat, FireOnce: false}",
         "EnemyKilled",
         {"Bat", "Batling", "Bat"},
         2},
        {"AbilityUsedListener: {FireOnce: false}", "AbilityUsed", {0, 0}, 2},
        {"DodgeRollListener: {}", "DodgeRoll", {0, 0}, 1},
        {"LevelUpListener: {}", "LevelUp", {2, 3, 2}, 2},
        {"ChoosePerkVisibleListener: {}", "PerkChoiceVisible", {0}, 1},
        {"ChoosePerkListener: {FireOnce: false}", "PerkChoosen", {1, 3}, 1},
        {"DodgeRollListener: {enabled: false}", "DodgeRoll", {0}, 0},
    };
    for (const auto& each : cases) {
        const Ref<GameObject> object = Build(each.Listener);
        int firings = 0;
        object->GetComponent<ClientEventListener>()->Action.Add(Unowned([&] { ++firings; }));
        for (const Value& data : each.Data) EventManager::TriggerEvent(each.Event, data);
        EXPECT_EQ(firings, each.Firings) << each.Listener;
        // The object stays in the scene, and some events occur in more than one row. A listener
        // left active could still call back into a counter that no longer exists.
        object->SetActive(false);
    }
}

TEST_F(DungeonObjectsTest, ACallbackThatRaisesItsOwnEventRunsOnce) {
    int firings = 0;
    Build("DodgeRollListener:")->GetComponent<DodgeRollListener>()->Action.Add(Unowned([&] {
        // The listener must count itself as done before it runs its callback, or the nested event
        // would reach it again. The limit of 5 turns endless recursion into a failed comparison.
        if (++firings < 5) EventManager::TriggerEvent("DodgeRoll");
    }));
    EventManager::TriggerEvent("DodgeRoll");
    EXPECT_EQ(firings, 1);
}

TEST_F(DungeonObjectsTest, ATimeListenerFiresOnceForEachEnabling) {
    const Ref<TimeListener> listener = Build("TimeListener: {TimeToAction: 1}")->GetComponent<TimeListener>();
    int firings = 0;
    listener->Action.Add(Unowned([&] { ++firings; }));
    // The timer has to keep running while game time stands still.
    Time::SetScale(0);
    // More than twice the time needed, since the one second ends somewhere between 50 and 70
    // frames below. The count is still 1 afterwards, so the timer does not repeat by itself.
    RunFrames(150);
    // Switching off and on starts the wait from zero: 50 frames are too few for a second firing,
    // and 20 more complete it.
    listener->SetEnabled(false);
    listener->SetEnabled(true);
    RunFrames(50);
    EXPECT_EQ(firings, 1);
    RunFrames(20);
    EXPECT_EQ(firings, 2);
}

TEST_F(DungeonObjectsTest, HoldingThePointerOnAResourceCollectsItEveryFrame) {
    const Ref<GameObject> scene = Build(R"(
        GameResourceManager: {targetCanvas: Keys, tierKeyAnimatedTemplate: Key}
        children:
          - {name: Eye, tag: MainCamera, Camera: {}}
          - {name: Keys}
          - {name: Key}
          - {name: Treasure, position: [0, 0, 9], SphereCollider: {}, GameResource: {}}
          - {name: Rock, position: [0, 3, 9], SphereCollider: {}}
    )");
    const auto holdOn = [&](const char* name) {
        // Projecting the object's position puts the pointer right on it, whatever the screen size.
        const Vec2 pointer = Camera::Main()->WorldToScreenPoint(scene->Find(name)->Position());
        Input::InjectPointerDown(0, pointer);
        RunFrames(3);
        Input::InjectPointerUp(0, pointer);
        // Frames after the release would add more keys if collecting went on without the pointer
        // held.
        RunFrames(3);
        return scene->Find("Keys")->ChildCount();
    };
    // Keys pile up over both calls, so the rock, which has a collider but no resource, goes first.
    // The treasure then yields one key for each of the three frames held.
    EXPECT_EQ(holdOn("Rock"), 0);
    EXPECT_EQ(holdOn("Treasure"), 3);
}

}  // namespace
}  // namespace vm
