/*
 * Plays predicted impacts frame by frame until nothing is left to show. One predictor sweeps along
 * with the player and measures distances on each update; the other waits for its due time and then
 * plays its whole list at once. Both answer false when they are done, which tells the owner to
 * drop them.
 */
#include "game/match/control/ImpactPredictors.h"

#include "game/combat/presentation/PlayerPawn.h"

namespace vm {

LungePredictionController::LungePredictionController(Ref<PlayerPawn> playerPawn,
                                                     std::vector<Ref<DynamicPawn>> targetablePawns,
                                                     float impactRadius, float duration, Action onImpact)
    : playerPawn(std::move(playerPawn)),
      targetablePawns(std::move(targetablePawns)),
      impactRadius(impactRadius),
      timeRemaining(duration),
      onEndedEarly(std::move(onImpact)) {}

bool LungePredictionController::Update(float seconds) {
    timeRemaining -= seconds;
    if (timeRemaining <= 0) return false;

    const Vec3 position = playerPawn->GetObject()->Position();
    for (Ref<DynamicPawn>& pawn : targetablePawns) {
        // Both radii count: with an impact radius of 1 and a pawn radius of 0.5, a pawn 1.5 away
        // is still hit.
        if (!pawn || glm::distance(pawn->GetObject()->Position(), position) > impactRadius + pawn->radius)
            continue;
        // The entry is emptied as its impact plays, so the next frame skips this pawn.
        std::exchange(pawn, {})->PlayPredictedImpact(playerPawn);
        if (onEndedEarly) {
            onEndedEarly();
            return false;
        }
    }
    return true;
}

DelayedImpactAbilityPredictionController::DelayedImpactAbilityPredictionController(
    Asset<AbilitySO> ability, int abilityNdx, Ref<PlayerPawn> playerPawn, float delay,
    std::vector<Ref<DynamicPawn>> targets, bool playAbilityFX)
    : ability(std::move(ability)),
      abilityNdx(abilityNdx),
      playerPawn(std::move(playerPawn)),
      dueTime(Time::Now() + delay),
      targets(std::move(targets)),
      playAbilityFX(playAbilityFX) {}

bool DelayedImpactAbilityPredictionController::Update(float) {
    // The frame's seconds are ignored, because the due time is measured on the clock of
    // Time::Now().
    if (Time::Now() < dueTime) return true;
    for (const Ref<DynamicPawn>& target : targets) {
        if (target) target->PlayPredictedImpact(playerPawn);
    }
    if (playAbilityFX) playerPawn->PlayPredictedImpactEffects(ability, abilityNdx);
    return false;
}

}  // namespace vm
