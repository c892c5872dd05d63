/*
 * Checks the geometry of a dungeon in two ways. The first tests call the pure rules for stacking
 * rooms, dividing corridor walls and sliding along walls with small numbers that can be worked out
 * by hand. The last one builds real layouts from the shipped maps with a range of seeds, and asks
 * the layout whether people can stand where the rooms place them and whether a closed gate blocks
 * the way.
 */
#include "core/Random.h"
#include "game/combat/presentation/dungeon/MapObjects.h"
#include "game/combat/presentation/dungeon/Markers.h"
#include "game/match/DungeonLayout.h"
#include "game/match/DungeonRules.h"
#include "game/match/Room.h"
#include "game/match/TierMapSO.h"
#include "support/GameTest.h"

namespace vm {
namespace {

using testing::ElementsAre;

TEST(DungeonRulesTest, StacksRoomsOfOddHeights) {
    // Halves are rounded down. The first room is 15 long around 0, so it runs from -7 to 8. The
    // next fills 8 to 18 with its center at 8 + 5 = 13, and the last fills 18 to 23 with its
    // center at 18 + 2 = 20.
    const RoomStack stack = DungeonRules::StackRooms({15, 10, 5});
    EXPECT_THAT(stack.RoomCenters, ElementsAre(0, 13, 20));
    EXPECT_EQ(stack.StartPiece, -7);
    EXPECT_EQ(stack.WallStart, 8);
    EXPECT_EQ(stack.End, 23);
}

TEST(DungeonRulesTest, FillsTheCorridorWithWallPieces) {
    // Centers are measured from the start of the corridor. They fit pieces 2, 5 and 10 long: a
    // corridor of 11 takes 2 + 2 + 5 + 2, with centers 1, 3, 6.5 and 10.
    const std::map<int, std::vector<float>> centersByLength{
        {0, {}},           {6, {1, 3, 5}},        {7, {2.5, 6}},
        {8, {1, 3, 5, 7}}, {11, {1, 3, 6.5, 10}}, {13, {1, 3, 5, 8.5, 12}},
        {20, {5, 15}}};
    for (const auto& [length, expected] : centersByLength) {
        std::vector<float> centers;
        // The corridor starts at 8 rather than 0, so a center that ignored the start would show.
        for (const WallSegment& each : DungeonRules::LayOutWalls(8, 8 + length))
            centers.push_back(each.center - 8);
        EXPECT_EQ(centers, expected) << length;
    }
    // No sum of 2, 5 and 10 makes 3, so this length is an error rather than a gap.
    EXPECT_THROW(DungeonRules::LayOutWalls(0, 3), Error);
}

TEST(DungeonRulesTest, SlidesAlongWalls) {
    // A thin wall to the east, and a thick one to the north.
    const auto touchesWall = [](Vec3 at) { return (at.x > 1 && at.x < 1.6f) || at.z > 5; };
    // The fast case ends at x = 9, which is free, yet must stop at 1, so looking at the end point
    // is not enough. The last case starts inside the north wall and must be able to leave it.
    const struct {
        const char* What;
        Vec3 From, Delta, To;
        bool IsBlockedX, IsBlockedZ;
    } cases[] = {
        {"free", {0, 0, 0}, {-3, 0, 4}, {-3, 0, 4}, false, false},
        {"along the east wall", {1, 0, 0}, {2, 0, 2}, {1, 0, 2}, true, false},
        {"along the north wall", {0, 0, 5}, {-2, 0, 2}, {-2, 0, 5}, false, true},
        {"into the corner", {1, 0, 5}, {1, 0, 1}, {1, 0, 5}, true, true},
        {"too fast to jump the wall", {0, 0, 0}, {9, 0, 0}, {1, 0, 0}, true, false},
        {"out of a wall", {0, 0, 6}, {0, 0, -2}, {0, 0, 4}, false, false},
    };
    for (const auto& each : cases) {
        const SlideResult result = DungeonRules::SlideAlongWalls(each.From, each.Delta, touchesWall);
        EXPECT_LT(glm::distance(result.Position, each.To), 1e-4f) << each.What;
        EXPECT_EQ(result.IsBlockedX, each.IsBlockedX) << each.What;
        EXPECT_EQ(result.IsBlockedZ, each.IsBlockedZ) << each.What;
    }
}

/// Every place in a room where somebody must be able to stand.
std::vector<Vec2> StandingPlaces(const Room& room) {
    std::vector<Vec2> places = room.SpawnPoints;
    places.insert(places.end(), room.PvpSpawnPoints.begin(), room.PvpSpawnPoints.end());
    for (const auto& [name, nodes] : room.LocationNodes)
        places.insert(places.end(), nodes.begin(), nodes.end());
    for (const LocationInfo& each : room.Enemies) places.emplace_back(each.x, each.y);
    for (const LocationInfo& each : room.Interactables) places.emplace_back(each.x, each.y);
    for (const Ref<Portal>& each : room.Portals()) places.emplace_back(each->x, each->y);
    for (const Ref<Powerup>& each : room.Powerups()) places.emplace_back(each->x, each->y);
    return places;
}

void ExpectViewsExist(const Room& room) {
    // Views are looked up by name, so a portal or spawner without an asset of its name fails here
    // instead of in a match.
    for (const Ref<Portal>& each : room.Portals())
        EXPECT_TRUE(Assets::Find<Portal>("world/portals/" + each->Name()));
    for (const Ref<Spawner>& each : room.Spawners()) {
        EXPECT_TRUE(Assets::Find<Spawner>("world/spawners/" + each->Name()));
    }
}

using DungeonLayoutTest = GameTest;

TEST_F(DungeonLayoutTest, ShippedRoomsPlaceEverythingOnFreeFloorBehindTheirGates) {
    for (const Ref<TierMapSO>& map : Assets::FindAll<TierMapSO>("Design/Maps")) {
        for (int seed = 0; seed < 12; ++seed) {
            // Each layout gets its own generator, so a failing seed gives the same rooms when it
            // is run alone.
            Random random(seed);
            const DungeonLayout layout(*map, random);
            // For the first room this is also its own center, so its two lines below have no
            // length.
            Vec3 behind = layout.Rooms().front().ToWorld({0, 0});
            for (int index = 0; const PlacedRoom& room : layout.Rooms()) {
                SCOPED_TRACE(room.Address);
                for (const Vec2& place : StandingPlaces(*room.Template)) {
                    // The last argument is the room's own index. As the line checks below show,
                    // the way into a room is open with its own index and, unless the room has
                    // Step, shut with the index before it.
                    EXPECT_FALSE(layout.TouchesWall(room.ToWorld(place), 0.5f, index))
                        << place.x << "," << place.y;
                    EXPECT_EQ(layout.RoomAt(room.ToWorld(place).z), index);
                }
                ExpectViewsExist(*room.Template);
                const Vec3 center = room.ToWorld({0, 0});
                EXPECT_FALSE(layout.Linecast(behind, center, index));
                EXPECT_EQ(layout.Linecast(behind, center, index - 1).has_value(), !room.Step);
                behind = center;
                ++index;
            }
        }
    }
}

}  // namespace
}  // namespace vm
