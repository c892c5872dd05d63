#pragma once

#include "game/economy/RewardDefinition.h"

namespace vm {

class CostsConfigSO;
class CurrencySO;
class LoadedCurrency;
struct LevelCosts;

/// What weapons and talents share: they are levelled with cards, gold and materials. The rules are in
/// Levelling.h; the members below the definition's own apply them to the signed-in player.
class CardItemSO : public RewardDefinition {
public:
    Term type;
    /// By the material rarity of a level's cost row.
    std::map<std::string, Asset<CurrencySO>> materials;

    /// The key of the player document under which such items are kept.
    virtual std::string_view StateKey() const = 0;
    /// The entry that the item gets with its first cards.
    virtual Dict NewState(const Dict& player) const = 0;
    virtual const std::vector<LevelCosts>& LevelRows(const CostsConfigSO& costs) const = 0;
    virtual int CardGoldValue(const CostsConfigSO& costs) const = 0;
    /// The level that it starts at.
    virtual int minLevel() const { return 1; }
    /// The row that has the card cost of a level: every item starts at row 1.
    int CostLevel(int level) const { return level - minLevel() + 1; }

    std::string displayTitle() const { return displayName.Translate(); }
    std::string displayType() const override { return type.Translate(); }
    int displayLevel() const;
    int displayLevelMax() const;
    /// The cards that the next level takes; 0 beyond the table.
    int progressToNext() const;
    int progressCurrent() const override;
    bool isOwned() const;
    bool isNew() const;
    bool canLevelItem() const;
    bool isCardsMaxed() const { return calcRemainingAwardableCardCount() <= 0; }
    bool canHaveOverage() const override { return true; }
    int calcRemainingAwardableCardCount() const override;
    int calcGoldValueForCards(int cards) const override;
    bool award(const Dict& stateData, int count, Action onComplete) const override;

protected:
    /// The signed-in player's state of it.
    Dict State() const;
};

/// The upgrade materials of a loaded weapon or talent, by rarity name.
using LoadedMaterials = std::map<std::string, Ptr<LoadedCurrency>>;

/// Remembers the surplus cards of the client's own grants until a reward card shows them.
namespace CardBasedUpgradeHelpers {

/// Pays gold for the cards that the item cannot use, and gives the count to add to it.
int CheckAndAwardOverageGoldForAwardableGrant(const CardItemSO& item, const Dict& stateData, int count);
/// The item's latest surplus, once; then 0.
int PopAwardableOverage(const IAwardable& awardable);

}  // namespace CardBasedUpgradeHelpers
}  // namespace vm
