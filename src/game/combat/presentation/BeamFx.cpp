/*
 * Draws beams as a line with an effect at each end, for abilities and for map scenery. BeamFx
 * takes its timing and its moving destination from BulletFx, whose Launch calls AfterInitialize to
 * build the parts and whose Update calls Travel to redraw them. BeamPawn builds its parts once and
 * redraws between two fixed objects, and both leave the geometry to BeamParts::Span.
 */
#include "game/combat/presentation/BeamFx.h"

#include "core/Time.h"
#include "engine/render/LineRenderer.h"
#include "game/combat/presentation/BasePawn.h"

namespace vm {

void BeamParts::Span(Vec3 start, Vec3 end, float amplitude) const {
    if (sFX) sFX->SetRotation(LookRotation(end - start));
    if (iFX) iFX->SetRotation(LookRotation(start - end));
    if (!line) return;

    const float span = distance(start, end);
    // Points lie one unit apart, and the last one sits on the end. A span of 3.5 gives last = 4
    // and five points, at 0, 1, 2, 3 and 3.5. A span of 0 gives two points and skips the loop, so
    // nothing is divided by it.
    const int last = static_cast<int>(span) + 1;
    const Vec3 step = Normalized(end - start);
    line->SetPositionCount(last + 1);
    line->SetPosition(0, start);
    for (int index = 1; index < last; ++index) {
        const auto along = static_cast<float>(index);
        const auto roll = static_cast<float>(std::sin(Time::Now() + index));
        line->SetPosition(index,
                          start + step * along + kUp * (std::sin(kPi * along / span) * roll * amplitude));
    }
    line->SetPosition(last, end);
}

VM_DESCRIBE(BeamFx, BulletFx) {
    VM_FIELDS(sineWavePath, beamTemplate, sourceFX, impactFX);
}

void BeamFx::AfterInitialize() {
    if (!source) return;
    const auto spawn = [&](const Template<GameObject>& original, const Ref<GameObject>& parent) {
        return GameOperationsDirector::inst->Spawn(original, parent, source->room);
    };
    // The line is a child of the beam and survives a return to the pool, so a reused beam finds it
    // here. The end effects were given back and are spawned anew.
    if (!parts.line) {
        const Ref<GameObject> beam = spawn(beamTemplate, GetObject());
        if (beam) parts.line = beam->GetComponentInChildren<LineRenderer>();
    }
    if (!parts.iFX) parts.iFX = spawn(impactFX, destinationTrans);
    if (!parts.sFX) parts.sFX = spawn(sourceFX, origin ? origin : GetObject());
    if (parts.line) parts.line->SetPositionCount(0);
    ApplyTeamColor();
}

void BeamFx::SetTeamColor(Color color) {
    // Kept as well as applied, since the colour can come before the parts exist; AfterInitialize
    // then applies it.
    teamColor = color;
    ApplyTeamColor();
}

void BeamFx::ApplyTeamColor() const {
    if (!teamColor) return;
    if (parts.line) GameOperationsDirector::ApplyTeamColor(parts.line->GetObject(), *teamColor);
    GameOperationsDirector::ApplyTeamColor(parts.iFX, *teamColor);
    GameOperationsDirector::ApplyTeamColor(parts.sFX, *teamColor);
}

void BeamFx::Travel() {
    // A hidden player keeps its beam.
    if (!source || !(source->GetObject()->IsActiveInHierarchy() || source->IsPlayerPawn())) return Despawn();
    parts.Span(origin ? origin->Position() : startPos, destination, sineWavePath);
    // The duration is fixed at launch: 6 units at speed 3 last 2 seconds, even if the ends move.
    if (Progress() >= 1) Arrive();
}

void BeamFx::Arrive() {
    if (!isCastFx) Despawn();
}

void BeamFx::Reset() {
    BulletFx::Reset();
    ReturnEnds();
    if (parts.line) parts.line->SetPositionCount(0);
}

/// They sit on the two pawns, which the next use of this beam has nothing to do with.
void BeamFx::ReturnEnds() {
    if (!GameOperationsDirector::inst) return;
    // Exchanging for null matters because both Reset and OnDestroy come here, and the same effect
    // must not be returned twice.
    GameOperationsDirector::inst->Despawn(std::exchange(parts.sFX, nullptr));
    GameOperationsDirector::inst->Despawn(std::exchange(parts.iFX, nullptr));
}

VM_DESCRIBE(BeamPawn, PCGBehaviour) {
    VM_FIELDS(sourceObject, targetObject, sineWavePath, beamTemplate, sourceFX, impactFX);
}

void BeamPawn::OnCreate() {
    if (beamTemplate)
        parts.line = Instantiate(beamTemplate, GetObject())->GetComponentInChildren<LineRenderer>();
    if (impactFX && targetObject) parts.iFX = Instantiate(impactFX, targetObject);
    if (sourceFX && sourceObject) parts.sFX = Instantiate(sourceFX, sourceObject);
}

void BeamPawn::Update() {
    if (sourceObject && targetObject)
        parts.Span(sourceObject->Position(), targetObject->Position(), sineWavePath);
}

}  // namespace vm
