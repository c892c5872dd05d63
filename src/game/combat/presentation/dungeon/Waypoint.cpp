/*
 * Finds a way through the graph of waypoints, guided by the straight-line distance to the goal.
 * Explore writes back links and distances into the waypoints themselves, and BuildPath follows
 * those links from the end to the start, so a later search overwrites what an earlier one left
 * there.
 */
#include "game/combat/presentation/dungeon/Waypoint.h"

#include <unordered_set>

namespace vm {

VM_DESCRIBE(Waypoint, Component) {
    VM_FIELDS(neighbors, id);
}

namespace {

float DistanceBetween(const Waypoint& a, const Waypoint& b) {
    return glm::distance(a.GetObject()->Position(), b.GetObject()->Position());
}

/// Leaves its findings in the waypoints. False when the end cannot be reached.
bool Explore(const Ref<Waypoint>& start, const Ref<Waypoint>& end) {
    start->previous = nullptr;
    start->distance = 0;
    std::map<double, Ref<Waypoint>> open{{0, start}};
    std::unordered_set<Ref<Waypoint>> found{start};
    while (!open.empty()) {
        const Ref<Waypoint> current = open.extract(open.begin()).mapped();
        if (current == end) return true;
        for (const Ref<Waypoint>& neighbor : current->neighbors) {
            if (!neighbor || !found.insert(neighbor).second) continue;
            neighbor->previous = current;
            neighbor->distance = current->distance + DistanceBetween(*current, *neighbor);
            // Distance so far plus the straight line to the end. The map holds one waypoint per
            // key, so a tie moves up by 0.01 until a key is free; otherwise the waypoint would be
            // lost.
            double key = neighbor->distance + DistanceBetween(*neighbor, *end);
            while (!open.try_emplace(key, neighbor).second) key += 0.01;
        }
    }
    return false;
}

}  // namespace

void PathCalculator::BuildPath(const Ref<Waypoint>& start, const Ref<Waypoint>& end) {
    currentPath.clear();
    totalDistance = 0;
    if (!start || !end || !Explore(start, end)) return;
    // Explore has succeeded, so the links surely lead back to the start. If start and end are the
    // same, the path stays empty.
    for (Ref<Waypoint> step = end; step != start; step = step->previous) currentPath.push_back(step);
    totalDistance = end->distance;
}

}  // namespace vm
