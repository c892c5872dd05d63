// The bases that the kinds of reward and their loaded forms are built on.
//
// Content gives a picture or template once, as `iconRef` for instance. The loaded form holds a handle to it,
// and `icon()` gives it directly.
#pragma once

#include "engine/assets/Localization.h"
#include "engine/render/Sprite.h"
#include "game/economy/RewardContracts.h"
#include "game/foundation/PCGBehaviour.h"
#include "game/foundation/content/RuntimeLoadable.h"

namespace vm {

/// The definition of something that can be granted, and loaded to be shown.
class RewardDefinition : public PCGSerializedAsset, public IAwardable, public IDisplayableRewardLoadable {
public:
    Term displayName;
    AssetReference<const Sprite> iconRef;

    Asset<Sprite> icon() const { return iconRef.Peek(); }

    const std::string& name() const override { return Name(); }
    Asset<IAwardable> awardable() const override { return this; }
    bool canHaveOverage() const override { return false; }
    int calcRemainingAwardableCardCount() const override { return 0; }
    int calcGoldValueForCards(int) const override { return 0; }
};

/// A reward without levels, whose definition can be shown as it is.
class DisplayableRewardDefinition : public RewardDefinition, public IDisplayableReward {
public:
    Term description;

    const std::string& name() const override { return Name(); }
    Asset<IAwardable> awardable() const override { return this; }
    Asset<Sprite> displayIcon() const override { return icon(); }
    std::string displayTitle() const override { return displayName.Translate(); }
    std::string displayDescription() const override { return description.Translate(); }
    bool displayRarityAsStars() const override { return false; }
    int displayLevel() const override { return 0; }
    int displayLevelMax() const override { return 0; }
    int progressToNext() const override { return -1; }
};

/// The loaded form of a reward: it holds the icon and asks the definition for the rest.
template <class T>
class LoadedRewardOf : public ILoadedDisplayableReward {
public:
    Asset<T> Config;

    std::string analyticsType() const { return Config->analyticsType(); }

    const std::string& name() const override { return Config->Name(); }
    Asset<IAwardable> awardable() const override { return Config; }
    Asset<Sprite> displayIcon() const override { return iconHandle.Asset(); }
    std::string displayTitle() const override { return Config->displayTitle(); }
    std::string displayType() const override { return Config->displayType(); }
    std::string displayDescription() const override { return Config->displayDescription(); }
    bool displayRarityAsStars() const override { return Config->displayRarityAsStars(); }
    int displayRarity() const override { return Config->displayRarity(); }
    int displayLevel() const override { return Config->displayLevel(); }
    int displayLevelMax() const override { return Config->displayLevelMax(); }
    int progressToNext() const override { return Config->progressToNext(); }
    int progressCurrent() const override { return Config->progressCurrent(); }
    bool isOwned() const override { return Config->isOwned(); }

private:
    friend T;

    AssetHandle<const Sprite> iconHandle;
};

/// A list of rewards that several definitions share: what a tier unlocks, or the weapons that a rule names.
class RewardItemValueList : public PCGSerializedAsset {
public:
    std::vector<Asset<IDisplayableRewardLoadable>> items;
};

}  // namespace vm
