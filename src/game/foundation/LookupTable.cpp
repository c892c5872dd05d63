/*
 * Registers lookupTable as a described field, so that it can be authored.
 */
#include "game/foundation/LookupTable.h"

namespace vm {

VM_DESCRIBE(LookupTable, PCGBehaviour) {
    VM_FIELDS(lookupTable);
}

}  // namespace vm
