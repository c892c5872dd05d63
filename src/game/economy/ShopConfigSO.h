// What the backend rolls each player's shop document from. A list by tier starts at tier 1, and its last
// entry holds for all higher tiers.
#pragma once

#include "game/economy/CurrencySO.h"

namespace vm {

class BundleConfigSO;

/// The items that a rotating slot may offer, with their quantity and prices.
class ShopSlotItemSO : public PCGSerializedAsset {
public:
    /// The offer in one tier.
    struct TierEntry {
        Asset<RewardItemValueList> rewardItemList;
        int quantity = 0;
        /// The price of the first purchase, the second and so on; then it is sold out.
        std::vector<ShopCost> costs;
    };

    std::vector<TierEntry> itemsByTier = std::vector<TierEntry>(1);
};

/// A titled group of offers.
class BaseShopSectionConfig : public Object {
public:
    static constexpr const char* Category_Gold = "gold";
    static constexpr const char* Category_Gem = "gem";
    static constexpr const char* Category_Material = "material";

    std::string category = "none";
    AssetReference<GameObject> sectionTemplate;
};

/// Offers that are drawn anew in every rotation.
class RotatingShopSectionConfig : public BaseShopSectionConfig {
public:
    /// One slot: a SlotEntry or a LockedSlot.
    class IEntry : public Object {};
    /// The slots in one tier.
    struct TierEntry {
        std::vector<Ptr<IEntry>> slots;
    };

    std::vector<TierEntry> slotsByTier;
};

/// One candidate for a rotating slot.
struct EntryRoll {
    Asset<ShopSlotItemSO> slotItem;
    int weight = 0;
};

/// A slot that offers one of its candidates.
class SlotEntry : public RotatingShopSectionConfig::IEntry {
public:
    std::vector<EntryRoll> rollForSlots;
};

/// A slot that shows a message in place of an offer.
class LockedSlot : public RotatingShopSectionConfig::IEntry {
public:
    /// A term, or plain text.
    std::string message;
};

/// A package that can be bought any number of times.
struct ShopEntry {
    Asset<IAwardable> item;
    int minTier = 0;
    int maxTier = 50;
    int quantity = 0;
    AssetReference<const Sprite> icon;
    /// A term, or plain text.
    std::string title;
    ShopCost cost;
};

/// Offers that never change.
class StaticShopSectionConfig : public BaseShopSectionConfig {
public:
    std::vector<ShopEntry> slots;
};

/// A material, and how many of the one listed before it are exchanged for one.
struct MaterialEntry {
    Asset<CurrencySO> material;
    int exchangeCost = 10;
};

/// The ladder of materials, from the most common up.
class MaterialShopSectionConfig : public BaseShopSectionConfig {
public:
    std::vector<MaterialEntry> materials;
};

/// Those of its bundles whose rules the player meets.
class BundleShopSectionConfig : public BaseShopSectionConfig {
public:
    std::vector<Asset<BundleConfigSO>> bundles;
};

/// The whole shop.
class ShopConfigSO : public PCGSerializedAsset {
public:
    /// A rotation that was rolled from another version is rolled again.
    std::string version;
    int videoRotationHours = 0;
    Ptr<BaseShopSectionConfig> videoSection;
    int shopRotationHours = 0;
    std::vector<Ptr<BaseShopSectionConfig>> sections;
};

}  // namespace vm
