// What a map's designer places in a room. None of it does anything in a match.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// Where the server may put a power-up.
class Powerup : public PCGBehaviour {
public:
    float x = 0;
    float y = 0;
    /// "s" small, "b" big or "t" team.
    std::string type = "t";
    /// It is there for invaders to take.
    bool invasion = true;
};

/// Something in a room that pawns must walk around. Its colliders say where.
class Obstacle : public PCGBehaviour {
public:
    bool IsWater = false;
    Vec2 Size{1};
};

/// Names the groups of points that its place belongs to.
class LocationTag : public Component {
public:
    std::vector<std::string> tags;

    /// Puts the tags into its object's name, in brackets. Throws without tags.
    void UpdateLabel();
};

}  // namespace vm
