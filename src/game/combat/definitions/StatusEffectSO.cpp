/*
 * Lists a status's authored fields and loads what is shown of it: display data first, then the
 * large icon, the sign symbol and the template, one after another. statusEffects is described but
 * not loaded.
 */
#include "game/combat/definitions/StatusEffectSO.h"

namespace vm {

VM_DESCRIBE(StatusEffectSO, CombatItemSO) {
    VM_FIELDS(iconLargeRef, signSymbolRef, templateRef, attachPoint, showIcon, stackCount);
    VM_FIELDS(showStartOverride, showTicksOverride, isPersistent, ignoreDamageFloats, duration,
              tickIntervalOverride, statusEffects);
}

Task<Ptr<LoadedStatusEffect>> StatusEffectSO::LoadAsync() const {
    const auto loaded = co_await LoadDisplayInto<LoadedStatusEffect>(this);
    loaded->iconLargeHandle = co_await iconLargeRef.LoadOrDefaultAsync();
    loaded->signSymbolHandle = co_await signSymbolRef.LoadOrDefaultAsync();
    loaded->templateHandle = co_await templateRef.LoadOrDefaultAsync();
    co_return loaded;
}

}  // namespace vm
