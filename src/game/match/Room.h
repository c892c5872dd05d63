#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// One room of a dungeon. A map stacks its rooms along z.
class Room : public PCGSerializedBehaviour {
public:
    // In world units.
    int Width = 0;
    int Height = 0;
};

}  // namespace vm
