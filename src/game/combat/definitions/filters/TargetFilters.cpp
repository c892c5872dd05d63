/*
 * Lists the fields of the filters that test a pawn; the tests themselves are not done here. Kinds
 * without fields differ by type alone.
 */
#include "game/combat/definitions/filters/TargetFilters.h"

#include "game/combat/definitions/StatusEffectSO.h"

namespace vm {

VM_DESCRIBE(EntityTagConstant, StringConstant) {}
VM_DESCRIBE(TargetFilter, Object) {}
VM_DESCRIBE(AlwaysPassesTargetFilter, TargetFilter) {}

VM_DESCRIBE(EntityTagWhitelistTargetFilter, TargetFilter) {
    VM_FIELDS(entityTags);
}

VM_DESCRIBE(HasLineOfSightTargetFilter, TargetFilter) {}
VM_DESCRIBE(HasSameMasterTargetFilter, TargetFilter) {}

// A minimum of 2 with a maximum of -1 asks for at least two stacks.
VM_DESCRIBE(HasStatusTargetFilter, TargetFilter) {
    VM_FIELDS(status, minStackCount, maxStackCount);
}

VM_DESCRIBE(IsDefenderTargetFilter, TargetFilter) {}
VM_DESCRIBE(IsInvaderTargetFilter, TargetFilter) {}
VM_DESCRIBE(IsMyMasterTargetFilter, TargetFilter) {}
VM_DESCRIBE(IsMyPetTargetFilter, TargetFilter) {}

VM_DESCRIBE(LogicalAndTargetFilter, TargetFilter) {
    VM_FIELDS(childFilters);
}

VM_DESCRIBE(LogicalOrTargetFilter, TargetFilter) {
    VM_FIELDS(childFilters);
}

VM_DESCRIBE(LogicalNotTargetFilter, TargetFilter) {
    VM_FIELDS(negatedFilter);
}

// Separate flags mark which bounds count, because a stat may well have a bound of 0, the default
// of both values.
VM_DESCRIBE(StatTargetFilter, TargetFilter) {
    VM_FIELDS(entityStatType, hasMinimum, minValue, hasMaximum, maxValue);
}

}  // namespace vm
