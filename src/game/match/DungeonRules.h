// The geometry that the client and the match server must agree on. Plain functions: no scene, no state.
#pragma once

#include <functional>

#include "core/Math.h"

namespace vm {

/// The physics layer of all that stops a pawn, a shot or a look.
constexpr const char* kWallLayer = "Wall";

/// Where the parts of a map lie along z.
struct RoomStack {
    std::vector<int> RoomCenters;
    int StartPiece = 0;
    /// The first room's far edge: it has walls of its own, and the corridor's begin here.
    int WallStart = 0;
    /// The far end of the map, where the walls stop and the end piece stands.
    int End = 0;
};

/// One piece of the corridor's walls.
struct WallSegment {
    /// Its length along z: 2, 5 or 10.
    int height = 0;
    float center = 0;

    /// The one of a map's three wall templates that it stands for.
    template <class T>
    const T& Choose(const T& size2, const T& size5, const T& size10) const {
        return height == 2 ? size2 : height == 5 ? size5 : size10;
    }
};

/// Where a move ended, and the axes on which a wall stopped it.
struct SlideResult {
    Vec3 Position{0};
    bool IsBlockedX = false;
    bool IsBlockedZ = false;
};

namespace DungeonRules {

/// Whether the mover, standing there, would touch a wall.
using WallTest = std::function<bool(Vec3 position)>;

/// The first room lies around z = 0. Throws without rooms.
RoomStack StackRooms(const std::vector<int>& heights);
/// In order along z. Throws for a length that the pieces cannot fill.
std::vector<WallSegment> LayOutWalls(int start, int end);
/// Moves in pieces of at most half a unit, giving up the axis that runs into a wall. A mover that touches a
/// wall already goes freely, so that it can get out.
SlideResult SlideAlongWalls(Vec3 from, Vec3 delta, const WallTest& touchesWall);

}  // namespace DungeonRules
}  // namespace vm
