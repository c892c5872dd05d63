// What the backend's commands share about content, prices and rewards. A grant follows the same rules as the
// client's prediction of it (Wallet, Levelling), and works on the stored player document in place.
#pragma once

#include "game/economy/RewardContracts.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "local/backend/Commands.h"

namespace vm {

class CardItemSO;
class LootTableSO;
class RewardSO;
struct ShopCost;

/// The same definitions as the client reads.
const VaultmarchConfigRootSO& ContentRoot();

/// The definition that a request names: `Requested(ContentRoot().weapons, call.Request["weapon"])`. Refuses
/// the call when there is none.
template <class T>
Asset<T> Requested(const std::vector<Asset<T>>& definitions, const Value& name) {
    const Asset<T> found = FindByName(definitions, name.AsString());
    Require(static_cast<bool>(found), "Unknown item");
    return found;
}

/// One of the entries, each as likely as its `weight`. Null when none has a weight above 0.
template <class Entry>
const Entry* PickByWeight(Random& chance, const std::vector<Entry>& entries) {
    int total = 0;
    for (const Entry& entry : entries) total += std::max(entry.weight, 0);
    int ticket = chance.Range(0, total);
    for (const Entry& entry : entries) {
        ticket -= std::max(entry.weight, 0);
        if (ticket < 0) return &entry;
    }
    return nullptr;
}

/// Whether granting the item would give the player nothing.
bool IsOwnedCosmetic(const IAwardable& item, const Dict& player);

/// Takes a price from the player. Refuses the call when the player cannot pay it.
void Spend(const Dict& player, const ShopCost& cost);
/// Pays for a weapon's or talent's next level and grants its XP, or refuses. The reply has the item's new
/// state under "weapons" or "talents".
Dict UpgradeItem(const Dict& player, const CardItemSO& item);

/// Grants any reward and gives the reply for it: the five loot keys, and for a chest the "chest" command.
Dict GrantReward(Store& db, const Dict& player, const IAwardable& item, int count, int tournamentTier = 0);

/// Several grants to one player that are reported together.
class Loot {
public:
    /// A tournament tier from 1 adds the rolls that chests have for it.
    Loot(Dict player, Random& chance, DateTime now, int tournamentTier = 0);

    /// For chests whose replies the client does not merge timed cosmetics from: their draws skip them, and
    /// the reply leaves them out.
    void LeaveOutTimedCosmetics() { withTimedCosmetics = false; }
    /// A chest is opened `count` times, with the rolls of the player's tier.
    void Grant(const IAwardable& item, int count);

    /// What was granted, by kind and name: a count, or {"count", "over", "gold"} where cards became gold.
    Dict Granted() const;
    /// The player's "currencies", "talents", "weapons", "cosmetics" and "timedCosmetics" as they now are.
    /// Once a chest was opened, also the "command" that has the client reveal all that was granted.
    Dict Reply() const;

private:
    void GrantCards(const CardItemSO& item, int count);
    void GrantTimed(const TimedCosmeticSO& cosmetic);
    void Open(const RewardSO& chest);
    void Draw(const LootTableSO& table, int count);
    void Tally(std::string_view kind, const std::string& name, int count, int surplus = 0, int gold = 0);

    Dict player;
    Random& chance;
    DateTime now;
    int tournamentTier;
    bool withTimedCosmetics = true;
    Dict tallies;
    std::string chestName;
};

}  // namespace vm
