/*
 * Names the fields of each shop config type for the asset description and separates those an asset
 * must give from those it may leave out. A type that derives from another names it as the second
 * argument, so it lists only its own fields.
 */
#include "game/economy/ShopConfigSO.h"

#include "game/economy/BundleConfigSO.h"

namespace vm {

VM_DESCRIBE_RECORD(ShopSlotItemSO::TierEntry) {
    VM_REQUIRED(rewardItemList, quantity, costs);
}
VM_DESCRIBE(ShopSlotItemSO, PCGSerializedAsset) {
    VM_REQUIRED(itemsByTier);
}

VM_DESCRIBE_RECORD(BaseShopSectionConfig) {
    VM_FIELDS(category, sectionTemplate);
}

// Has no fields of its own: it is the common base through which a tier's list can hold both a
// SlotEntry and a LockedSlot.
VM_DESCRIBE_RECORD(RotatingShopSectionConfig::IEntry) {}
VM_DESCRIBE_RECORD(EntryRoll) {
    VM_REQUIRED(slotItem, weight);
}
VM_DESCRIBE(SlotEntry, RotatingShopSectionConfig::IEntry) {
    VM_REQUIRED(rollForSlots);
}
VM_DESCRIBE(LockedSlot, RotatingShopSectionConfig::IEntry) {
    VM_FIELDS(message);
}
VM_DESCRIBE_RECORD(RotatingShopSectionConfig::TierEntry) {
    VM_FIELDS(slots);
}
VM_DESCRIBE(RotatingShopSectionConfig, BaseShopSectionConfig) {
    VM_REQUIRED(slotsByTier);
}

// The item alone is required; the tier limits start from the header's 0 and 50.
VM_DESCRIBE_RECORD(ShopEntry) {
    VM_REQUIRED(item);
    VM_FIELDS(minTier, maxTier, quantity, icon, title, cost);
}
VM_DESCRIBE(StaticShopSectionConfig, BaseShopSectionConfig) {
    VM_FIELDS(slots);
}

VM_DESCRIBE_RECORD(MaterialEntry) {
    VM_REQUIRED(material);
    VM_FIELDS(exchangeCost);
}
VM_DESCRIBE(MaterialShopSectionConfig, BaseShopSectionConfig) {
    VM_FIELDS(materials);
}

VM_DESCRIBE(BundleShopSectionConfig, BaseShopSectionConfig) {
    VM_FIELDS(bundles);
}

VM_DESCRIBE(ShopConfigSO, PCGSerializedAsset) {
    VM_REQUIRED(shopRotationHours);
    VM_FIELDS(version, videoRotationHours, videoSection, sections);
}

}  // namespace vm
