// Positions on the floor are Vec2, with the world's z in y. Both layers of a match share one arena; they
// differ in how far their gates are open, which is why the queries take the index of the last open chamber.
#pragma once

#include <map>

#include "core/Math.h"
#include "game/match/DungeonLayout.h"
#include "game/match/TierMapSO.h"

namespace vm {

class EnemySO;
class InteractableSO;
class Random;

/// One room of the dungeon as it was drawn for a match, with its placements in world coordinates.
struct Chamber {
    /// A monster or a trap.
    template <class Definition>
    struct Placed {
        Asset<Definition> Config;
        Vec2 Position;
        Vec2 Look;
    };
    /// A spawner.
    struct Nest {
        std::string Template;
        Vec2 Position;
        std::vector<std::vector<Asset<EnemySO>>> Waves;
        /// Where its monsters appear; never empty.
        std::vector<Vec2> Zone;
    };
    /// A portal to the other team's layer.
    struct Rift {
        std::string Template;
        Vec2 Position;
        float Size;
        float OpenSeconds;
        float RecallSeconds;
        /// Negative for no limit.
        int MostTravellers;
    };
    /// A power-up that lies ready.
    struct Prize {
        std::string Type;
        Vec2 Position;
        bool IsForInvaders;
    };

    Vec2 Centre() const { return {0, (Bottom + Top) / 2}; }

    std::string Address;
    /// None for a transition.
    std::optional<int> StepNdx;
    FlowStep Step;
    float Bottom = 0;
    float Top = 0;
    std::vector<Placed<EnemySO>> Monsters;
    std::vector<Placed<InteractableSO>> Traps;
    std::vector<Nest> Nests;
    std::vector<Rift> Rifts;
    std::vector<Prize> Prizes;
    // Neither is empty.
    std::vector<Vec2> HeroSpawns;
    std::vector<Vec2> InvaderSpawns;
};

/// The dungeon of one match: its rooms, its walls, and the ways around them.
class Arena {
public:
    /// Draws a room for each step of the map. Walkers of any size keep `walkerRadius` from the walls.
    Arena(const TierMapSO& map, float walkerRadius, Random& chance);

    bool CanStand(Vec2 position, int lastOpen) const;
    /// Between the outer walls, inside none, and not beyond a shut gate.
    bool IsOnOpenFloor(Vec2 position, int lastOpen) const;
    bool Sees(Vec2 from, Vec2 to, int lastOpen) const;
    /// Where a step ends, by the client's own rule for sliding along walls.
    Vec2 Slide(Vec2 from, Vec2 step, int lastOpen) const;
    /// The place nearest to `wanted`, on the line from `from`, where one can stand.
    Vec2 Reachable(Vec2 from, Vec2 wanted, int lastOpen) const;
    /// The direction in which to walk for the goal.
    Vec2 Steer(Vec2 from, Vec2 goal) const;

    std::vector<Chamber> Chambers;

private:
    void Survey();
    bool IsWalkableLine(Vec2 from, Vec2 to) const;
    int CellAt(Vec2 position) const;
    Vec2 CentreOf(int cell) const;
    /// The walkable cells within so many of one.
    std::vector<int> CellsAround(int cell, int reach) const;
    /// For every cell, the number of steps to the goal.
    const std::vector<std::uint16_t>& StepsTo(int goalCell) const;

    DungeonLayout layout;
    float walkerRadius;
    float halfWidth = 0;
    // A grid over the floor with all gates open, for finding ways. Its rim is never walkable.
    Vec2 origin{0};
    int columns = 0;
    int rows = 0;
    std::vector<std::uint8_t> isWalkable;
    mutable std::map<int, std::vector<std::uint16_t>> stepsByGoal;
};

}  // namespace vm
