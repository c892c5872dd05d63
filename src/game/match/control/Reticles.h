#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "game/foundation/content/Tunable.h"

namespace vm {

class DynamicPawn;
class EnemySO;
class LineRenderer;

/// Shows where the special ability will land while it is aimed.
class ReticleController : public PCGBehaviour {
public:
    using Parts = std::vector<Ref<GameObject>>;

    Parts visibleComponents;
    /// These wait for `delayTime`, so that a mere tap does not flash them.
    Parts delayedVisibleComponents;
    TunableFloat delayTime{0.25f};
    /// Stand at the player and face the end point.
    Parts lineComponents;
    /// Stand at the end point.
    Parts pointComponents;
    /// Drawn 1 long, and stretched to the end point.
    Parts distanceScalingComponents;
    /// Drawn for an ability of `assumedSize`, and scaled to `AbilitySize`.
    Parts abilityModScalingComponents;
    float assumedSize = 0;
    /// It ends at the first wall.
    bool canSelfShorten = false;
    /// A wedge has `defaultScale`, whose z is its length, unless a wall cuts it.
    bool wedgeScaling = false;
    Vec3 defaultScale{1};

    /// For this cast.
    float AbilitySize = 0;

    /// After every spawn, with the height at which it looks for walls.
    void Initialize(float wallHeight);
    /// Gives the end point that it shows.
    Vec3 UpdateTransforms(Vec3 position, Vec3 targetPosition);

private:
    std::optional<Vec3> FindWall(Vec3 position, Vec3 targetPosition) const;

    float raycastHeight = 0;
};

/// Draws beams from a reticle to the player's own summons.
class ReticleBeamPreviewController : public Component {
public:
    /// Has a LineRenderer.
    Template<GameObject> beamTemplate;
    std::vector<Asset<EnemySO>> connectionTargets;
    /// Longer beams are hidden.
    TunableFloat maxConnectionRange{1};
    bool allowThroughWalls = false;

    /// Keeps one beam for each of the summons that it can see. Every frame of a match does it.
    void Connect(std::vector<Ref<DynamicPawn>> summons);

private:
    /// One beam.
    struct Connection {
        Ref<DynamicPawn> target;
        Ref<LineRenderer> line;
    };

    void Update() override;
    void Draw(const Connection& connection) const;

    std::vector<Connection> actionConnectionList;
};

}  // namespace vm
