// What everything that can be granted or shown as a reward has in common. Definitions are held as
// Asset<IAwardable> and the like; a widget that shows definitions and loaded forms alike holds a
// Ptr<const IDisplayableItem> (see Ref::Share).
#pragma once

#include <string>
#include <vector>

#include "core/Task.h"
#include "core/Value.h"

namespace vm {

class Sprite;

/// Something that the player can be granted.
class IAwardable {
public:
    virtual ~IAwardable() = default;

    /// The item's key in the player document and in reward references.
    virtual const std::string& name() const = 0;
    virtual std::string displayType() const = 0;
    /// The untranslated kind.
    virtual std::string analyticsType() const = 0;
    /// What the player holds now: an amount, or cards.
    virtual int progressCurrent() const = 0;
    /// Whether a grant can exceed what the item's upgrades will ever use.
    virtual bool canHaveOverage() const = 0;
    virtual int calcRemainingAwardableCardCount() const = 0;
    virtual int calcGoldValueForCards(int cards) const = 0;
    /// True when the player document now holds the grant and the completion has run. False when only the
    /// backend's reply will tell what was granted.
    virtual bool award(const Dict& stateData, int count, Action onComplete) const = 0;
};

/// Anything shown in an item cell or a tooltip. Texts are translated, and any picture may be none.
class IDisplayableItem {
public:
    virtual ~IDisplayableItem() = default;

    virtual Asset<Sprite> displayIcon() const = 0;
    virtual Asset<Sprite> displayIconReward() const { return displayIcon(); }
    virtual Asset<Sprite> displayIconBackground() const { return {}; }
    virtual Asset<Sprite> displayIconBackgroundReward() const { return displayIconBackground(); }
    virtual std::string displayTitle() const = 0;
    virtual std::string displayType() const = 0;
    virtual std::string displayDescription() const = 0;
};

/// An item shown with the player's level of it and progress on it.
class IDisplayableReward : public IDisplayableItem {
public:
    virtual const std::string& name() const = 0;
    virtual bool displayRarityAsStars() const = 0;
    /// From 1 (common) to 5 (legendary); 0 for chests; a negative one asks for the background of a currency.
    virtual int displayRarity() const = 0;
    /// 0 or -1 where levels do not apply.
    virtual int displayLevel() const = 0;
    virtual int displayLevelMax() const = 0;
    /// Negative for no progress bar.
    virtual int progressToNext() const = 0;
    virtual int progressCurrent() const = 0;
    virtual bool isOwned() const = 0;
    virtual Asset<IAwardable> awardable() const = 0;
};

/// A reward with its pictures in memory, for as long as somebody holds it.
class ILoadedDisplayableReward : public Object, public IDisplayableReward {};

/// The definition of a reward, which is loaded before it is shown.
class IDisplayableRewardLoadable {
public:
    virtual ~IDisplayableRewardLoadable() = default;

    virtual const std::string& name() const = 0;
    virtual Task<Ptr<ILoadedDisplayableReward>> LoadDisplayableRewardAsync() const = 0;
    virtual Asset<IAwardable> awardable() const = 0;
};

namespace DisplayableRewardLoadableExtensions {

/// None, at once, for none.
Task<Ptr<ILoadedDisplayableReward>> LoadDisplayableRewardOrDefaultAsync(
    const Asset<IDisplayableRewardLoadable>& loadable);
/// All at once, in the list's order. Fails if one does, or if an element is none.
Task<std::vector<Ptr<ILoadedDisplayableReward>>> LoadAllDisplayableRewardsAsync(
    std::vector<Asset<IDisplayableRewardLoadable>> loadables);

}  // namespace DisplayableRewardLoadableExtensions

/// How documents name an item: {"type": the class of its definition, "name": its name}.
Dict RewardReferenceOf(const IAwardable& item);

}  // namespace vm
