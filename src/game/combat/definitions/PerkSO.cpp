/*
 * Describes the fields shared by all perks and supplies the load that kinds without an override
 * inherit.
 */
#include "game/combat/definitions/PerkSO.h"

namespace vm {

VM_ENUM(PerkRarities, None, Common, Uncommon, Rare, Epic, Legendary);

VM_DESCRIBE(PerkSO, CombatItemSO) {
    VM_FIELDS(rarity, maxAllowed);
}

Task<Ptr<LoadedPerk>> PerkSO::LoadAsync() const {
    return LoadDisplayInto<LoadedPerk>(this);
}

}  // namespace vm
