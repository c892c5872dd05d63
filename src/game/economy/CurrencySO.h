#pragma once

#include "game/economy/RewardDefinition.h"

namespace vm {

class CurrencySO;

enum class CurrencyCategory { Gold, Gem, Material, Trophy, TokenDoublers };

/// A currency with both its icons.
class LoadedCurrency : public LoadedRewardOf<CurrencySO> {
public:
    Asset<Sprite> displayIconReward() const override;

private:
    friend class CurrencySO;

    AssetHandle<const Sprite> iconRewardHandle;
};

/// One counter of the player's wallet.
class CurrencySO : public DisplayableRewardDefinition, public IRuntimeLoadable<LoadedCurrency> {
public:
    static constexpr const char* Type_Gold = "Gold";
    static constexpr const char* Type_Gem = "Gems";
    static constexpr const char* Type_Trophy = "Trophy";

    Term type{"Currency"};
    int rarity = 1;
    /// The purchase confirmation shows the counters of one set together.
    std::string walletCurrencySetName;
    CurrencyCategory category = CurrencyCategory::Gold;
    AssetReference<const Sprite> iconRewardRef;

    Asset<Sprite> iconReward() const { return iconRewardRef.Peek(); }

    Asset<Sprite> displayIconReward() const override { return iconReward(); }
    std::string displayType() const override { return type.Translate(); }
    std::string analyticsType() const override { return type.Key; }
    int displayRarity() const override { return rarity; }
    int progressCurrent() const override;
    bool isOwned() const override { return progressCurrent() > 0; }
    bool award(const Dict& stateData, int count, Action onComplete) const override;

    Task<Ptr<LoadedCurrency>> LoadAsync() const override;
    Task<Ptr<ILoadedDisplayableReward>> LoadDisplayableRewardAsync() const override;
};

/// An authored price.
struct ShopCost {
    bool isFree = false;
    Asset<CurrencySO> currency;
    int amount = 0;
};

/// The currencies of a player document, for the client and the backend alike.
namespace Wallet {

/// 0 for a currency never held. The trophy count is kept apart, at the top of the document.
int Amount(const Dict& player, std::string_view currency);
/// A negative count takes away; nothing is clamped.
void Add(const Dict& player, std::string_view currency, int count);

}  // namespace Wallet
}  // namespace vm
