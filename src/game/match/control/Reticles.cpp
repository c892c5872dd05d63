/*
 * Places and scales the parts of an aiming reticle, and keeps preview beams between a reticle and
 * the player's summons. Initialize comes before UpdateTransforms, because it stores the height at
 * which FindWall casts; UpdateTransforms then settles on one end point and lays out the parts from
 * it. The beams run apart from that: Update asks the match for the matching summons, Connect
 * brings the kept beams into line with them, and Draw sets the points of each.
 */
#include "game/match/control/Reticles.h"

#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "game/combat/definitions/EnemySO.h"
#include "game/combat/presentation/EnemyPawn.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/match/DungeonRules.h"
#include "game/match/MatchController.h"

namespace vm {

VM_DESCRIBE(ReticleController, PCGBehaviour) {
    VM_FIELDS(visibleComponents, delayedVisibleComponents, delayTime);
    VM_FIELDS(lineComponents, pointComponents, distanceScalingComponents, abilityModScalingComponents);
    VM_FIELDS(assumedSize, canSelfShorten, wedgeScaling, defaultScale);
}

void ReticleController::Initialize(float wallHeight) {
    raycastHeight = wallHeight;
    for (const Ref<GameObject>& part : visibleComponents) part->SetActive(true);
    // These may still be shown from the object's last use, so they are hidden before the wait
    // begins.
    for (const Ref<GameObject>& part : delayedVisibleComponents) part->SetActive(false);
    // As a routine, the wait ends with this aim and does not reach into the next use of the pooled object.
    const auto reveal = [this] {
        for (const Ref<GameObject>& part : delayedVisibleComponents) part->SetActive(true);
    };
    StartRoutine(GameOperationsDirector::routineDelayedAction(GetObject(), delayTime, {this, reveal}));
}

Vec3 ReticleController::UpdateTransforms(Vec3 position, Vec3 targetPosition) {
    const std::optional<Vec3> wall = canSelfShorten ? FindWall(position, targetPosition) : std::nullopt;
    const Vec3 end = wall.value_or(targetPosition);
    for (const Ref<GameObject>& part : lineComponents) {
        part->SetPosition(position);
        part->LookAt(end);
    }
    for (const Ref<GameObject>& part : pointComponents) part->SetPosition(end);

    const float distance = glm::distance(position, end);
    // A wall 5 away scales a wedge to (5, 5, 5), so it narrows as it shortens; other shapes get
    // (1, 1, 5) and keep their width.
    const Vec3 wedgeScale = wall ? Vec3(distance) : defaultScale;
    for (const Ref<GameObject>& part : distanceScalingComponents) {
        part->SetLocalScale(wedgeScaling ? wedgeScale : Vec3(1, 1, distance));
    }
    // With either size at 0 the scales stay as they are, and the division below never has a zero
    // divisor. Sizes 3 and 2 give a scale of 1.5.
    if (AbilitySize == 0 || assumedSize == 0) return end;
    for (const Ref<GameObject>& part : abilityModScalingComponents) {
        part->SetLocalScale(Vec3(AbilitySize / assumedSize));
    }
    return end;
}

// The ray runs level at raycastHeight. From (0, 0, 0) to (6, 0, 8) with a height of 1 it starts at
// (0, 1, 0); a wall halfway is hit at (3, 1, 4), and taking the height off again gives (3, 0, 4).
std::optional<Vec3> ReticleController::FindWall(Vec3 position, Vec3 targetPosition) const {
    // A wedge keeps its length wherever the target is, so a wall beyond the target can still cut
    // it.
    const float reach = wedgeScaling ? defaultScale.z : glm::distance(position, targetPosition);
    const Vec3 origin(position.x, raycastHeight, position.z);
    const Vec3 direction = Normalized(Vec3(targetPosition.x, raycastHeight, targetPosition.z) - origin);
    const std::optional<RaycastHit> hit = Physics::Raycast(origin, direction, reach, kWallLayer);
    if (!hit) return std::nullopt;
    return hit->Point - kUp * raycastHeight;
}

VM_DESCRIBE(ReticleBeamPreviewController, Component) {
    VM_REQUIRED(beamTemplate);
    VM_FIELDS(connectionTargets, maxConnectionRange, allowThroughWalls);
}

void ReticleBeamPreviewController::Update() {
    if (!MatchController::inst) return;
    const auto summons = MatchController::inst->GetPlayerOwnedEntitiesThatMatchConfigs(connectionTargets);
    Connect({summons.begin(), summons.end()});
}

void ReticleBeamPreviewController::Connect(std::vector<Ref<DynamicPawn>> summons) {
    std::erase_if(summons, [&](const Ref<DynamicPawn>& summon) {
        return !allowThroughWalls &&
               Physics::Linecast(GetObject()->Position(), summon->GetObject()->Position(), kWallLayer);
    });
    GameOperationsDirector& director = *GameOperationsDirector::inst;
    // Erasing a connected summon from the list leaves just the new ones for the loop below. With
    // beams to A and B and a list of B and C, the beam to A is despawned, B keeps its beam, and C
    // gets one.
    std::erase_if(actionConnectionList, [&](const Connection& connection) {
        if (std::erase(summons, connection.target) > 0) return false;
        director.Despawn(connection.line->GetObject());
        return true;
    });
    for (const Ref<DynamicPawn>& summon : summons) {
        const Ref<GameObject> beam = director.Spawn(beamTemplate, GetObject(), kGeneralLayer);
        // A failed spawn records no connection, so the next call tries that summon again.
        if (beam) actionConnectionList.push_back({summon, beam->GetComponent<LineRenderer>()});
    }
    for (const Connection& connection : actionConnectionList) Draw(connection);
}

/// With a point at every unit of its length.
void ReticleBeamPreviewController::Draw(const Connection& connection) const {
    const Vec3 start = GetObject()->Position();
    const Vec3 end = connection.target->GetObject()->Position();
    const float length = glm::distance(start, end);
    LineRenderer& line = *connection.line;
    // A beam out of range is hidden but stays connected, so it can return without a new spawn.
    line.GetObject()->SetActive(length <= maxConnectionRange);
    // A length of 3.4 gives 5 points, at 0, 1, 2, 3 and the end, where MoveTowards stops. The 2
    // extra are the start and the end.
    line.SetPositionCount(static_cast<int>(length) + 2);
    for (int index = 0; index < line.PositionCount(); ++index) {
        line.SetPosition(index, MoveTowards(start, end, static_cast<float>(index)));
    }
}

}  // namespace vm
