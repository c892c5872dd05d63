#pragma once

#include "game/combat/presentation/BulletFx.h"
#include "game/foundation/GameOperationsDirector.h"

namespace vm {

class LineRenderer;

/// What a beam shows: a wavy line, and an effect at each end. Any of them may be missing.
struct BeamParts {
    Ref<LineRenderer> line;
    Ref<GameObject> sFX;
    Ref<GameObject> iFX;

    /// The wave is nothing at the ends, strongest in the middle, and rolls along over time.
    void Span(Vec3 start, Vec3 end, float amplitude) const;
};

/// A bullet that is drawn as a line from its origin to its destination, for as long as its flight would take.
/// It needs a source pawn, and reports no hit.
class BeamFx : public BulletFx, public ITeamColorable {
public:
    /// The wave's amplitude.
    float sineWavePath = 0;
    /// Carries a LineRenderer.
    Template<GameObject> beamTemplate;
    Template<GameObject> sourceFX;
    Template<GameObject> impactFX;

    void SetTeamColor(Color color) override;

private:
    void AfterInitialize() override;
    void Travel() override;
    void Arrive() override;
    void Reset() override;
    void OnDestroy() override { ReturnEnds(); }

    void ApplyTeamColor() const;
    void ReturnEnds();

    BeamParts parts;
    std::optional<Color> teamColor;
};

/// A beam that is part of a map, between two of its objects.
class BeamPawn : public PCGBehaviour {
public:
    Ref<GameObject> sourceObject;
    Ref<GameObject> targetObject;
    // As in BeamFx.
    float sineWavePath = 0;
    Template<GameObject> beamTemplate;
    Template<GameObject> sourceFX;
    Template<GameObject> impactFX;

private:
    void OnCreate() override;
    void Update() override;

    BeamParts parts;
};

}  // namespace vm
