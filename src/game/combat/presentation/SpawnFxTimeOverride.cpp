/*
 * Exposes the effect's minimum duration as a field of its component.
 */
#include "game/combat/presentation/SpawnFxTimeOverride.h"

namespace vm {

VM_DESCRIBE(SpawnFxTimeOverride, PCGBehaviour) {
    VM_FIELDS(DelaySeconds);
}

}  // namespace vm
