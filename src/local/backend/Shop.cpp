/*
 * Builds the shop document that a player sees, with its sections and their slots, and stores it in
 * the player's shop record. CurrentShop numbers the rotation by the clock; while that number, the
 * config's version and the section count match the stored document, rotating sections keep the
 * slots drawn earlier. The other slots are built anew on each call from the player's tier,
 * trophies and purchases. SlotBuilder chooses a method by the section's type and notes unseen
 * bundles along the way, so HasUnseenBundle has its answer only once the sections are built.
 */
#include "local/backend/Shop.h"

#include "game/economy/BundleConfigSO.h"
#include "game/economy/ShopConfigSO.h"
#include "game/foundation/ApplicationConstants.h"
#include "local/backend/Rewards.h"

namespace vm {
namespace {

constexpr int kNeverExpires = -1;

template <class Entry>
const Entry& ForTier(const std::vector<Entry>& byTier, int tier) {
    // Tiers count from 1, and those outside the list use its nearest end: with three entries, tier
    // 5 reads index 2 and tier 0 reads index 0. An empty list makes at() throw.
    return byTier.at(std::max(std::min(tier, static_cast<int>(byTier.size())), 1) - 1);
}

Dict Encode(const ShopCost& cost) {
    // A free cost returns before its currency is read, so it needs none.
    if (cost.isFree) return {{"isFree", true}, {"amount", 0}};
    return {{"isFree", false}, {"currency", cost.currency->Name()}, {"amount", cost.amount}};
}

Dict NewSlot(const IAwardable& item, int quantity, const Dict& terms) {
    const Dict slot = RewardReferenceOf(item);
    slot.SetAll({{"quantity", quantity}, {"limited", false}, {"purchased", 0}});
    // The terms go in last so that they can replace the defaults above, as a drawn offer does with
    // "limited" and a bundle with "purchased".
    slot.SetAll(terms);
    return slot;
}

/// Builds the slots of each kind of section for one player.
class SlotBuilder {
public:
    SlotBuilder(Store& db, const std::string& uid)
        : db(db), player(db.Player(uid)), record(ShopRecord(db, uid)) {}

    List SlotsOf(const BaseShopSectionConfig& section) {
        if (const auto* rotating = dynamic_cast<const RotatingShopSectionConfig*>(&section))
            return Roll(*rotating);
        if (const auto* fixed = dynamic_cast<const StaticShopSectionConfig*>(&section))
            return Packages(*fixed);
        if (const auto* offers = dynamic_cast<const BundleShopSectionConfig*>(&section))
            return Bundles(*offers);
        if (const auto* ladder = dynamic_cast<const MaterialShopSectionConfig*>(&section))
            return Exchanges(*ladder);
        // A section of another kind still appears in the shop, with no slots.
        return {};
    }

    bool HasUnseenBundle() const { return hasUnseenBundle; }

private:
    int Tier() const { return player.GetInt("tier", 1); }

    List Roll(const RotatingShopSectionConfig& section) {
        List slots;
        // A section can end up with fewer slots than its config lists: an entry adds none when no
        // roll has a weight above 0, or when AddOffer finds nothing left to offer.
        for (const auto& entry : ForTier(section.slotsByTier, Tier()).slots) {
            if (const auto locked = entry.As<LockedSlot>()) {
                slots.Add(Dict{{"message", locked->message}});
            } else if (const EntryRoll* roll = PickByWeight(db.Chance, entry.As<SlotEntry>()->rollForSlots)) {
                AddOffer(ForTier(roll->slotItem->itemsByTier, Tier()), slots);
            }
        }
        return slots;
    }

    void AddOffer(const ShopSlotItemSO::TierEntry& offer, const List& slots) {
        // This is a copy, so leaving out what the player owns does not touch the shared content.
        auto candidates = offer.rewardItemList->items;
        std::erase_if(candidates, [&](const auto& candidate) {
            return IsOwnedCosmetic(*candidate->awardable(), player);
        });
        // A player who owns every candidate gets no slot, and Pick below is not asked to choose
        // from an empty list.
        if (candidates.empty()) return;
        List costs;
        for (const ShopCost& cost : offer.costs) costs.Add(Encode(cost));
        slots.Add(NewSlot(*db.Chance.Pick(candidates)->awardable(), offer.quantity,
                          {{"limited", true}, {"costs", costs}}));
    }

    List Packages(const StaticShopSectionConfig& section) const {
        List slots;
        for (const ShopEntry& entry : section.slots) {
            // Both limits are inclusive: a package for tiers 2 to 4 shows at 2, 3 and 4.
            if (Tier() < entry.minTier || Tier() > entry.maxTier) continue;
            slots.Add(NewSlot(
                *entry.item, entry.quantity,
                {{"cost", Encode(entry.cost)}, {"icon", entry.icon.RuntimeKey()}, {"title", entry.title}}));
        }
        return slots;
    }

    List Bundles(const BundleShopSectionConfig& section) {
        const BundleAudience audience{
            .Platform = ApplicationConstants::Platform,
            .Tier = Tier(),
            .Trophies = player.GetInt("trophies"),
            .Start = DateTime::FromUnixSeconds(player.GetDict("ct").GetDouble("_seconds")),
            .Now = db.NowOf(player)};
        List slots;
        for (const Asset<BundleConfigSO>& bundle : section.bundles) {
            const int purchased = record.GetDict("bundlesBought").GetInt(bundle->bundleId);
            // With a limit of 3, a bundle is still offered after two purchases and disappears
            // after the third.
            if (purchased >= bundle->purchaseLimit || !bundle->IsOfferedTo(audience)) continue;
            const std::optional<DateTime> expiry = bundle->ExpiresAt();
            slots.Add(NewSlot(*bundle->item, 1,
                              {{"bundleId", bundle->bundleId},
                               {"purchased", purchased},
                               {"purchaseLimit", bundle->purchaseLimit},
                               {"cost", Encode(bundle->cost)},
                               {"itemPrefab", bundle->itemTemplate.RuntimeKey()},
                               {"expiresAt", expiry ? expiry->UnixSeconds() : kNeverExpires}}));
            // One unseen bundle is enough to set the flag, and those skipped above do not count.
            hasUnseenBundle |= !record.GetList("bundlesSeen").Contains(bundle->bundleId);
        }
        return slots;
    }

    /// One slot for each material that can be gained, at its rate; the section's buttons are authored.
    static List Exchanges(const MaterialShopSectionConfig& section) {
        List slots;
        // The material at index 0 gets no slot, so a ladder of four gives three, and a ladder of
        // one or none gives an empty section.
        for (size_t rung = 1; rung < section.materials.size(); ++rung) {
            const MaterialEntry& entry = section.materials[rung];
            slots.Add(Dict{{"name", entry.material->Name()},
                           {"type", "CurrencySO"},
                           {"quantity", 1},
                           {"exchangeCost", entry.exchangeCost}});
        }
        return slots;
    }

    Store& db;
    Dict player;
    Dict record;
    bool hasUnseenBundle = false;
};

}  // namespace

const ShopConfigSO& ShopConfig() {
    return *Assets::Get<const ShopConfigSO>("Design/Shop/ShopConfig");
}

Dict ShopRecord(Store& db, const std::string& uid) {
    return db.Ensure("shops", uid);
}

Dict CurrentShop(Store& db, const std::string& uid) {
    const ShopConfigSO& config = ShopConfig();
    // A journey may shorten the rotation to see it end.
    const std::int64_t rotationSeconds = std::max<std::int64_t>(
        db.Settings.Switches.GetLong("shopRotationSeconds", std::int64_t{config.shopRotationHours} * 3600),
        1);
    // Whole rotations since the epoch. At 86400 s each, second 1000000 falls in rotation 11, which
    // ends at 12 * 86400 = 1036800, the "refreshTime" below. The minimum of 1 above keeps this
    // from dividing by zero.
    const std::int64_t shopId = db.NowOf(db.Player(uid)).UnixMilliseconds / 1000 / rotationSeconds;
    const Dict previous = ShopRecord(db, uid).GetDict("document");
    const List previousSections = previous.GetList("sections");
    // Without a stored document the id reads as -1, which differs from that of any time after the
    // epoch. The section count must match because kept slots are found by position.
    const bool isSameRotation = previous.GetLong("shopId", -1) == shopId &&
                                previous.GetString("version") == config.version &&
                                previousSections.Count() == std::ssize(config.sections);

    // What was drawn stays for the whole rotation; the other sections follow the player's progress.
    SlotBuilder builder(db, uid);
    List sections;
    for (const Ptr<BaseShopSectionConfig>& section : config.sections) {
        const bool isKept = isSameRotation && section.As<RotatingShopSectionConfig>();
        // One section is added per pass, so the count so far is the index of this section in the
        // previous document.
        const List slots =
            isKept ? previousSections[sections.Count()]["slots"].AsList() : builder.SlotsOf(*section);
        sections.Add(Dict{{"prefab", section->sectionTemplate.RuntimeKey()},
                          {"category", section->category},
                          {"slots", slots}});
    }

    const Dict document{{"shopId", shopId},
                        {"version", config.version},
                        {"bundles", builder.HasUnseenBundle()},
                        {"refreshTime", (shopId + 1) * rotationSeconds},
                        {"sections", sections}};
    ShopRecord(db, uid).Set("document", document);
    // The player document gets only the rotation's number and the flag for unseen bundles, not the
    // slots.
    db.Player(uid).EnsureDict("shop").SetAll(
        {{"lastShopId", shopId}, {"bundles", builder.HasUnseenBundle()}});
    // Dicts share their contents when copied, so the caller gets a clone that it can change
    // without altering the stored shop.
    return document.Clone();
}

}  // namespace vm
