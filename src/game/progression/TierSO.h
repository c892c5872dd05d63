#pragma once

#include "engine/assets/Localization.h"
#include "engine/render/Sprite.h"
#include "game/foundation/PCGBehaviour.h"
#include "game/foundation/content/RuntimeLoadable.h"

namespace vm {

class ILoadedDisplayableReward;
class LoadedReward;
class LoadedRewardRowList;
class LoadedTier;
class LoadedTierMap;
class RewardItemValueList;
class RewardRowListSO;
class RewardSO;
class TierMapSO;

/// One rung of the trophy ladder. Its number is its position in the global tier order, from 1.
class TierSO : public PCGSerializedAsset, public IRuntimeLoadable<LoadedTier> {
public:
    bool showHeader = true;
    Term title;
    Term subtitle;
    /// A league shows its reward chest in place of unlocked items.
    bool isLeague = false;
    Asset<RewardSO> leagueReward;
    AssetReference<const Sprite> iconRef;
    /// It is left by finishing its reward road.
    bool ignoreTrophies = false;
    int trophyRequirementForTier = 0;
    /// Its matches follow `fixedMapOrder`, whose last map repeats, and not `tierMapSO`.
    bool useFixedMapOrder = false;
    Asset<TierMapSO> tierMapSO;
    std::vector<Asset<TierMapSO>> fixedMapOrder;
    Asset<RewardRowListSO> rewardRowListSO;
    std::vector<Asset<RewardItemValueList>> unlockedItems;

    Asset<Sprite> icon() const { return iconRef.Peek(); }
    std::string displayTitle() const { return title.Translate(); }
    std::string displaySubtitle() const { return subtitle.Translate(); }

    Task<Ptr<LoadedTier>> LoadAsync() const override;
};

/// A tier with all that it shows. What the tier does not have is none.
class LoadedTier : public Object {
public:
    Asset<TierSO> Config;
    Ptr<LoadedTierMap> TierMap;
    std::vector<Ptr<LoadedTierMap>> FixedMapOrder;
    Ptr<LoadedRewardRowList> RewardRowList;
    std::vector<std::vector<Ptr<ILoadedDisplayableReward>>> UnlockedItems;
    Ptr<LoadedReward> LeagueReward;

    Asset<Sprite> Icon() const { return icon.Asset(); }

private:
    friend class TierSO;

    AssetHandle<const Sprite> icon;
};

}  // namespace vm
