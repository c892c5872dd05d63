/*
 * Draws a player's list of video rewards from the shop configuration, stores it for the rotation,
 * and hands out a copy carrying the player's current count. CurrentVideoRewards decides whether
 * the stored list still holds; if not, VideoSlotBuilder fills a new one to suit the player's tier
 * and cosmetics. The list lives in the video record but the count lives in the player's "shop", so
 * a new draw must write both. CanHoldTimedCosmetic searches chests and loot tables recursively to
 * keep timed cosmetics out of the draw.
 */
#include "local/backend/VideoRewards.h"

#include "game/economy/RewardSO.h"
#include "game/economy/ShopConfigSO.h"
#include "game/match/ui/PostMatchVideoOfferUIController.h"
#include "game/progression/CosmeticSO.h"
#include "local/backend/Rewards.h"
#include "local/backend/Shop.h"

namespace vm {
namespace {

/// The menus, where the offer is.
constexpr const char* kMenuScene = "scenes/Main";

// Tiers count from 1 and are clamped to the list: with three entries, tier 5 reads index 2 and
// tier 0 reads index 0. An empty list still asks for index 0, so at() throws.
template <class Entry>
const Entry& ForTier(const std::vector<Entry>& byTier, int tier) {
    return byTier.at(std::max(std::min(tier, static_cast<int>(byTier.size())), 1) - 1);
}

// Nested tables are searched in turn, and a chest inside a table goes back through
// CanHoldTimedCosmetic. An entry that is neither a table nor awardable counts as holding none.
bool TableCanHoldTimedCosmetic(const LootTableSO& table) {
    return std::ranges::any_of(table.rolls(), [](const LootRoll& entry) {
        if (const auto nested = entry.itemObject.As<LootTableSO>()) return TableCanHoldTimedCosmetic(*nested);
        const auto item = entry.itemObject.As<IAwardable>();
        return item && CanHoldTimedCosmetic(*item);
    });
}

bool RollsCanHoldTimedCosmetic(const RewardSO::Rolls& rolls) {
    return std::ranges::any_of(rolls, [](const Ptr<RewardSO::TableRoll>& roll) {
        return roll->tableObject && TableCanHoldTimedCosmetic(*roll->tableObject);
    });
}

/// Draws the rewards of one list for the player.
class VideoSlotBuilder {
public:
    VideoSlotBuilder(Store& db, Dict player) : db(db), player(std::move(player)) {}

    List SlotsOf(const BaseShopSectionConfig& section) {
        if (const auto* rotating = dynamic_cast<const RotatingShopSectionConfig*>(&section))
            return Roll(*rotating);
        if (const auto* fixed = dynamic_cast<const StaticShopSectionConfig*>(&section)) return Fixed(*fixed);
        return {};
    }

private:
    int Tier() const { return player.GetInt("tier", 1); }

    static Dict NewSlot(const IAwardable& item, int quantity) {
        const Dict slot = RewardReferenceOf(item);
        slot.Set("quantity", quantity);
        return slot;
    }

    bool IsOffered(const IAwardable& item) const {
        return !IsOwnedCosmetic(item, player) && !CanHoldTimedCosmetic(item);
    }

    /// Locked slots of a rotating section earn nothing, and are left out.
    List Roll(const RotatingShopSectionConfig& section) {
        List slots;
        for (const auto& entry : ForTier(section.slotsByTier, Tier()).slots) {
            const auto slot = entry.As<SlotEntry>();
            // Without a SlotEntry or a picked roll the slot is skipped, so the list can be shorter
            // than the configured one.
            const EntryRoll* roll = slot ? PickByWeight(db.Chance, slot->rollForSlots) : nullptr;
            if (!roll) continue;
            const ShopSlotItemSO::TierEntry& offer = ForTier(roll->slotItem->itemsByTier, Tier());
            // This is a copy, so the erasure below leaves the shared configuration list whole for
            // other players.
            auto candidates = offer.rewardItemList->items;
            std::erase_if(candidates,
                          [&](const auto& candidate) { return !IsOffered(*candidate->awardable()); });
            // Filtering comes before the pick, so chance falls only on items that can be offered.
            // If none remain, the slot is dropped.
            if (!candidates.empty())
                slots.Add(NewSlot(*db.Chance.Pick(candidates)->awardable(), offer.quantity));
        }
        return slots;
    }

    List Fixed(const StaticShopSectionConfig& section) const {
        List slots;
        for (const ShopEntry& entry : section.slots) {
            // Both bounds are inclusive and the tier is not clamped here: 2 to 4 admits tiers 2, 3
            // and 4.
            const bool isForTier = Tier() >= entry.minTier && Tier() <= entry.maxTier;
            if (isForTier && IsOffered(*entry.item)) slots.Add(NewSlot(*entry.item, entry.quantity));
        }
        return slots;
    }

    Store& db;
    Dict player;
};

}  // namespace

bool CanHoldTimedCosmetic(const IAwardable& item) {
    if (dynamic_cast<const TimedCosmeticSO*>(&item)) return true;
    const auto* chest = dynamic_cast<const RewardSO*>(&item);
    if (!chest) return false;
    // Every tier of the chest is checked, so the answer does not depend on who opens it.
    const auto tiers = chest->RollsByTier();
    return std::ranges::any_of(tiers, RollsCanHoldTimedCosmetic) ||
           std::ranges::any_of(chest->tournamentTiers, [](const Ptr<RewardSO::TournamentTier>& tier) {
               return RollsCanHoldTimedCosmetic(tier->rolls);
           });
}

Dict VideoRecord(Store& db, const std::string& uid) {
    return db.Ensure("videoRewards", uid);
}

Dict CurrentVideoRewards(Store& db, const std::string& uid) {
    const ShopConfigSO& config = ShopConfig();
    // At least one hour, so that the division below never divides by zero.
    const std::int64_t rotationSeconds = std::int64_t{std::max(config.videoRotationHours, 1)} * 3600;
    // Rotations are counted from the Unix epoch. With 24 hours, second 1700000000 / 86400 gives id
    // 19675, and its refreshTime is 19676 * 86400 = 1700006400.
    const std::int64_t rewardsId = db.NowOf(db.Player(uid)).UnixMilliseconds / 1000 / rotationSeconds;
    const Dict record = VideoRecord(db, uid);
    const Dict shop = db.Player(uid).EnsureDict("shop");
    const Dict previous = record.GetDict("document");
    // A missing id reads as -1 and matches no rotation, so a new player gets a draw. A changed
    // configuration version also forces one within the same rotation.
    const bool isSameRotation = previous.GetLong("rewardsId", -1) == rewardsId &&
                                previous.GetString("version") == config.version &&
                                shop.GetLong("lastVideoShopId", -1) == rewardsId;
    if (!isSameRotation) {
        const List slots =
            config.videoSection ? VideoSlotBuilder(db, db.Player(uid)).SlotsOf(*config.videoSection) : List();
        record.Set("document", Dict{{"rewardsId", rewardsId},
                                    {"version", config.version},
                                    {"refreshTime", (rewardsId + 1) * rotationSeconds},
                                    {"section", Dict{{"slots", slots}}}});
        shop.SetAll({{"lastVideoShopId", rewardsId}, {"lastVideoNdx", 0}});
    }
    // The count is set on a clone, leaving the stored document without it; "lastVideoNdx" remains
    // its one source.
    const Dict document = record.GetDict("document").Clone();
    document.Set("rewardNdx", shop.GetInt("lastVideoNdx"));
    return document;
}

const RewardSO& VictoryVideoReward() {
    const auto offer = Assets::Get<GameObject>(kMenuScene)
                           ->GetComponentInChildren<PostMatchVideoOfferUIController>(Search::IncludeInactive);
    const Ref<RewardSO> reward = offer ? offer->RewardToGrantRef.Peek() : nullptr;
    Require(static_cast<bool>(reward), "There is no reward for the victory video");
    return *reward;
}

}  // namespace vm
