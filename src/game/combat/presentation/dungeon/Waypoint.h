#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// A place in a room's graph of paths.
class Waypoint : public Component {
public:
    /// Where one can go from here; not necessarily back.
    std::vector<Ref<Waypoint>> neighbors;
    int id = 0;

    // How the last search got here, and how far that was.
    Ref<Waypoint> previous;
    float distance = 0;
};

/// Searches the graph, most promising waypoint first. A waypoint keeps the way by which it was first found,
/// so the path is good but not always the shortest.
class PathCalculator {
public:
    /// The path is empty when there is none, or nowhere to go.
    void BuildPath(const Ref<Waypoint>& start, const Ref<Waypoint>& end);
    /// The first after the start; none for an empty path.
    Ref<Waypoint> NextNode() const { return currentPath.empty() ? Ref<Waypoint>() : currentPath.back(); }
    float TotalDistance() const { return totalDistance; }

private:
    /// From the end backwards, without the start.
    std::vector<Ref<Waypoint>> currentPath;
    float totalDistance = 0;
};

}  // namespace vm
