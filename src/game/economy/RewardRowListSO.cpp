/*
 * Loads a reward road from the top down: the road loads its steps and a step its reward, with each
 * loaded object pointing back at its definition.
 */
#include "game/economy/RewardRowListSO.h"

namespace vm {

VM_DESCRIBE_RECORD(RewardStep) {
    VM_FIELDS(id, autoLoad, autoCollect, objective, value, reward, count);
}

VM_DESCRIBE(RewardRowListSO, PCGSerializedAsset) {
    VM_FIELDS(steps);
}

Task<Ptr<LoadedRewardStep>> RewardStep::LoadAsync() const {
    const auto loaded = New<LoadedRewardStep>();
    loaded->Config = this;
    // A step without a reward still gets a loaded form, whose Reward is none.
    loaded->Reward =
        co_await DisplayableRewardLoadableExtensions::LoadDisplayableRewardOrDefaultAsync(reward);
    co_return loaded;
}

Task<Ptr<LoadedRewardRowList>> RewardRowListSO::LoadAsync() const {
    const auto loaded = New<LoadedRewardRowList>();
    loaded->Config = this;
    loaded->Steps = co_await LoadAllAsync(steps);
    co_return loaded;
}

}  // namespace vm
