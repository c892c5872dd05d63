#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class OrbitalSO;

/// Circles the pawn above it, facing outwards.
class OrbitalController : public PCGBehaviour {
public:
    Asset<vm::OrbitalSO> OrbitalSO;
    /// The share of its speed at which it goes on between the server's updates.
    float kPredictionSpeedModifier = 0.5f;

    /// The server's clock for orbitals, and its own share of a turn.
    void SetRelativePosition(float offset, float indexOffset);

private:
    void Update() override;

    float SignedSpeed() const;

    /// In turns.
    float currentOffset = 0;
};

}  // namespace vm
