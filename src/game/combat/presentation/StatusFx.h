#pragma once

#include "game/combat/definitions/AttachPoints.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class BasePawn;
class DynamicPawn;
class Renderable;
class StatusEffectSO;

/// The pooled visual of one status on one pawn. It ticks by itself, also while its pawn is hidden.
class StatusFx : public PCGBehaviour {
public:
    // One-shot effects, at `attachPoint`. Each is followed by its callback list.
    Template<GameObject> onStartTemplate;
    Template<GameObject> onTickTemplate;
    Template<GameObject> onStackFxTemplate;
    Template<GameObject> onUnstackFxTemplate;
    Template<GameObject> onReflectFxTemplate;
    Template<GameObject> onEndTemplate;
    BetterEvent onStartEvent;
    BetterEvent onTickEvent;
    BetterEvent onStackEvent;
    BetterEvent onUnstackEvent;
    BetterEvent onReflect;
    BetterEvent onEndEvent;
    /// For a hit that is dealt through the status, and for a channel that runs through it.
    Template<GameObject> onHitFxTemplate;
    Template<GameObject> onIndirectTargetFxTemplate;

    /// The pawn's body is not drawn while it lasts.
    bool hideEffected = false;
    float tickIntervalSeconds = 1;
    /// Each stack multiplies the pawn's size by this.
    float scaleModifier = 1;
    AttachPointReferenceLocation attachPoint = AttachPointReferenceLocation::Status;

    Asset<StatusEffectSO> statusSO;

    /// The caster may be none.
    void Initialize(const Ref<DynamicPawn>& pawn, const Ref<BasePawn>& caster,
                    const Asset<StatusEffectSO>& status);
    /// Ends it instead when its pawn is gone, or is hidden and no player.
    void DoTick();
    void DoStack(int count);
    void DoUnstack();
    void DoReflect(float h, float v);
    /// Tells its owner (ForgetStatusVisual) and returns to its pool. Only the first call counts.
    void EndEffect();

private:
    void TickRepeatedly(int use);
    void Play(const Template<GameObject>& effect, std::optional<Quat> rotation = {}) const;
    void HideBody();
    void AddScaleStacks(int count);

    Ref<DynamicPawn> owner;
    Ref<GameObject> statusTransform;
    /// The caster's.
    Color teamColor;
    std::vector<Ref<Renderable>> playerRenderers;
    int scaleStacks = 0;
    bool isShowing = false;
    /// Tells the timer of this use from one that an earlier use of the pooled object left behind.
    int useCount = 0;
};

}  // namespace vm
