// Limited offers of the shop, and the rules for who is shown them. Only the backend reads these.
#pragma once

#include "game/economy/CurrencySO.h"

namespace vm {

/// What the rules of a bundle may ask about a player.
struct BundleAudience {
    std::string Platform;
    int Tier = 1;
    int Trophies = 0;
    /// When the account was made.
    DateTime Start;
    DateTime Now;
    /// What the player has paid in all.
    float Monetization = 0;
};

/// One condition of a bundle. Ranges include both their ends. The kinds are in BundleConfigSO.cpp.
class BaseBundleRule : public Object {
public:
    virtual std::string_view type() const = 0;
    virtual bool Admits(const BundleAudience& audience) const = 0;
    /// When it stops admitting anybody, if it ever does.
    virtual std::optional<DateTime> Deadline() const { return std::nullopt; }
};

/// An offer that a player who meets its rules can buy a few times in all.
class BundleConfigSO : public PCGSerializedAsset {
public:
    std::string bundleId;
    bool hidden = false;
    Asset<IAwardable> item;
    int purchaseLimit = 1;
    AssetReference<GameObject> itemTemplate;
    ShopCost cost;
    std::vector<Ptr<BaseBundleRule>> rules;

    bool IsOfferedTo(const BundleAudience& audience) const;
    /// The earliest deadline of its rules.
    std::optional<DateTime> ExpiresAt() const;
};

/// Bundles that a schedule entry offers again.
class ReofferConfigSO : public PCGSerializedAsset {
public:
    std::vector<Asset<BundleConfigSO>> bundles;
};

}  // namespace vm
