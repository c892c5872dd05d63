/*
 * Predicts the abilities that move the local player, so that the dash and its hits show without
 * waiting for the server. A cast fixes its direction at once, and its effects run when the
 * animation reaches its execute time. Gap closes push the player, while lunges and leaps start a
 * charge; the hits go to predictors that are updated each frame until they report that they are
 * done. StartCharge has to come before a lunge's predictor is built, because that reads its
 * duration from the charge.
 */
#include "game/match/control/PlayerPredictionController.h"

#include "engine/animation/Animator.h"
#include "engine/physics/Physics.h"
#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/PerkVisualsController.h"
#include "game/combat/definitions/effects/ActionEffects.h"
#include "game/combat/definitions/effects/ListEffects.h"
#include "game/combat/presentation/PlayerPawn.h"
#include "game/match/DungeonRules.h"
#include "game/match/MatchController.h"
#include "game/match/control/ImpactPredictors.h"

namespace vm {
namespace {

using Pawns = std::vector<Ref<DynamicPawn>>;

/// A gap close ends this far inside its minimum distance, and its hit shows this many seconds after it
/// starts.
constexpr float kGapCloseOvershoot = 0.1f;
constexpr float kGapCloseImpactDelay = 0.1f;

Pawns TargetablePawns() {
    return MatchController::inst ? MatchController::inst->GetTargetablePawns() : Pawns();
}

bool IsUnderWay(const PlayerPawn& pawn) {
    return pawn.animator && (pawn.animator->GetBool("isWalking") || pawn.animator->GetBool("isDodging"));
}

}  // namespace

void PlayerPredictionController::CheckAndHandleMovementAbilities(const Asset<AbilitySO>& ability,
                                                                 int abilityNdx,
                                                                 std::optional<Vec3> aimedPoint) {
    // Fixed now and carried in the cast, so turning or losing the target before the execute time
    // does not change the direction.
    const Vec3 direction =
        target ? DirectionTo(target->GetObject()->Position()) : Normalized(predictedDirection);
    const Cast cast{ability, abilityNdx, direction, aimedPoint};
    playerPawn->After(ability->animTimings.execute, {this, [this, cast] { HandleEffects(cast); }});
}

void PlayerPredictionController::HandleEffects(const Cast& cast) {
    for (const Ptr<EffectConfig>& effect : cast.Ability->effects) {
        if (const auto* gapClose = dynamic_cast<const GapCloseEffect*>(effect.Get())) {
            // Checked at the execute time, not at the cast, so a player who has started to walk or
            // dodge by then is not pulled along.
            if (!IsUnderWay(*playerPawn)) HandleGapClose(*gapClose, cast);
        } else if (const auto* lunge = dynamic_cast<const LungeEffect*>(effect.Get())) {
            HandleLunge(*lunge, cast);
        } else if (const auto* leap = dynamic_cast<const LeapEffect*>(effect.Get())) {
            HandleLeap(*leap, cast);
        }
    }
}

void PlayerPredictionController::HandleGapClose(const GapCloseEffect& effect, const Cast& cast) {
    float move = effect.moveDistance;
    if (target) {
        const float distance = glm::distance(predictedPosition, target->GetObject()->Position());
        const float minimum = playerPawn->Perks().GetGapCloseMinDistance(cast.Index, effect.minDistance);
        // With a distance of 5, a minimum of 1, a target radius of 0.5 and a moveDistance of 4,
        // the move is 5 - 1 - 0.5 + 0.1 = 3.6. At a distance of 1.2 the sum is negative, and the
        // player stays put rather than backing off.
        move = std::max(std::min(distance - minimum - target->radius + kGapCloseOvershoot, move), 0.f);
    }
    if (IsTargetInRange(cast.Index)) {
        RegisterAbilityPredictionController(New<DelayedImpactAbilityPredictionController>(
            cast.Ability, cast.Index, playerPawn, kGapCloseImpactDelay, Pawns{target}, false));
    }
    Push(cast.Direction.x * move, cast.Direction.z * move, false);
}

void PlayerPredictionController::HandleLunge(const LungeEffect& effect, const Cast& cast) {
    if (effect.speed <= 0) return;
    float length = effect.distance - effect.bufferRadius;
    // An aimed point can shorten the lunge but not lengthen it. With a distance of 6, a
    // bufferRadius of 1 and a speed of 10 it covers 5 in 0.5 seconds; aimed at a point 3 away, it
    // takes 0.3.
    if (cast.AimedPoint) length = std::min(glm::distance(predictedPosition, *cast.AimedPoint), length);
    StartCharge(cast, length, length / effect.speed);

    Action stop;
    // Left empty, the predictor goes on to hit the other pawns on the way. When set, the first hit
    // also ends the charge itself.
    if (effect.stopOnImpact) stop = {this, [this] { charge.TimeRemaining = 0; }};
    RegisterAbilityPredictionController(New<LungePredictionController>(
        playerPawn, TargetablePawns(), effect.size / 2, charge.TimeRemaining, stop));
    playerPawn->PlayPredictedImpactEffects(cast.Ability, cast.Index);
}

void PlayerPredictionController::HandleLeap(const LeapEffect& effect, const Cast& cast) {
    if (effect.time <= 0) return;
    const Vec3 landing = StartCharge(cast, LeapReach(effect, cast), effect.time);

    const float impactRadius = effect.targeting ? effect.targeting->GetImpactRadius() : 0;
    Pawns targets = TargetablePawns();
    // Picked at take-off by where the pawns stand now, so one that walks away before the landing
    // still shows the hit.
    std::erase_if(targets, [&](const Ref<DynamicPawn>& pawn) {
        return glm::distance(pawn->GetObject()->Position(), landing) > impactRadius + pawn->radius;
    });
    RegisterAbilityPredictionController(New<DelayedImpactAbilityPredictionController>(
        cast.Ability, cast.Index, playerPawn, effect.time, std::move(targets), true));
}

float PlayerPredictionController::LeapReach(const LeapEffect& effect, const Cast& cast) const {
    const float range = SpecialRange(*cast.Ability);
    const auto limited = [&](float wanted) {
        // The minimum is applied last and wins over the range. With a range of 6 and a minimum of
        // 2, a wanted 8 becomes 6 and a wanted 1 becomes 2.
        return std::max<float>(std::min(wanted, range), effect.minDistance);
    };
    if (cast.AimedPoint) return limited(glm::distance(predictedPosition, *cast.AimedPoint));

    const auto* shape = dynamic_cast<const PointTargeting*>(effect.targeting.Get());
    // Without a target, or with any targeting other than a point, the leap goes its full range.
    if (!target || !shape) return range;
    return limited(glm::distance(predictedPosition, target->GetObject()->Position()) - shape->buffer);
}

Vec3 PlayerPredictionController::StartCharge(const Cast& cast, float length, float seconds) {
    const Vec3 direction = cast.AimedPoint ? DirectionTo(*cast.AimedPoint) : cast.Direction;
    const Vec3 end = predictedPosition + direction * length;
    const Vec3 lift = kUp * kWallRaycastHeight;
    // The line has no width, so the end point is tested separately for touching a wall.
    const bool isFree =
        !Physics::Linecast(predictedPosition + lift, end + lift, kWallLayer) && !TouchesWall(end);
    // For a lunge this division gives back the effect's speed. A lunge of length 0 also has 0
    // seconds, and the check keeps that from becoming 0 / 0.
    charge = {.Direction = {direction.x, direction.z},
              .Speed = seconds > 0 ? length / seconds : 0,
              .TimeRemaining = seconds,
              .FreeEnd = isFree ? std::optional(end) : std::nullopt};
    // Returned even when a wall is in the way; only FreeEnd tells whether the path is clear.
    return end;
}

void PlayerPredictionController::RegisterAbilityPredictionController(
    Ptr<IAbilityPredictionController> predictor) {
    abilityPredictionControllers.push_back(std::move(predictor));
}

void PlayerPredictionController::UpdateAbilityPredictionControllers(float seconds) {
    // An update must not register another predictor, as the container is being walked through
    // here.
    std::erase_if(abilityPredictionControllers, [&](const Ptr<IAbilityPredictionController>& predictor) {
        return !predictor->Update(seconds);
    });
}

}  // namespace vm
