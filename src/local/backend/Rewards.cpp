/*
 * Takes payments from a player's data and puts rewards into it. Loot.Grant sorts an item by its
 * type; a chest goes on through Open and Draw, which call Grant again for what was drawn, so
 * chests and tables can nest. Each gift changes the player at once and is also tallied, so later
 * draws see what earlier ones gave. Reply is meant for the end, since it copies the player's state
 * and the tallies as they stand.
 */
#include "local/backend/Rewards.h"

#include <cmath>

#include "game/economy/CostsConfigSO.h"
#include "game/economy/CurrencySO.h"
#include "game/economy/RewardSO.h"
#include "game/player/PlayerConfigSO.h"
#include "game/progression/CardItemSO.h"
#include "game/progression/CosmeticSO.h"
#include "game/progression/Levelling.h"

namespace vm {
namespace {

// The kinds that a reply can carry. Something tallied under another key would be missing from it.
constexpr std::array kLootKeys{"currencies", "talents", "weapons", "cosmetics", "timedCosmetics"};

}  // namespace

const VaultmarchConfigRootSO& ContentRoot() {
    return *Assets::Get<const VaultmarchConfigRootSO>(VaultmarchConfigRootSO::kAddress);
}

// False for whatever is not a cosmetic, so a table that excludes owned items still offers cards
// and currencies.
bool IsOwnedCosmetic(const IAwardable& item, const Dict& player) {
    const auto* cosmetic = dynamic_cast<const CosmeticSO*>(&item);
    return cosmetic && cosmetic->IsOwnedBy(player);
}

void Spend(const Dict& player, const ShopCost& cost) {
    // Comes first, so a free cost does not need a currency.
    if (cost.isFree) return;
    // A negative amount is refused because subtracting it would add to the wallet: a cost of -5
    // would pay out 5.
    Require(cost.amount >= 0 && Wallet::Amount(player, cost.currency->Name()) >= cost.amount,
            "Not enough currency");
    Wallet::Add(player, cost.currency->Name(), -cost.amount);
}

Dict UpgradeItem(const Dict& player, const CardItemSO& item) {
    const std::optional<UpgradeStep> step = Levelling::Upgrade(*ContentRoot().costs, item, player);
    Require(step.has_value(), "It cannot be upgraded");
    Levelling::GrantXp(*ContentRoot().player, player, step->XpReward);
    // Sends back just the upgraded item, under its kind and name. The clone keeps the reply apart
    // from the live state.
    return {{std::string(item.StateKey()), Dict{{item.Name(), Levelling::StateOf(item, player).Clone()}}}};
}

Dict GrantReward(Store& db, const Dict& player, const IAwardable& item, int count, int tournamentTier) {
    Loot loot(player, db.Chance, db.NowOf(player), tournamentTier);
    loot.Grant(item, count);
    return loot.Reply();
}

Loot::Loot(Dict player, Random& chance, DateTime now, int tournamentTier)
    : player(std::move(player)), chance(chance), now(now), tournamentTier(tournamentTier) {}

// Tries the item's types in turn; one that fits none of them gives nothing. The count is ignored
// for cosmetics, timed or not, which are given once.
void Loot::Grant(const IAwardable& item, int count) {
    if (const auto* currency = dynamic_cast<const CurrencySO*>(&item)) {
        Wallet::Add(player, currency->Name(), count);
        Tally("currencies", currency->Name(), count);
    } else if (const auto* cardItem = dynamic_cast<const CardItemSO*>(&item)) {
        GrantCards(*cardItem, count);
    } else if (const auto* cosmetic = dynamic_cast<const CosmeticSO*>(&item)) {
        cosmetic->GiveTo(player);
        Tally("cosmetics", cosmetic->Name(), 1);
    } else if (const auto* timed = dynamic_cast<const TimedCosmeticSO*>(&item)) {
        GrantTimed(*timed);
    } else if (const auto* chest = dynamic_cast<const RewardSO*>(&item)) {
        // The outermost chest is granted first and names the reply; chests found inside it do not
        // replace the name.
        if (chestName.empty()) chestName = chest->Name();
        // A count of 0 or less still opens one.
        for (int opened = 0; opened < std::max(count, 1); ++opened) Open(*chest);
    }
}

void Loot::GrantCards(const CardItemSO& item, int count) {
    // Splits the cards before any are added: those kept go to the item, and the surplus is
    // exchanged for gold. The tally records both sides.
    const CardSplit split = Levelling::CashSurplus(*ContentRoot().costs, item, player, count);
    Levelling::AddCards(item, player, split.Kept);
    Tally(item.StateKey(), item.Name(), split.Kept, split.Surplus, split.Gold);
}

void Loot::GrantTimed(const TimedCosmeticSO& cosmetic) {
    const Dict state = player.EnsureDict("timedCosmetics").EnsureDict(cosmetic.Name());
    // Runs from now, so a repeated grant restarts the time and does not add to what was left.
    state.Set("expireAt", std::llround(now.UnixSeconds() + cosmetic.expireDuration));
    // Keeps the flag that is there and writes false on the first grant, so the field exists from
    // then on.
    state.Set("disabled", state.GetBool("disabled"));
    Tally("timedCosmetics", cosmetic.Name(), 1);
}

void Loot::Open(const RewardSO& chest) {
    // A copy, so the tournament rolls appended below do not change the chest asset. A negative
    // index means no tournament rolls.
    RewardSO::Rolls rolls = chest.RollsByTier()[chest.GetRollsIndexForTier(player.GetInt("tier"))];
    if (const int index = chest.GetIndexForTournamentTier(tournamentTier); index >= 0) {
        std::ranges::copy(chest.tournamentTiers[index]->rolls, std::back_inserter(rolls));
    }
    for (const Ptr<RewardSO::TableRoll>& roll : rolls) {
        if (!roll->tableObject) continue;
        // The +1 makes the maximum reachable, as the upper bound is exclusive.
        int remaining = chance.Range(roll->min, roll->max + 1);
        // Divides what is left by the draws left, so nothing is lost to rounding: 10 in three
        // splits gives 3, 3 and 4. With 2 in three it gives 0, 1 and 1, and the draw of 0 grants
        // nothing.
        for (int draws = std::max(roll->splits, 1); draws > 0; --draws) {
            const int share = remaining / draws;
            remaining -= share;
            Draw(*roll->tableObject, share);
        }
    }
}

void Loot::Draw(const LootTableSO& table, int count) {
    std::vector<LootRoll> entries = table.rolls();
    // Removed before the weighing, so the entries that remain share the whole chance. Ownership is
    // checked afresh at each draw, which stops one chest from giving the same cosmetic twice out
    // of such a table.
    std::erase_if(entries, [&](const LootRoll& entry) {
        const Asset<IAwardable> item = entry.itemObject.As<IAwardable>();
        if (!withTimedCosmetics && item.As<TimedCosmeticSO>()) return true;
        return table.excludeOwned && item && IsOwnedCosmetic(*item, player);
    });
    const LootRoll* drawn = PickByWeight(chance, entries);
    // Rounds halves up: 5 with a multiplier of 1.5 is 7.5 and becomes 8. No drawn entry, or a
    // result of 0, gives nothing.
    const int drawnCount = drawn ? static_cast<int>(std::lround(static_cast<float>(count) * drawn->mult)) : 0;
    if (drawnCount <= 0) return;
    if (const auto nested = drawn->itemObject.As<LootTableSO>()) {
        // The multiplied count goes on into the nested table, so multipliers compound: 10 at 2 and
        // then at 0.5 is 10 again.
        Draw(*nested, drawnCount);
    } else if (const auto item = drawn->itemObject.As<IAwardable>()) {
        Grant(*item, drawnCount);
    }
}

// Adds to what is there, so an item drawn several times shows up once with its total.
void Loot::Tally(std::string_view kind, const std::string& name, int count, int surplus, int gold) {
    const Dict tally = tallies.EnsureDict(kind).EnsureDict(name);
    tally.Set("count", tally.GetInt("count") + count);
    tally.Set("over", tally.GetInt("over") + surplus);
    tally.Set("gold", tally.GetInt("gold") + gold);
}

Dict Loot::Granted() const {
    Dict granted;
    for (const char* kind : kLootKeys) {
        const Dict entries = granted.EnsureDict(kind);
        for (const auto& [name, tally] : tallies.GetDict(kind)) {
            // A plain number unless some cards were surplus; then the whole tally, with "count",
            // "over" and "gold".
            entries.Set(name, tally["over"].AsInt() > 0 ? tally.Clone() : tally["count"]);
        }
    }
    return granted;
}

Dict Loot::Reply() const {
    Dict reply;
    for (const char* key : kLootKeys) {
        // Sends each kind in full as it now stands, not just what changed.
        if (withTimedCosmetics || std::string_view(key) != "timedCosmetics")
            reply.Set(key, player.GetDict(key).Clone());
    }
    // The chest command is added when a chest was granted; other gifts show in the state alone.
    if (!chestName.empty()) {
        const Dict result = Granted();
        result.Set("type", chestName);
        reply.Set("command", Dict{{"type", "chest"}, {"data", result}});
    }
    return reply;
}

}  // namespace vm
