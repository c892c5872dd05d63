/*
 * Prices and pays for the next level of a card item, and divides surplus cards and player XP.
 * LevelOf and CardsOf read an item through StateOf. NextUpgrade gives the price, CanUpgrade
 * compares it with what the player holds, and Upgrade relies on both before it changes the
 * document. For new cards, CashSurplus has to run before AddCards, since it counts the cards
 * already held. The index of a cost row is the level that the upgrade leaves.
 */
#include "game/progression/Levelling.h"

#include "game/economy/CostsConfigSO.h"
#include "game/economy/CurrencySO.h"
#include "game/player/PlayerConfigSO.h"
#include "game/progression/WeaponSO.h"

namespace vm::Levelling {
namespace {

constexpr int kLevelsPerRarity = 10;

int LevelOf(const CardItemSO& item, const Dict& player) {
    return std::max(StateOf(item, player).GetInt("level"), 1);
}

int CardsOf(const CardItemSO& item, const Dict& player) {
    return StateOf(item, player).GetInt("cards");
}

}  // namespace

Dict StateOf(const CardItemSO& item, const Dict& player) {
    if (const Value stored = player[item.StateKey()][item.Name()]; stored.HasValue()) return stored.AsDict();
    const Dict unowned = item.NewState(Dict());
    unowned.Set("seen", true);
    return unowned;
}

// Upgrades spend cards, so holding 0 proves nothing alone: a level above the minimum also shows
// ownership. A stored entry with no cards at the minimum level is not owned.
bool IsOwned(const CardItemSO& item, const Dict& player) {
    return CardsOf(item, player) > 0 || LevelOf(item, player) > item.minLevel();
}

// The number of rows is the highest level. With 30 rows, the last upgrade leaves 29, reads row 29
// and ends at 30.
int MaxLevel(const CostsConfigSO& costs, const CardItemSO& item) {
    return static_cast<int>(item.LevelRows(costs).size());
}

int CardCost(const CostsConfigSO& costs, const CardItemSO& item, int level) {
    // The clamp keeps a real level from landing on row 0, which is read for level 0 alone. A
    // negative level or a row past the table costs 0.
    const int row = level < 1 ? level : std::max(item.CostLevel(level), 1);
    return row >= 0 && row < MaxLevel(costs, item) ? item.LevelRows(costs)[row].cardCost : 0;
}

// Levels 1 to 9 give 1, 10 to 19 give 2, and 20 gives 3. With 30 levels, level 30 stays at 3
// instead of opening a fourth band.
int WeaponRarity(int level, int maxLevel) {
    const bool endsLastBand = level == maxLevel && level % kLevelsPerRarity == 0;
    return level / kLevelsPerRarity + (endsLastBand ? 0 : 1);
}

std::optional<UpgradeStep> NextUpgrade(const CostsConfigSO& costs, const CardItemSO& item,
                                       const Dict& player) {
    const int level = LevelOf(item, player);
    if (level >= MaxLevel(costs, item)) return std::nullopt;
    const LevelCosts& row = item.LevelRows(costs)[level];
    // The card cost alone goes through CostLevel; gold, XP and material come from the row of the
    // level itself.
    UpgradeStep step{.Gold = row.goldCost, .Cards = CardCost(costs, item, level), .XpReward = row.xpReward};
    if (row.materialCost > 0) {
        step.MaterialCount = row.materialCost;
        // If the item has no material of this rarity, the count stays set without a material.
        // CanUpgrade then takes 0 as held and refuses.
        if (item.materials.contains(row.materialRarity))
            step.Material = item.materials.at(row.materialRarity);
    }
    return step;
}

bool CanUpgrade(const CostsConfigSO& costs, const CardItemSO& item, const Dict& player) {
    const std::optional<UpgradeStep> step = NextUpgrade(costs, item, player);
    if (!step) return false;
    const int materialHeld = step->Material ? Wallet::Amount(player, step->Material->Name()) : 0;
    return Wallet::Amount(player, costs.goldConfig->Name()) >= step->Gold &&
           CardsOf(item, player) >= step->Cards && materialHeld >= step->MaterialCount;
}

// From level 9 the next is 10, which opens a band. With 30 levels, 29 to 30 does not, in line with
// WeaponRarity.
bool CanUptier(const CostsConfigSO& costs, const WeaponSO& weapon, const Dict& player) {
    const int nextLevel = LevelOf(weapon, player) + 1;
    return nextLevel < MaxLevel(costs, weapon) && nextLevel % kLevelsPerRarity == 0 &&
           CanUpgrade(costs, weapon, player);
}

std::optional<UpgradeStep> Upgrade(const CostsConfigSO& costs, const CardItemSO& item, const Dict& player) {
    if (!CanUpgrade(costs, item, player)) return std::nullopt;
    // Taken before the level is raised, because NextUpgrade would then price the following level.
    UpgradeStep step = *NextUpgrade(costs, item, player);
    Wallet::Add(player, costs.goldConfig->Name(), -step.Gold);
    if (step.Material) Wallet::Add(player, step.Material->Name(), -step.MaterialCount);
    AddCards(item, player, -step.Cards);

    // AddCards has stored an entry if there was none, so this is the document's own state. On
    // StateOf's temporary default, the new level would be lost.
    const Dict state = StateOf(item, player);
    const int level = LevelOf(item, player) + 1;
    state.Set("level", level);
    if (dynamic_cast<const WeaponSO*>(&item)) {
        const int rarity = WeaponRarity(level, MaxLevel(costs, item));
        step.ChangedRarity = rarity != state.GetInt("rarity");
        state.Set("rarity", rarity);
    }
    return step;
}

int RemainingCards(const CostsConfigSO& costs, const CardItemSO& item, const Dict& player) {
    int needed = 0;
    for (int level = LevelOf(item, player); level < MaxLevel(costs, item); ++level) {
        needed += CardCost(costs, item, level);
    }
    return needed - CardsOf(item, player);
}

// With 3 cards still needed, 10 new ones split into 3 kept and 7 paid for. With 5 held too many,
// 15 are paid for and Kept is -5, so that AddCards takes the old excess away.
CardSplit CashSurplus(const CostsConfigSO& costs, const CardItemSO& item, const Dict& player, int count) {
    const int remaining = RemainingCards(costs, item, player);
    if (remaining >= count) return {.Kept = count};
    const int surplus = count - remaining;
    const int gold = surplus * item.CardGoldValue(costs);
    Wallet::Add(player, CurrencySO::Type_Gold, gold);
    return {remaining, surplus, gold};
}

void AddCards(const CardItemSO& item, const Dict& player, int count) {
    const Dict items = player.EnsureDict(item.StateKey());
    if (!items[item.Name()].HasValue()) items.Set(item.Name(), item.NewState(player));
    items.GetDict(item.Name()).Set("cards", CardsOf(item, player) + count);
}

// One grant can raise several levels, and the rest stays as "xp". At level 1 with 50 XP, where
// leaving 1 takes 100 and leaving 2 takes 200, a grant of 120 gives level 2 with 70 left. Past the
// end of the table, XP just adds up.
bool GrantXp(const PlayerConfigSO& config, const Dict& player, int xp) {
    const int levelBefore = player.GetInt("level", 1);
    int level = levelBefore;
    int total = player.GetInt("xp") + xp;
    while (level < std::ssize(config.levelPower) && total >= config.levelPower.at(level).xpNeeded) {
        total -= config.levelPower[level++].xpNeeded;
    }
    player.Set("xp", total);
    player.Set("level", level);
    return level != levelBefore;
}

// Row 0 is for level 1. Levels past the table keep the last row, and an empty table gives default
// slots.
LevelTalents TalentSlots(const PlayerConfigSO& config, int level) {
    const int rowCount = static_cast<int>(config.talentSlotsByLevel.size());
    return rowCount == 0 ? LevelTalents{} : config.talentSlotsByLevel[std::clamp(level, 1, rowCount) - 1];
}

}  // namespace vm::Levelling
