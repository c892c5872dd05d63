/*
 * Turns a drawn dungeon layout into chambers in world coordinates, and answers where fighters can
 * stand, see and walk. The constructor reads each placed room into a Chamber and widens halfWidth
 * on the way; Survey needs both to lay a grid over the floor. Standing, seeing and sliding are put
 * to the layout with the caller's lastOpen, so they respect shut gates. Steer reads the grid
 * instead, where all gates are open: it yields a direction, and Slide settles how far a step gets.
 * StepsTo fills a cache from within a const method, one table for each goal cell asked for.
 */
#include "local/match/Arena.h"

#include "game/combat/definitions/EnemySO.h"
#include "game/combat/definitions/InteractableSO.h"
#include "game/combat/presentation/dungeon/MapObjects.h"
#include "game/combat/presentation/dungeon/Markers.h"
#include "game/match/Room.h"

namespace vm {
namespace {

constexpr float kCellSize = 0.5f;
// The largest value of its type, so that Steer's search for the smallest count prefers a cell that
// was reached.
constexpr std::uint16_t kUnreached = UINT16_MAX;

Vec3 OnFloor(Vec2 point) {
    return {point.x, 0, point.y};
}

Asset<EnemySO> EnemyNamed(const std::string& name) {
    return Assets::Get<const EnemySO>("Design/Enemies/" + name);
}

// The offset goes to the points alone; the fallback must already be in world coordinates. It keeps
// the result from ever being empty.
std::vector<Vec2> Shifted(std::vector<Vec2> points, Vec2 offset, Vec2 fallback) {
    for (Vec2& point : points) point += offset;
    return points.empty() ? std::vector{fallback} : points;
}

Chamber::Nest ReadNest(const Spawner& spawner, const Room& room, Vec2 centre) {
    Chamber::Nest nest{.Template = spawner.Name(), .Position = centre + Vec2(spawner.x, spawner.y)};
    const auto zone = room.LocationNodes.find(spawner.spawnZone);
    // A zone that the room does not know, or one without points, leaves the nest's own position as
    // the single place to spawn.
    nest.Zone =
        Shifted(zone == room.LocationNodes.end() ? std::vector<Vec2>() : zone->second, centre, nest.Position);
    for (const Spawner::Wave& wave : spawner.waves) {
        // A wave that spawns nothing still gets its empty list, so indices match those of
        // spawner.waves. Spawns of two A and one B become A, A, B.
        std::vector<Asset<EnemySO>>& monsters = nest.Waves.emplace_back();
        for (const Spawner::Spawn& spawn : wave.spawns) {
            monsters.insert(monsters.end(), spawn.spawnCount, EnemyNamed(spawn.enemyName));
        }
    }
    return nest;
}

void ReadPlacements(Chamber& chamber, const Room& room, Vec2 centre) {
    const auto at = [&](const auto& marker) { return centre + Vec2(marker.x, marker.y); };
    for (const LocationInfo& place : room.Enemies) {
        chamber.Monsters.push_back(
            {EnemyNamed(place.name), at(place), Normalized(Vec2(place.lookX, place.lookY))});
    }
    for (const LocationInfo& place : room.Interactables) {
        const auto config = Assets::Get<const InteractableSO>("Design/Interactables/" + place.name);
        chamber.Traps.push_back({config, at(place), Normalized(Vec2(place.lookX, place.lookY))});
    }
    for (const Ref<Spawner>& spawner : room.Spawners())
        chamber.Nests.push_back(ReadNest(*spawner, room, centre));
    for (const Ref<Portal>& portal : room.Portals()) {
        chamber.Rifts.push_back({portal->Name(), at(*portal), portal->size, portal->activeTime,
                                 portal->recallTime, portal->maxEntities});
    }
    for (const Ref<Powerup>& powerup : room.Powerups()) {
        chamber.Prizes.push_back({powerup->type, at(*powerup), powerup->invasion});
    }
}

// Rooms are lined up along z with their middle at x 0. One of height 20 at CenterZ 30 runs from 20
// to 40, and its fallback entrance is (0, 21).
Chamber ReadChamber(const PlacedRoom& placed, const TierMapSO& map) {
    const Room& room = *placed.Template;
    const Vec2 centre{0, placed.CenterZ};
    const float halfHeight = static_cast<float>(room.Height) / 2;
    Chamber chamber{.Address = placed.Address,
                    .StepNdx = placed.Step,
                    .Step = placed.Step ? map.mapFlow[*placed.Step] : FlowStep(),

                    .Bottom = centre.y - halfHeight,
                    .Top = centre.y + halfHeight};
    ReadPlacements(chamber, room, centre);
    const Vec2 entrance{0, chamber.Bottom + 1};
    chamber.HeroSpawns = Shifted(room.SpawnPoints, centre, entrance);
    chamber.InvaderSpawns = Shifted(room.PvpSpawnPoints, centre, entrance);
    return chamber;
}

}  // namespace

Arena::Arena(const TierMapSO& map, float walkerRadius, Random& chance)
    : layout(map, chance), walkerRadius(walkerRadius) {
    for (const PlacedRoom& room : layout.Rooms()) {
        Chambers.push_back(ReadChamber(room, map));
        halfWidth = std::max(halfWidth, static_cast<float>(room.Template->Width) / 2);
    }
    Survey();
}

bool Arena::CanStand(Vec2 position, int lastOpen) const {
    return !layout.TouchesWall(OnFloor(position), walkerRadius, lastOpen);
}

bool Arena::IsOnOpenFloor(Vec2 position, int lastOpen) const {
    // A dash may graze a corner.
    const float core = walkerRadius / 10;
    // The next gate stands somewhere in the following room.
    const int lastEntered = std::min(lastOpen + 1, static_cast<int>(Chambers.size()) - 1);
    // lastOpen indexes Chambers here, so it must be a real index; the INT_MAX that Survey gives to
    // CanStand will not do.
    const float farSide = Chambers[lastEntered].Top;
    const float nearSide = Chambers[lastOpen].Top;
    if (std::abs(position.x) > halfWidth || position.y < origin.y || position.y > farSide) return false;
    if (position.y > nearSide && !Sees({position.x, nearSide}, position, lastOpen)) return false;
    return !layout.TouchesWall(OnFloor(position), core, lastOpen);
}

bool Arena::Sees(Vec2 from, Vec2 to, int lastOpen) const {
    return !layout.Linecast(OnFloor(from), OnFloor(to), lastOpen);
}

Vec2 Arena::Slide(Vec2 from, Vec2 step, int lastOpen) const {
    if (step == Vec2(0)) return from;
    const Vec3 end = layout.Slide(OnFloor(from), OnFloor(step), walkerRadius, lastOpen).Position;
    // The rule lets one who touches a wall go anywhere, which must not lead through it.
    return CanStand(from, lastOpen) || Sees(from, {end.x, end.z}, lastOpen) ? Vec2(end.x, end.z) : from;
}

Vec2 Arena::Reachable(Vec2 from, Vec2 wanted, int lastOpen) const {
    const Vec2 direction = Normalized(wanted - from);
    // Tries the far end first and comes back cell by cell: for a place 1.2 away it tests 1.2, 0.7
    // and 0.2, then settles for `from`, which is not tested.
    for (float reach = distance(from, wanted); reach > 0; reach -= kCellSize) {
        const Vec2 point = from + direction * reach;
        if (CanStand(point, lastOpen) && Sees(from, point, lastOpen)) return point;
    }
    return from;
}

Vec2 Arena::Steer(Vec2 from, Vec2 goal) const {
    const Vec2 straight = Normalized(goal - from);
    if (IsWalkableLine(from, goal)) return straight;
    const std::vector<std::uint16_t>& steps = StepsTo(CellAt(goal));
    const std::vector<int> around = CellsAround(CellAt(from), 1);
    // The cells around include diagonal ones, which can be two steps closer to the goal where a
    // side neighbour is only one, so corners of the path are cut.
    const auto best = std::ranges::min_element(around, {}, [&](int cell) { return steps[cell]; });
    // At a count of 0 the goal is at hand, and the walker heads for the goal itself instead of a
    // cell's centre.
    return best == around.end() || steps[*best] == 0 ? straight : Normalized(CentreOf(*best) - from);
}

void Arena::Survey() {
    origin = {-halfWidth, Chambers.front().Bottom - 1};
    columns = RoundToInt(2 * halfWidth / kCellSize);
    rows = RoundToInt((Chambers.back().Top + 1 - origin.y) / kCellSize);
    isWalkable.resize(static_cast<size_t>(columns) * rows);
    // The loops skip the rim, which stays 0 from the resize. StepsTo relies on that to look at
    // neighbours without bounds checks.
    for (int row = 1; row < rows - 1; ++row) {
        for (int cell = row * columns + 1; cell < (row + 1) * columns - 1; ++cell) {
            isWalkable[cell] = CanStand(CentreOf(cell), INT_MAX);
        }
    }
}

bool Arena::IsWalkableLine(Vec2 from, Vec2 to) const {
    // The goal itself may stand closer to a wall than its cell's centre could.
    const Vec2 direction = Normalized(to - from);
    // Samples every quarter unit and leaves out the last half: a line of 1.5 is tested at 0.25,
    // 0.5 and 0.75. One of 0.75 or less has no samples and counts as walkable.
    for (float along = kCellSize / 2; along < distance(from, to) - kCellSize; along += kCellSize / 2) {
        if (!isWalkable[CellAt(from + direction * along)]) return false;
    }
    return true;
}

// Positions off the grid are clamped to the rim, so the index is valid. With origin (-10, -1) and
// 40 columns, (0.3, 2.2) is column 20 of row 6, cell 260, whose centre is (0.25, 2.25).
int Arena::CellAt(Vec2 position) const {
    const glm::ivec2 cell = glm::floor((position - origin) / kCellSize);
    return std::clamp(cell.y, 0, rows - 1) * columns + std::clamp(cell.x, 0, columns - 1);
}

Vec2 Arena::CentreOf(int cell) const {
    return origin + (Vec2(cell % columns, cell / columns) + 0.5f) * kCellSize;
}

std::vector<int> Arena::CellsAround(int cell, int reach) const {
    std::vector<int> around;
    for (int row = std::max(cell / columns - reach, 0); row <= std::min(cell / columns + reach, rows - 1);
         ++row) {
        for (int column = std::max(cell % columns - reach, 0);
             column <= std::min(cell % columns + reach, columns - 1); ++column) {
            if (isWalkable[row * columns + column]) around.push_back(row * columns + column);
        }
    }
    return around;
}

const std::vector<std::uint16_t>& Arena::StepsTo(int goalCell) const {
    // Tables can be kept because the grid does not change after Survey, and the map's references
    // outlive later insertions.
    const auto [entry, isNew] = stepsByGoal.try_emplace(goalCell, isWalkable.size(), kUnreached);
    std::vector<std::uint16_t>& steps = entry->second;
    if (!isNew) return steps;

    // A goal in an unwalkable cell is replaced by the walkable cells up to two away, all at count
    // 0. If there are none, the whole table stays unreached.
    std::vector<int> queue = isWalkable[goalCell] ? std::vector{goalCell} : CellsAround(goalCell, 2);
    for (const int cell : queue) steps[cell] = 0;
    // Breadth first, so the first count written to a cell is its smallest. The loop goes by index
    // because push_back may move the queue's storage.
    for (size_t next = 0; next < queue.size(); ++next) {
        const int cell = queue[next];
        for (const int neighbour : {cell - 1, cell + 1, cell - columns, cell + columns}) {
            if (!isWalkable[neighbour] || steps[neighbour] != kUnreached) continue;
            steps[neighbour] = steps[cell] + 1;
            queue.push_back(neighbour);
        }
    }
    return steps;
}

}  // namespace vm
