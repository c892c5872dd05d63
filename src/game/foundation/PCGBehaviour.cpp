/*
 * Registers the two base types and holds the part of ReplaceInstance that does not depend on its
 * template type.
 */
#include "game/foundation/PCGBehaviour.h"

namespace vm {

VM_DESCRIBE(PCGBehaviour, Component) {}
VM_DESCRIBE(PCGSerializedAsset, Definition) {}

void PCGBehaviour::Displace(const Ref<GameObject>& older) const {
    Log::Warning("There cannot be two {}' active at the same time. Destroying inst and replacing with this!",
                 GetType().Name);
    Destroy(older);
}

}  // namespace vm
