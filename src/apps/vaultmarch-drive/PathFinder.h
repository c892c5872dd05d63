#pragma once

#include <map>

#include "core/Math.h"

namespace vm {

/// Finds a hero's way round the walls of the scene. Points are (x, z).
class PathFinder {
public:
    /// The point to walk straight at next. For a goal that cannot be reached, the way leads as near as it
    /// can.
    Vec2 NextWaypoint(Vec2 from, Vec2 goal);
    /// Call it now and then, since gates open.
    void ForgetWalls();

private:
    using Cell = std::pair<int, int>;

    /// From the far end back to the start.
    std::vector<Vec2> Search(Vec2 from, Vec2 goal);
    bool IsFree(Cell cell);

    std::map<Cell, bool> isFree;
};

}  // namespace vm
