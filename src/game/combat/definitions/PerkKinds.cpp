/*
 * Lists the fields of each perk kind and loads the assets that some kinds refer to. Stat perks
 * refer to none, so they inherit PerkSO's load, and their classes describe nothing beyond the
 * shared percent. The overrides first build the loaded perk with its display data, then await
 * their own assets and return it as a plain LoadedPerk.
 */
#include "game/combat/definitions/PerkKinds.h"

#include "game/combat/definitions/OrbitalSO.h"
#include "game/combat/definitions/StatusEffectSO.h"

namespace vm {

VM_DESCRIBE(StatPerkSO, PerkSO) {
    VM_FIELDS(percent);
}

VM_DESCRIBE(DamagePerkSO, StatPerkSO) {}
VM_DESCRIBE(HealthPerkSO, StatPerkSO) {}
VM_DESCRIBE(ArmorPerkSO, StatPerkSO) {}
VM_DESCRIBE(CritChancePerkSO, StatPerkSO) {}
VM_DESCRIBE(CritDamagePerkSO, StatPerkSO) {}
VM_DESCRIBE(BlockChancePerkSO, StatPerkSO) {}
VM_DESCRIBE(AttackRangePerkSO, StatPerkSO) {}
VM_DESCRIBE(RunSpeedPerkSO, StatPerkSO) {}
VM_DESCRIBE(AbilityCooldownPerkSO, StatPerkSO) {}
VM_DESCRIBE(AbilityDamagePerkSO, StatPerkSO) {}
VM_DESCRIBE(AutoCooldownPerkSO, StatPerkSO) {}
VM_DESCRIBE(AutoDamagePerkSO, StatPerkSO) {}
VM_DESCRIBE(PotionCooldownPerkSO, StatPerkSO) {}

VM_DESCRIBE(PersistentStatusEffectPerkSO, PerkSO) {
    VM_FIELDS(status, statusLevels);
}

VM_DESCRIBE(StatusDamagePerkSO, PerkSO) {
    // LoadAsync calls through this reference with no test, so it has to be authored.
    VM_REQUIRED(statusEffect);
    VM_FIELDS(percent);
}

VM_DESCRIBE(OrbitalPerkSO, PerkSO) {
    VM_FIELDS(orbital, count);
}

Task<Ptr<LoadedPerk>> PersistentStatusEffectPerkSO::LoadAsync() const {
    const auto loaded = co_await LoadDisplayInto<LoadedPersistentStatusEffectPerk>(this);
    // This runs after a possible suspension and reads the perk's members, so the perk must outlive
    // the task.
    loaded->Status = co_await LoadOrDefaultAsync(status);
    loaded->StatusLevels = co_await LoadAllAsync(statusLevels);
    co_return loaded;
}

Task<Ptr<LoadedPerk>> StatusDamagePerkSO::LoadAsync() const {
    const auto loaded = co_await LoadDisplayInto<LoadedStatusDamagePerk>(this);
    loaded->StatusEffect = co_await statusEffect->LoadAsync();
    co_return loaded;
}

Task<Ptr<LoadedPerk>> OrbitalPerkSO::LoadAsync() const {
    const auto loaded = co_await LoadDisplayInto<LoadedOrbitalPerk>(this);
    loaded->Orbital = co_await LoadOrDefaultAsync(orbital);
    co_return loaded;
}

}  // namespace vm
