#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// Which piece a wall shows among its neighbours.
class LookupTable : public PCGBehaviour {
public:
    /// Each as (neighbour mask, piece number, quarter turns).
    std::vector<Vec3> lookupTable;
};

}  // namespace vm
