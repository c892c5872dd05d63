/*
 * Loads what a tier asset refers to and gathers it in a LoadedTier. The icon, maps, reward rows
 * and league reward are awaited one after another, while the groups of unlocked items are
 * collected as tasks and awaited together.
 */
#include "game/progression/TierSO.h"

#include "game/economy/RewardRowListSO.h"
#include "game/economy/RewardSO.h"
#include "game/match/TierMapSO.h"

namespace vm {

VM_DESCRIBE(TierSO, PCGSerializedAsset) {
    VM_FIELDS(showHeader, title, subtitle, isLeague, leagueReward, iconRef, ignoreTrophies,
              trophyRequirementForTier, useFixedMapOrder, tierMapSO, fixedMapOrder, rewardRowListSO,
              unlockedItems);
}

Task<Ptr<LoadedTier>> TierSO::LoadAsync() const {
    const auto loaded = New<LoadedTier>();
    loaded->Config = this;
    loaded->icon = co_await iconRef.LoadOrDefaultAsync();
    loaded->TierMap = co_await LoadOrDefaultAsync(tierMapSO);
    loaded->FixedMapOrder = co_await LoadAllAsync(fixedMapOrder);
    loaded->RewardRowList = co_await LoadOrDefaultAsync(rewardRowListSO);

    std::vector<Task<std::vector<Ptr<ILoadedDisplayableReward>>>> groupLoads;
    for (const Asset<RewardItemValueList>& group : unlockedItems) {
        // An unset group is dropped, not kept as an empty one, so later groups move up: with A,
        // none, B, the second task belongs to B.
        if (!group) continue;
        groupLoads.push_back(
            DisplayableRewardLoadableExtensions::LoadAllDisplayableRewardsAsync(group->items));
    }
    loaded->UnlockedItems = co_await WhenAll(std::move(groupLoads));
    loaded->LeagueReward = co_await LoadOrDefaultAsync(leagueReward);
    co_return loaded;
}

}  // namespace vm
