/*
 * Moves its object round the parent pawn each frame. The position is counted in turns: the
 * server's values set it, and unscaled time carries it on in between.
 */
#include "game/combat/presentation/OrbitalController.h"

#include "core/Time.h"
#include "game/combat/definitions/OrbitalSO.h"

namespace vm {
namespace {

constexpr float kOrbitHeight = 0.5f;

}  // namespace

VM_DESCRIBE(OrbitalController, PCGBehaviour) {
    VM_FIELDS(OrbitalSO, kPredictionSpeedModifier);
}

float OrbitalController::SignedSpeed() const {
    return OrbitalSO->speed.Get() * (OrbitalSO->radialClockwise ? -1.f : 1.f);
}

// This replaces what was predicted. At speed 0.5, offset 3 and share 0.25 give 1.75 turns, or
// -1.25 when clockwise.
void OrbitalController::SetRelativePosition(float offset, float indexOffset) {
    currentOffset = SignedSpeed() * offset + indexOffset;
}

void OrbitalController::Update() {
    const Ref<GameObject> pawn = GetObject()->Parent();
    if (!OrbitalSO || !pawn) return;
    currentOffset += SignedSpeed() * Time::UnscaledDelta() * kPredictionSpeedModifier;
    const float angle = 2 * kPi * currentOffset;
    // The minus puts turn 0 on the pawn's negative x side.
    const Vec3 outwards = Vec3(std::cos(angle), 0, std::sin(angle)) * -OrbitalSO->orbitRadius.Get();
    const Vec3 center = pawn->Position();
    GetObject()->SetPosition(Vec3(center.x, kOrbitHeight, center.z) + outwards);
    GetObject()->SetRotation(LookRotation(outwards));
}

}  // namespace vm
