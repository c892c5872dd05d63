// Hits of the local player's own dashes, shown ahead of the server. They change no health.
#pragma once

#include "core/Callback.h"

namespace vm {

class AbilitySO;
class DynamicPawn;
class PlayerPawn;

/// Shows the hits of one use of an ability.
class IAbilityPredictionController : public Object {
public:
    /// Every frame, in unscaled seconds, until it gives false.
    virtual bool Update(float seconds) = 0;
};

/// Hits each of the pawns that the lunging player passes, once.
class LungePredictionController final : public IAbilityPredictionController {
public:
    /// With `onImpact`, the first hit calls that and ends the lunge.
    LungePredictionController(Ref<PlayerPawn> playerPawn, std::vector<Ref<DynamicPawn>> targetablePawns,
                              float impactRadius, float duration, Action onImpact);

    bool Update(float seconds) override;

private:
    Ref<PlayerPawn> playerPawn;
    /// One that was hit is set to none.
    std::vector<Ref<DynamicPawn>> targetablePawns;
    float impactRadius;
    float timeRemaining;
    Action onEndedEarly;
};

/// Hits the pawns that were picked beforehand, after a delay in scaled time.
class DelayedImpactAbilityPredictionController final : public IAbilityPredictionController {
public:
    /// With `playAbilityFX`, the ability's execute effect plays too.
    DelayedImpactAbilityPredictionController(Asset<AbilitySO> ability, int abilityNdx,
                                             Ref<PlayerPawn> playerPawn, float delay,
                                             std::vector<Ref<DynamicPawn>> targets, bool playAbilityFX);

    bool Update(float seconds) override;

private:
    Asset<AbilitySO> ability;
    int abilityNdx;
    Ref<PlayerPawn> playerPawn;
    double dueTime;
    std::vector<Ref<DynamicPawn>> targets;
    bool playAbilityFX;
};

}  // namespace vm
