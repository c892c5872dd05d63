// A map's rooms come in this order: the first step of its flow (the start room, without monsters), then for
// each further step a transition and that step's room. The transition holds the gate, and opens together with
// the room behind it. So step n is room 2n, a match starts with rooms 0 to 2 open, and the gates' openings
// all lie around x = 0.
#pragma once

#include "engine/assets/Assets.h"
#include "game/match/DungeonRules.h"

namespace vm {

class GameObject;
class Random;
class Room;
class TierMapSO;

/// One room of a match.
struct PlacedRoom {
    std::string Address;
    /// Not instantiated.
    Ref<Room> Template;
    /// Its index in the map's flow; none for a transition.
    std::optional<int> Step;
    float CenterZ = 0;

    /// Of a placement.
    Vec3 ToWorld(Vec2 point) const { return {point.x, 0, CenterZ + point.y}; }
};

/// A dungeon as the client would build it, worked out from the templates alone: its rooms and its walls.
/// Walls are boxes along the axes, seen from above. A gate is a wall while its room is beyond `unlockedRoom`.
class DungeonLayout {
public:
    /// Picks a room for each step of the map's flow, none twice while its category has others.
    DungeonLayout(const TierMapSO& map, Random& random);

    const std::vector<PlacedRoom>& Rooms() const { return rooms; }
    /// The index of the room that holds that z, or of the nearest.
    int RoomAt(float z) const;

    bool TouchesWall(Vec3 position, float radius, int unlockedRoom) const;
    SlideResult Slide(Vec3 from, Vec3 delta, float radius, int unlockedRoom) const;
    /// Where the line first meets a wall.
    std::optional<Vec3> Linecast(Vec3 from, Vec3 to, int unlockedRoom) const;

private:
    /// The ground that a collider covers, as (x, z).
    struct WallBox {
        Vec2 Min;
        Vec2 Max;
        /// The room whose unlocking removes it.
        std::optional<int> GateOf;

        bool Blocks(int unlockedRoom) const { return !GateOf || *GateOf > unlockedRoom; }
        std::optional<float> FractionUntilHit(Vec2 from, Vec2 delta) const;
    };

    void ChooseRooms(const TierMapSO& map, Random& random);
    void AddRoom(const AssetReference<Room>& reference, std::optional<int> step);
    void AddWallsOf(const Ref<GameObject>& piece, float z, std::optional<int> roomIndex = {});

    std::vector<PlacedRoom> rooms;
    std::vector<WallBox> walls;
};

}  // namespace vm
