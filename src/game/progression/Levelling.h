// The rules for levelling weapons, talents and the player. They work on definitions and a player document
// alone and raise no events, so that the client's prediction and the backend's answer cannot differ.
#pragma once

#include "core/Ref.h"
#include "core/Value.h"

namespace vm {

class CardItemSO;
class CostsConfigSO;
class CurrencySO;
class PlayerConfigSO;
class WeaponSO;
struct LevelTalents;

/// What one upgrade takes and gives.
struct UpgradeStep {
    int Gold = 0;
    int Cards = 0;
    /// None when the level takes no material.
    Asset<CurrencySO> Material;
    int MaterialCount = 0;
    int XpReward = 0;
    /// Set by Upgrade: a weapon moved into another rarity band.
    bool ChangedRarity = false;
};

/// How granted cards were divided.
struct CardSplit {
    /// For the item. Negative when it already held more than it can use.
    int Kept = 0;
    int Surplus = 0;
    /// Paid for the surplus.
    int Gold = 0;
};

namespace Levelling {

/// The item's entry in the document. For an item never granted, a default that is not stored.
Dict StateOf(const CardItemSO& item, const Dict& player);
bool IsOwned(const CardItemSO& item, const Dict& player);
int MaxLevel(const CostsConfigSO& costs, const CardItemSO& item);
/// The cards that it takes to leave a level; 0 beyond the table.
int CardCost(const CostsConfigSO& costs, const CardItemSO& item, int level);
/// From 1: a band every ten levels, and none of its own for the last level.
int WeaponRarity(int level, int maxLevel);

/// None at the highest level.
std::optional<UpgradeStep> NextUpgrade(const CostsConfigSO& costs, const CardItemSO& item,
                                       const Dict& player);
bool CanUpgrade(const CostsConfigSO& costs, const CardItemSO& item, const Dict& player);
/// Whether it can be upgraded, and that would move it into the next rarity band.
bool CanUptier(const CostsConfigSO& costs, const WeaponSO& weapon, const Dict& player);
/// Pays and raises the level, or does nothing and gives none. The caller grants the step's XP.
std::optional<UpgradeStep> Upgrade(const CostsConfigSO& costs, const CardItemSO& item, const Dict& player);

/// The cards that its remaining levels take, less those held.
int RemainingCards(const CostsConfigSO& costs, const CardItemSO& item, const Dict& player);
/// Pays gold for as many of `count` new cards as the item cannot use. The rest go to AddCards.
CardSplit CashSurplus(const CostsConfigSO& costs, const CardItemSO& item, const Dict& player, int count);
/// Makes the item's entry if it has none.
void AddCards(const CardItemSO& item, const Dict& player, int count);

/// Adds to "xp" and turns it into "level". True when a level was gained.
bool GrantXp(const PlayerConfigSO& config, const Dict& player, int xp);
/// The talent slots that are open at a player level.
LevelTalents TalentSlots(const PlayerConfigSO& config, int level);

}  // namespace Levelling
}  // namespace vm
