#include "game/match/Room.h"

namespace vm {

VM_DESCRIBE(Room, PCGSerializedBehaviour) {
    VM_FIELDS(Width, Height);
}

}  // namespace vm
