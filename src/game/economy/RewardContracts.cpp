/*
 * Loads one or many rewards for showing, and builds the reference by which documents name an item.
 */
#include "game/economy/RewardContracts.h"

#include "core/TypeInfo.h"

namespace vm {

Task<Ptr<ILoadedDisplayableReward>> DisplayableRewardLoadableExtensions::LoadDisplayableRewardOrDefaultAsync(
    const Asset<IDisplayableRewardLoadable>& loadable) {
    return loadable ? loadable->LoadDisplayableRewardAsync()
                    : Task<Ptr<ILoadedDisplayableReward>>::FromResult();
}

// Takes the list by value, so that the coroutine owns it while suspended.
Task<std::vector<Ptr<ILoadedDisplayableReward>>>
DisplayableRewardLoadableExtensions::LoadAllDisplayableRewardsAsync(
    std::vector<Asset<IDisplayableRewardLoadable>> loadables) {
    std::vector<Task<Ptr<ILoadedDisplayableReward>>> loads;
    for (const auto& loadable : loadables) loads.push_back(loadable->LoadDisplayableRewardAsync());
    co_return co_await WhenAll(std::move(loads));
}

Dict RewardReferenceOf(const IAwardable& item) {
    // Applied to a reference, typeid gives the object's own class, such as CurrencySO, and not
    // IAwardable.
    return {{"type", TypeInfo::Of(typeid(item)).Name}, {"name", item.name()}};
}

}  // namespace vm
