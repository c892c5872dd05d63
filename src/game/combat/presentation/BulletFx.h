#pragma once

#include "game/foundation/ObjectPool.h"

namespace vm {

class BasePawn;
class DynamicPawn;

/// A pooled effect that flies to a pawn or to a point, in scaled time, with no entity behind it.
class BulletFx : public PCGBehaviour, public IDespawnEvent {
public:
    /// Units a second. At 0 it arrives at once.
    float speed = 3;
    Template<GameObject> muzzleTemplate;
    /// Plays on the target pawn.
    Template<GameObject> hitTemplate;
    /// Times `arcHeight`, how far above the straight way it is, from 0 at the start to 1 at the end.
    AnimationCurve arcCurve;
    float arcHeight = 0;

    /// To a pawn, which takes the hit when it arrives. The source may be none.
    void Initialize(const Ref<BasePawn>& sourcePawn, const Ref<GameObject>& from,
                    const Ref<DynamicPawn>& targetPawn, Color color, int healthDelta, bool kill, bool isCrit);
    // To a point, without a hit.
    void Initialize(const Ref<GameObject>& from, Vec3 to, Color color, int layer);
    void Initialize(Vec3 from, Vec3 to, Color color, int layer);
    /// Before Initialize: its pawn keeps it, and despawns it.
    void MarkAsCastFx() { isCastFx = true; }

protected:
    virtual void AfterInitialize() {}
    /// Every frame of a flight, once the destination is up to date.
    virtual void Travel();
    /// Reports the hit, once, and ends a flight that is not a cast effect.
    virtual void Arrive();
    /// It is going back to its pool.
    virtual void Reset();

    /// 1 or more once it has arrived.
    float Progress() const;
    void Despawn();

    bool isCastFx = false;
    Ref<BasePawn> source;
    Ref<GameObject> origin;
    Ref<GameObject> destinationTrans;
    Vec3 startPos{0};
    Vec3 destination{0};

private:
    /// The change of health that it carries.
    struct Payload {
        Ref<DynamicPawn> Target;
        int HealthDelta = 0;
        bool IsKill = false;
        bool IsCrit = false;
    };

    void Update() final;
    void OnDespawned(const Ref<GameObject>& instance, ObjectPool& pool) final;

    void Launch(Vec3 from, Vec3 to, Color color, int layer);

    Payload payload;
    double startTime = 0;
    float distToTarget = 0;
    bool hasInitialized = false;
};

}  // namespace vm
