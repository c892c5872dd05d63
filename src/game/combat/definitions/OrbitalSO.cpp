/*
 * Lists the fields of OrbitalSO and loads an orbital one step after another: both templates, its
 * effects, then those for allies. The loaded form is returned only once all four are in place.
 */
#include "game/combat/definitions/OrbitalSO.h"

namespace vm {

VM_DESCRIBE(OrbitalSO, PCGSerializedAsset) {
    VM_FIELDS(speed, radius, orbitRadius, radialClockwise, templateRef, hitTemplateRef);
    VM_FIELDS(teamTarget, isBubbleShield, isReflectShield, reflectChance, tickInterval, effects, teamEffects);
}

Task<Ptr<LoadedOrbital>> OrbitalSO::LoadAsync() const {
    const auto loaded = New<LoadedOrbital>();
    loaded->Config = this;
    loaded->Template = co_await templateRef.LoadOrDefaultAsync();
    loaded->HitTemplate = co_await hitTemplateRef.LoadOrDefaultAsync();
    loaded->Effects = co_await LoadAllAsync(effects);
    loaded->TeamEffects = co_await LoadAllAsync(teamEffects);
    co_return loaded;
}

}  // namespace vm
