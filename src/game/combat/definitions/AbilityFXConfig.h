/*
 * Pairs the authored effect settings of an ability with what loading them yields. The config holds
 * asset references, which can be peeked at once or loaded through LoadAsync into a
 * LoadedAbilityFx. That object answers from its own handles and list, which are private and filled
 * by the config as its friend. Attach points are resolved per call, from a map and a default that
 * the caller supplies.
 */
#pragma once

#include "game/combat/definitions/AttachPoints.h"
#include "game/combat/definitions/PeekAll.h"
#include "game/foundation/PCGBehaviour.h"
#include "game/foundation/content/RuntimeLoadable.h"

namespace vm {

// Declared ahead because the config's base class names it as a template argument before its
// definition below.
class LoadedAbilityFx;

/// The effects that an ability plays, where they attach, and how its caster jumps.
class AbilityFXConfig : public Object, public IRuntimeLoadable<LoadedAbilityFx> {
public:
    /// Wins over `attachPointRef`.
    Ref<GameObject> attachPoint;
    // Counts only while attachPoint is empty. None gets no special treatment: it is looked up in
    // the map like the others, and gives the default when the map has no entry for it.
    AttachPointReferenceLocation attachPointRef = AttachPointReferenceLocation::None;
    // Wins over projectileAttachPointRef, and so over the ability's own attach point too.
    Ref<GameObject> projectileAttachPoint;
    /// `None` stands for the ability's own attach point.
    AttachPointReferenceLocation projectileAttachPointRef = AttachPointReferenceLocation::None;
    bool forceStopMoveOnCast = false;

    bool jumpOnCast = false;
    bool jumpOnExecute = false;
    /// The animator's leap, in place of the curve.
    bool jumpWithAnimator = true;
    float jumpHeight = 3;
    float jumpTime = 1;
    AnimationCurve jumpCurve;

    AssetReference<GameObject> onCastFxTemplateRef;
    AssetReference<GameObject> onExecuteFxTemplateRef;
    AssetReference<GameObject> onHitFxTemplateRef;
    AssetReference<GameObject> onIndirectTargetFxTemplateRef;
    AssetReference<GameObject> onLineFxTemplateRef;
    AssetReference<GameObject> onPointFxTemplateRef;
    AssetReference<GameObject> onProjectileFxTemplateRef;
    /// By the number of the trigger.
    std::vector<AssetReference<GameObject>> onTriggeredFxTemplateRefs;

    // The same templates without waiting for a load. Each may be none.
    Template<GameObject> onCastFxTemplate() const { return onCastFxTemplateRef.Peek(); }
    Template<GameObject> onExecuteFxTemplate() const { return onExecuteFxTemplateRef.Peek(); }
    Template<GameObject> onHitFxTemplate() const { return onHitFxTemplateRef.Peek(); }
    Template<GameObject> onIndirectTargetFxTemplate() const { return onIndirectTargetFxTemplateRef.Peek(); }
    Template<GameObject> onLineFxTemplate() const { return onLineFxTemplateRef.Peek(); }
    Template<GameObject> onPointFxTemplate() const { return onPointFxTemplateRef.Peek(); }
    Template<GameObject> onProjectileFxTemplate() const { return onProjectileFxTemplateRef.Peek(); }
    // Builds a new vector on each call, unlike TriggeredFxTemplates of the loaded object, which
    // returns a reference to a list that it keeps.
    std::vector<Template<GameObject>> onTriggeredFxTemplates() const {
        return PeekAll(onTriggeredFxTemplateRefs);
    }

    // Can return null, when the map's entry or the default that it ends at is null.
    Ref<GameObject> getAttachPointWithRefs(const AttachPointMap& attachPoints,
                                           const Ref<GameObject>& defaultTransform) const;
    // Calls getAttachPointWithRefs when no projectile point is set and its location is None, so a
    // change to that method moves such projectiles as well.
    Ref<GameObject> getProjectileAttachPointWithRefs(const AttachPointMap& attachPoints,
                                                     const Ref<GameObject>& defaultTransform) const;
    // Each call makes a new LoadedAbilityFx with handles of its own; nothing is cached in the
    // config.
    Task<Ptr<LoadedAbilityFx>> LoadAsync() const override;
};

/// The loaded templates of an ability. Each may be none.
class LoadedAbilityFx : public Object {
public:
    Template<GameObject> OnCastFxTemplate() const { return onCast.Asset(); }
    Template<GameObject> OnExecuteFxTemplate() const { return onExecute.Asset(); }
    Template<GameObject> OnHitFxTemplate() const { return onHit.Asset(); }
    Template<GameObject> OnIndirectTargetFxTemplate() const { return onIndirectTarget.Asset(); }
    Template<GameObject> OnLineFxTemplate() const { return onLine.Asset(); }
    Template<GameObject> OnPointFxTemplate() const { return onPoint.Asset(); }
    Template<GameObject> OnProjectileFxTemplate() const { return onProjectile.Asset(); }
    // The reference points into this object, so it must not be kept for longer than the object
    // lives.
    const std::vector<Template<GameObject>>& TriggeredFxTemplates() const { return triggeredTemplates; }

private:
    // Lets LoadAsync write the handles directly, while other code has only the read accessors.
    friend class AbilityFXConfig;

    AssetHandle<GameObject> onCast;
    AssetHandle<GameObject> onExecute;
    AssetHandle<GameObject> onHit;
    AssetHandle<GameObject> onIndirectTarget;
    AssetHandle<GameObject> onLine;
    AssetHandle<GameObject> onPoint;
    AssetHandle<GameObject> onProjectile;
    // No accessor reads these: the triggered templates are answered from the list below, which is
    // peeked once these handles have been loaded.
    std::vector<AssetHandle<GameObject>> onTriggered;
    // Taken once at the end of loading, so a later change to the config's references does not
    // reach it.
    std::vector<Template<GameObject>> triggeredTemplates;
};

}  // namespace vm
