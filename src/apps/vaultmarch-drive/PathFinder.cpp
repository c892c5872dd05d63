/*
 * Leads a hero round walls on a grid of square cells laid over the floor. A clear straight line to
 * the goal needs no grid; otherwise a best-first search spreads from the start's cell, and the
 * hero is sent to the farthest point along its path that a clear line still leads to. What physics
 * said about a cell is kept between calls, until ForgetWalls drops the blocked ones.
 */
#include "apps/vaultmarch-drive/PathFinder.h"

#include <queue>

#include "engine/physics/Physics.h"
#include "game/match/DungeonRules.h"

namespace vm {
namespace {

constexpr float kCellSize = 0.5f;
/// A little less than a hero's radius: it slides along what it merely brushes.
constexpr float kClearance = 0.45f;
/// About a room's worth.
constexpr int kMostCellsSearched = 900;

Vec3 OnFloor(Vec2 point) {
    return {point.x, 0, point.y};
}

Vec2 CenterOf(std::pair<int, int> cell) {
    return Vec2(cell.first, cell.second) * kCellSize;
}

bool CanWalkStraight(Vec2 from, Vec2 to) {
    return !Physics::SphereCast(OnFloor(from), kClearance, OnFloor(to - from), distance(from, to),
                                kWallLayer);
}

}  // namespace

Vec2 PathFinder::NextWaypoint(Vec2 from, Vec2 goal) {
    if (CanWalkStraight(from, goal)) return goal;
    const std::vector<Vec2> path = Search(from, goal);
    auto next = path.rbegin();
    // The last entry is the cell the hero stands in, so the walk begins at the one before it,
    // unless the path has no other.
    if (path.size() > 1) ++next;
    while (next + 1 != path.rend() && CanWalkStraight(from, *(next + 1))) ++next;
    return *next;
}

void PathFinder::ForgetWalls() {
    std::erase_if(isFree, [](const auto& known) { return !known.second; });
}

std::vector<Vec2> PathFinder::Search(Vec2 from, Vec2 goal) {
    struct Visit {
        float Walked;
        Cell Before;
    };
    using Candidate = std::pair<float, Cell>;
    const auto remaining = [&](Cell cell) { return distance(CenterOf(cell), goal); };

    // With x = 1.3, 1.3 / 0.5 = 2.6 rounds to cell 3, centered at 1.5.
    const Cell start{RoundToInt(from.x / kCellSize), RoundToInt(from.y / kCellSize)};
    // The start goes in untested, so a hero who touches a wall can still set out.
    std::map<Cell, Visit> visits{{start, {0, start}}};
    std::priority_queue<Candidate, std::vector<Candidate>, std::greater<>> open;
    open.emplace(0, start);
    Cell nearest = start;
    for (int count = 0; count < kMostCellsSearched && !open.empty() && remaining(nearest) > kCellSize;
         ++count) {
        const Cell cell = open.top().second;
        open.pop();
        if (remaining(cell) < remaining(nearest)) nearest = cell;
        for (const auto& [dx, dz] :
             {Cell{0, 1}, {1, 0}, {-1, 0}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}) {
            const Cell next{cell.first + dx, cell.second + dz};
            if (visits.contains(next) || !IsFree(next)) continue;
            const float walked = visits.at(cell).Walked + distance(CenterOf(cell), CenterOf(next));
            visits[next] = {walked, cell};
            // Distance walked plus the straight rest; the least sum comes out first.
            open.emplace(walked + remaining(next), next);
        }
    }

    std::vector<Vec2> path{CenterOf(nearest)};
    for (Cell cell = nearest; cell != start;) {
        cell = visits.at(cell).Before;
        path.push_back(CenterOf(cell));
    }
    return path;
}

bool PathFinder::IsFree(Cell cell) {
    // A new cell asks physics once, and later calls take the stored answer.
    const auto [known, isNew] = isFree.try_emplace(cell);
    if (isNew) known->second = !Physics::CheckSphere(OnFloor(CenterOf(cell)), kClearance, kWallLayer);
    return known->second;
}

}  // namespace vm
