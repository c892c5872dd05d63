/*
 * Gives effects their default load, which covers only the definition and its shape, and two
 * helpers over effect lists that tolerate empty entries.
 */
#include "game/combat/definitions/effects/EffectConfig.h"

#include "game/combat/definitions/effects/LoadedEffects.h"
#include "game/foundation/collections/Collections.h"

namespace vm {

VM_DESCRIBE(EffectConfig, Object) {
    VM_FIELDS(targeting);
}

Task<Ptr<LoadedEffect>> EffectConfig::LoadAsync() const {
    return LoadTargetingInto<LoadedEffect>(this);
}

// An empty entry counts as 0, and so does an empty list: 0.5, none and 1.2 give 1.2.
float LongestCastTime(const EffectList& effects) {
    const auto castTime = [](const Ptr<EffectConfig>& effect) { return effect ? effect->GetCastTime() : 0; };
    return MaxOrValue(effects, castTime, 0);
}

// The list pointers themselves must not be null. Repeated effects stay repeated.
EffectList JoinEffects(std::initializer_list<const EffectList*> lists) {
    EffectList joined;
    for (const EffectList* list : lists) {
        for (const Ptr<EffectConfig>& effect : *list) {
            if (effect) joined.push_back(effect);
        }
    }
    return joined;
}

}  // namespace vm
