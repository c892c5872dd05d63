/*
 * Computes where rooms and corridor walls lie, and how a mover slides along walls. StackRooms
 * yields the whole-number edges between which LayOutWalls fits its pieces. SlideAlongWalls knows
 * no geometry: it cuts a move into short steps and asks the caller's test about each.
 */
#include "game/match/DungeonRules.h"

#include "core/Error.h"

namespace vm::DungeonRules {

namespace {

// Only the end of a step is tested, so this bounds how far a mover can pass unchecked.
constexpr float kLongestStep = 0.5f;

/// The exceptions keep a remainder of 1 or 3, which nothing fills, from being left over.
int NextWallPiece(int length) {
    // Taking 10 from 13 would leave 3, then 1. Taking 5 leaves 8, which ends as four pieces of 2.
    if (length == 13 || length == 11) return 5;
    if (length == 8 || length == 6) return 2;
    for (const int piece : {10, 5, 2}) {
        if (length >= piece) return piece;
    }
    throw Error("Invalid wall size. Rooms must be divisible by 10, 5, or 2. Height: {}", length);
}

void StepPosition(SlideResult& move, Vec3 step, const WallTest& touchesWall) {
    const Vec3 current = move.Position;
    const Vec3 next = current + step;
    // When both axes would be free alone, x wins and z is given up. When neither is, the mover
    // keeps its place, height included.
    if (!touchesWall(next) || touchesWall(current)) {
        move.Position = next;
    } else if (!touchesWall({next.x, 0, current.z})) {
        move.IsBlockedZ = true;
        move.Position = {next.x, next.y, current.z};
    } else if (!touchesWall({current.x, 0, next.z})) {
        move.IsBlockedX = true;
        move.Position = {current.x, next.y, next.z};
    } else {
        move.IsBlockedX = move.IsBlockedZ = true;
    }
}

}  // namespace

RoomStack StackRooms(const std::vector<int>& heights) {
    RoomStack stack;
    // Halves round down: heights 5 and 10 start at -2, give the centres 0 and 8, and end at 13.
    // WallStart is then 3.
    stack.End = stack.StartPiece = -(heights.at(0) / 2);
    stack.WallStart = (heights[0] + 1) / 2;
    for (const int height : heights) {
        stack.RoomCenters.push_back(stack.End + height / 2);
        stack.End += height;
    }
    return stack;
}

std::vector<WallSegment> LayOutWalls(int start, int end) {
    std::vector<WallSegment> segments;
    for (int length = end - start; length > 0; length -= segments.back().height) {
        segments.push_back({.height = NextWallPiece(length)});
    }
    // The swap must precede the centres. A length of 27 gives 10, 10, 5, 2 and becomes 5, 10, 10,
    // 2.
    if (segments.size() >= 3) std::swap(segments.front(), segments[segments.size() - 2]);

    auto z = static_cast<float>(start);
    for (WallSegment& segment : segments) {
        segment.center = z + static_cast<float>(segment.height) / 2;
        z += static_cast<float>(segment.height);
    }
    return segments;
}

SlideResult SlideAlongWalls(Vec3 from, Vec3 delta, const WallTest& touchesWall) {
    SlideResult move{.Position = from};
    const Vec3 direction = Normalized(delta);
    // A length of 1.2 goes as 0.5, 0.5 and 0.2. A blocked flag stays set for the rest of the move.
    for (float rest = glm::length(delta); rest > 0; rest -= kLongestStep) {
        StepPosition(move, direction * std::min(rest, kLongestStep), touchesWall);
    }
    return move;
}

}  // namespace vm::DungeonRules
