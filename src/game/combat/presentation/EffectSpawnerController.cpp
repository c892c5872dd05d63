/*
 * Turns string keys into spawned effects that go away after a set time. OnStart preallocates one
 * object per entry of effectTemplates; later the keyed SpawnEffect looks up its entry and hands
 * the three fields to the other overload, which spawns. That overload needs
 * GameOperationsDirector::inst to exist, whereas OnStart returns quietly without it.
 */
#include "game/combat/presentation/EffectSpawnerController.h"

#include "game/foundation/GameOperationsDirector.h"

namespace vm {

VM_DESCRIBE_RECORD(EffectSpawnerController::EffectTemplate) {
    VM_FIELDS(template_, attachPoint, lifetime);
}

VM_DESCRIBE(EffectSpawnerController, PCGSerializedBehaviour) {
    VM_FIELDS(effectTemplates);
    VM_ACTION_OVERLOAD(SpawnEffect, void(const std::string&) const);
}

// So that an effect's first showing does not have to build it.
void EffectSpawnerController::OnStart() {
    if (!GameOperationsDirector::inst) return;
    for (const auto& [key, entry] : effectTemplates) {
        GameOperationsDirector::inst->PreallocateObjects(entry.template_, 1);
    }
}

void EffectSpawnerController::SpawnEffect(const std::string& key) const {
    const auto found = effectTemplates.find(key);
    if (found == effectTemplates.end()) return;
    SpawnEffect(found->second.template_, found->second.attachPoint, found->second.lifetime);
}

void EffectSpawnerController::SpawnEffect(const Template<GameObject>& effect,
                                          const Ref<GameObject>& attachPoint, float lifetime) const {
    GameOperationsDirector& director = *GameOperationsDirector::inst;
    const Ref<GameObject> instance =
        director.Spawn(effect, attachPoint ? attachPoint : GetObject(), kGeneralLayer);
    // If nothing was spawned there is nothing to schedule; otherwise the instance is despawned
    // after lifetime seconds.
    if (instance) director.Despawn(instance, lifetime);
}

}  // namespace vm
