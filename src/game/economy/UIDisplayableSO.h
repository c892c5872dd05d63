#pragma once

#include "game/economy/RewardDefinition.h"

namespace vm {

class UIDisplayableSO;

/// A display-only entry with its icon and background.
class LoadedUIDisplayable : public LoadedRewardOf<UIDisplayableSO> {
public:
    Asset<Sprite> displayIconBackground() const override;

private:
    friend class UIDisplayableSO;

    AssetHandle<const Sprite> iconBackgroundHandle;
};

/// Something drawn like a reward that the player never holds, such as a weapon's perk choices.
class UIDisplayableSO : public DisplayableRewardDefinition, public IRuntimeLoadable<LoadedUIDisplayable> {
public:
    /// Shown as written.
    std::string type;
    AssetReference<const Sprite> iconBackgroundRef;

    Asset<Sprite> iconBackground() const { return iconBackgroundRef.Peek(); }

    Asset<Sprite> displayIconBackground() const override { return iconBackground(); }
    std::string displayType() const override { return type; }
    std::string analyticsType() const override { return type; }
    bool displayRarityAsStars() const override { return true; }
    int displayRarity() const override { return 1; }
    int displayLevel() const override { return 1; }
    int displayLevelMax() const override { return 1; }
    int progressToNext() const override { return 1; }
    int progressCurrent() const override { return 1; }
    bool isOwned() const override { return true; }
    bool award(const Dict& stateData, int count, Action onComplete) const override;

    Task<Ptr<LoadedUIDisplayable>> LoadAsync() const override;
    Task<Ptr<ILoadedDisplayableReward>> LoadDisplayableRewardAsync() const override;
};

}  // namespace vm
