#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class OrbitalSO;

/// Circles the pawn above it.
class OrbitalController : public PCGBehaviour {
public:
    Asset<vm::OrbitalSO> OrbitalSO;

    /// The server's clock for orbitals, and its own share of a turn.
    void SetRelativePosition(float offset, float indexOffset);
};

}  // namespace vm
