/*
 * Builds a collision map of a dungeon from uninstantiated templates and answers movement and sight
 * queries on it. The constructor picks the rooms, has DungeonRules stack them along z, and then
 * flattens the wall colliders of rooms, end pieces and corridor into one list of boxes. The
 * queries only read that list. They take the highest unlocked room as an argument, so opening a
 * gate changes nothing in the layout itself.
 */
#include "game/match/DungeonLayout.h"

#include "core/Random.h"
#include "engine/physics/Collider.h"
#include "game/combat/presentation/dungeon/MapObjects.h"
#include "game/match/Room.h"
#include "game/match/TierMapSO.h"

namespace vm {

namespace {

// In the Vec2 values made here, y holds the world's z. The wall boxes follow the same rule.
Vec2 FromAbove(Vec3 point) {
    return {point.x, point.z};
}

}  // namespace

DungeonLayout::DungeonLayout(const TierMapSO& map, Random& random) {
    // The rooms must be chosen first, because their templates supply the heights for the stacking.
    ChooseRooms(map, random);
    std::vector<int> heights;
    for (const PlacedRoom& room : rooms) heights.push_back(room.Template->Height);
    const RoomStack stack = DungeonRules::StackRooms(heights);

    // The index serves twice: it finds the room's centre in the stack, and it becomes the number
    // that the room's gates wait for. It must therefore count transitions too.
    for (int index = 0; PlacedRoom & room : rooms) {
        room.CenterZ = static_cast<float>(stack.RoomCenters[index]);
        AddWallsOf(room.Template->GetObject(), room.CenterZ, index++);
    }
    // These pieces are added without a room index, so their boxes block whatever is unlocked.
    AddWallsOf(map.roomStartTemplate.Peek(), static_cast<float>(stack.StartPiece));
    AddWallsOf(map.roomEndTemplate.Peek(), static_cast<float>(stack.End));
    for (const WallSegment& segment : DungeonRules::LayOutWalls(stack.WallStart, stack.End)) {
        AddWallsOf(segment.Choose(map.wallSize2, map.wallSize5, map.wallSize10).Peek(), segment.center);
    }
}

void DungeonLayout::ChooseRooms(const TierMapSO& map, Random& random) {
    // What is left of each category's shuffled rooms, kept across steps. With two rooms and three
    // steps of one category, both rooms are used once, then the list is refilled and shuffled anew
    // for the third.
    std::map<std::string, std::vector<AssetReference<Room>>> unused;
    const int stepCount = static_cast<int>(map.mapFlow.size());
    for (int step = 0; step < stepCount; ++step) {
        const std::string& category = map.mapFlow[step].category;
        std::vector<AssetReference<Room>>& choices = unused[category];
        if (choices.empty()) {
            choices = std::ranges::find(map.roomCategories, category, &RoomList::category)->roomTemplateRefs;
            random.Shuffle(choices);
        }
        // Still empty after the refill means that the category lists no rooms. Taking the last
        // element below needs at least one.
        if (choices.empty()) throw Error("{} has no room of the category \"{}\"", map.Name(), category);

        // A transition goes before each step but the first, and the last step gets the final one.
        // Three steps thus give five rooms: step 0, transition, step 1, final transition, step 2.
        if (step > 0) AddRoom(step == stepCount - 1 ? map.finalRoomTransition : map.roomTransition, {});
        AddRoom(choices.back(), step);
        choices.pop_back();
    }
}

// The room's CenterZ stays 0 until the constructor has the heights of all rooms and can stack
// them.
void DungeonLayout::AddRoom(const AssetReference<Room>& reference, std::optional<int> step) {
    const std::string& address = reference.RuntimeKey();
    rooms.push_back({.Address = address, .Template = Assets::Get<Room>(address), .Step = step});
}

void DungeonLayout::AddWallsOf(const Ref<GameObject>& piece, float z, std::optional<int> roomIndex) {
    for (const Ref<BoxCollider>& box : piece->GetComponentsInChildren<BoxCollider>()) {
        const Ref<GameObject>& object = box->GetObject();
        if (box->IsTrigger || object->Layer != kWallLayer) continue;
        // The template stands at its own origin, so its place in the dungeon is added as a shift
        // along z.
        const Vec2 corner = FromAbove(object->TransformPoint(box->Center - box->Size / 2.f)) + Vec2(0, z);
        const Vec2 opposite = FromAbove(object->TransformPoint(box->Center + box->Size / 2.f)) + Vec2(0, z);
        const bool isGate = static_cast<bool>(box->GetComponentInParent<GateProgress>());
        // A turned piece can swap the two corners, so they are sorted per axis; the queries rely
        // on Min not exceeding Max. Only a box below a GateProgress gets a room index.
        walls.push_back(
            {glm::min(corner, opposite), glm::max(corner, opposite), isGate ? roomIndex : std::nullopt});
    }
}

// The search leaves out the last room, so a z beyond the map falls to that room, and a z before
// the map to room 0. There is at least one room, since stacking throws on an empty list.
int DungeonLayout::RoomAt(float z) const {
    const auto found = std::find_if(rooms.begin(), rooms.end() - 1, [z](const PlacedRoom& room) {
        // Rooms are whole tiles, and the centre is rounded towards the start.
        const int centreToEnd = (room.Template->Height + 1) / 2;
        // The far edge belongs to the next room. A room of height 5 centred on 0 spans -2 to 3, so
        // z = 3 is no longer in it.
        return z < room.CenterZ + static_cast<float>(centreToEnd);
    });
    return static_cast<int>(found - rooms.begin());
}

bool DungeonLayout::TouchesWall(Vec3 position, float radius, int unlockedRoom) const {
    for (const WallBox& wall : walls) {
        // Nearly all walls are far away along z.
        if (position.z + radius <= wall.Min.y || position.z - radius >= wall.Max.y) continue;
        const Vec2 center = FromAbove(position);
        // The vector from the box's nearest point to the mover's centre; it is zero when the
        // centre is inside.
        const Vec2 gap = center - glm::clamp(center, wall.Min, wall.Max);
        // Contact at exactly the radius does not count. With a radius of 0.5 and a wall from x =
        // 2, a mover level with it touches at 1.6 (gap 0.4) but not at 1.5.
        if (glm::dot(gap, gap) < radius * radius && wall.Blocks(unlockedRoom)) return true;
    }
    return false;
}

SlideResult DungeonLayout::Slide(Vec3 from, Vec3 delta, float radius, int unlockedRoom) const {
    return DungeonRules::SlideAlongWalls(
        from, delta, [&](Vec3 position) { return TouchesWall(position, radius, unlockedRoom); });
}

std::optional<Vec3> DungeonLayout::Linecast(Vec3 from, Vec3 to, int unlockedRoom) const {
    // The line may run either way along z, while the test below needs the lower end first.
    const auto [south, north] = std::minmax(from.z, to.z);
    std::optional<float> nearest;
    for (const WallBox& wall : walls) {
        if (north < wall.Min.y || south > wall.Max.y || !wall.Blocks(unlockedRoom)) continue;
        const std::optional<float> hit = wall.FractionUntilHit(FromAbove(from), FromAbove(to - from));
        if (hit && (!nearest || *hit < *nearest)) nearest = hit;
    }
    if (!nearest) return {};
    // The fraction was found from above, but it is applied to the whole line, so the result has a
    // height as well.
    return Lerp(from, to, *nearest);
}

// Intersects the spans of the line that lie within the box on each axis. From (0, 0) by (10, 0), a
// box of x 4 to 6 and y -1 to 1 is entered at 0.4 and left at 0.6, so the result is 0.4. Starting
// inside gives 0.
std::optional<float> DungeonLayout::WallBox::FractionUntilHit(Vec2 from, Vec2 delta) const {
    float enters = 0;
    float leaves = 1;
    for (const int axis : {0, 1}) {
        // A line that does not move on this axis cannot be divided by its delta. It is either
        // within the box's range all along or misses it.
        if (delta[axis] == 0) {
            if (from[axis] < Min[axis] || from[axis] > Max[axis]) return {};
            continue;
        }
        const float atMin = (Min[axis] - from[axis]) / delta[axis];
        const float atMax = (Max[axis] - from[axis]) / delta[axis];
        enters = std::max(enters, std::min(atMin, atMax));
        leaves = std::min(leaves, std::max(atMin, atMax));
    }
    if (enters > leaves) return {};
    return enters;
}

}  // namespace vm
