/*
 * Lists the content fields of the reward bases, each class naming only those it adds itself.
 */
#include "game/economy/RewardDefinition.h"

namespace vm {

VM_DESCRIBE(RewardDefinition, PCGSerializedAsset) {
    VM_FIELDS(displayName, iconRef);
}

VM_DESCRIBE(DisplayableRewardDefinition, RewardDefinition) {
    VM_FIELDS(description);
}

VM_DESCRIBE(RewardItemValueList, PCGSerializedAsset) {
    VM_FIELDS(items);
}

}  // namespace vm
