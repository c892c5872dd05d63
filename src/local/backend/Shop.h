// Each player's shop is kept in the collection "shops". Its commands ("getShop", "markShopSeen",
// "purchaseShopItem" and "exchangeMaterial") are in commands/ShopCommands.cpp.
#pragma once

#include "local/backend/Store.h"

namespace vm {

class ShopConfigSO;

const ShopConfigSO& ShopConfig();

/// The shop document to send to a player, rolled anew when its rotation is over. Also sets "lastShopId" and
/// "bundles" in the player's "shop" record, as the client does on receiving it.
Dict CurrentShop(Store& db, const std::string& uid);

/// All that is kept of a player's shop: "document" as it was last sent, "bundlesBought" (counts by bundle id)
/// and "bundlesSeen" (ids).
Dict ShopRecord(Store& db, const std::string& uid);

}  // namespace vm
