#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// Gives the pawn above it the colour and the layer of a friend or of a foe.
class TeamColorizer : public PCGBehaviour {
public:
    void ColorEntity();
};

}  // namespace vm
