/*
 * Resolves where an ability's effects and projectiles attach, and loads the effect templates into
 * a LoadedAbilityFx. Both lookups start at an object set on the config, go on to a location in the
 * caller's map and end at the caller's default. Loading awaits the references one after another,
 * so the result is handed out only when the last of them is in.
 */
#include "game/combat/definitions/AbilityFXConfig.h"

namespace vm {
namespace {

// Falls back only when the map has no entry for the location: an entry that holds a null object is
// returned as it is.
Ref<GameObject> FindAttachPoint(const AttachPointMap& attachPoints, AttachPointReferenceLocation location,
                                const Ref<GameObject>& fallback) {
    const auto found = attachPoints.find(location);
    return found != attachPoints.end() ? found->second : fallback;
}

}  // namespace

VM_ENUM(AttachPointReferenceLocation, None, LeftHand, RightHand, Weapon, Body, Status, Feet, Butt, HPBar);

VM_DESCRIBE(AbilityFXConfig, Object) {
    VM_FIELDS(attachPoint, attachPointRef, projectileAttachPoint, projectileAttachPointRef,
              forceStopMoveOnCast);
    VM_FIELDS(jumpOnCast, jumpOnExecute, jumpWithAnimator, jumpHeight, jumpTime, jumpCurve);
    VM_FIELDS(onCastFxTemplateRef, onExecuteFxTemplateRef, onHitFxTemplateRef, onIndirectTargetFxTemplateRef,
              onLineFxTemplateRef, onPointFxTemplateRef, onProjectileFxTemplateRef,
              onTriggeredFxTemplateRefs);
}

Ref<GameObject> AbilityFXConfig::getAttachPointWithRefs(const AttachPointMap& attachPoints,
                                                        const Ref<GameObject>& defaultTransform) const {
    return attachPoint ? attachPoint : FindAttachPoint(attachPoints, attachPointRef, defaultTransform);
}

Ref<GameObject> AbilityFXConfig::getProjectileAttachPointWithRefs(
    const AttachPointMap& attachPoints, const Ref<GameObject>& defaultTransform) const {
    if (projectileAttachPoint) return projectileAttachPoint;
    // Tested before the map is searched, or an attachPoint set on the config would be passed over.
    // With this None and attachPointRef at Weapon, a projectile gets the map's Weapon entry.
    if (projectileAttachPointRef == AttachPointReferenceLocation::None) {
        return getAttachPointWithRefs(attachPoints, defaultTransform);
    }
    // A location that the map lacks leads straight to the default here, not to the ability's own
    // attach point.
    return FindAttachPoint(attachPoints, projectileAttachPointRef, defaultTransform);
}

// The coroutine reads this config's members after each wait, so the config must stay alive until
// the task is done.
Task<Ptr<LoadedAbilityFx>> AbilityFXConfig::LoadAsync() const {
    const auto loaded = New<LoadedAbilityFx>();
    loaded->onCast = co_await onCastFxTemplateRef.LoadOrDefaultAsync();
    loaded->onExecute = co_await onExecuteFxTemplateRef.LoadOrDefaultAsync();
    loaded->onHit = co_await onHitFxTemplateRef.LoadOrDefaultAsync();
    loaded->onIndirectTarget = co_await onIndirectTargetFxTemplateRef.LoadOrDefaultAsync();
    loaded->onLine = co_await onLineFxTemplateRef.LoadOrDefaultAsync();
    loaded->onPoint = co_await onPointFxTemplateRef.LoadOrDefaultAsync();
    loaded->onProjectile = co_await onProjectileFxTemplateRef.LoadOrDefaultAsync();
    loaded->onTriggered = co_await LoadHandlesAsync(onTriggeredFxTemplateRefs);
    // Must come after the wait above, because peeking does not wait for a load and could find
    // nothing before it.
    loaded->triggeredTemplates = onTriggeredFxTemplates();
    co_return loaded;
}

}  // namespace vm
