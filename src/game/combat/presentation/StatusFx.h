#pragma once

#include "game/combat/definitions/AttachPoints.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class BasePawn;
class DynamicPawn;
class StatusEffectSO;

/// The pooled visual of one status on one pawn.
class StatusFx : public PCGBehaviour {
public:
    Template<GameObject> onHitFxTemplate;
    Template<GameObject> onIndirectTargetFxTemplate;
    AttachPointReferenceLocation attachPoint = AttachPointReferenceLocation::Status;

    /// The caster may be none.
    void Initialize(const Ref<DynamicPawn>& owner, const Ref<BasePawn>& caster,
                    const Asset<StatusEffectSO>& status);
    void DoTick();
    void DoStack(int count);
    void DoUnstack();
    void DoReflect(float h, float v);
    /// Tells its owner (ForgetStatusVisual) and returns to its pool.
    void EndEffect();
};

}  // namespace vm
