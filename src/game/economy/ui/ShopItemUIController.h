// The cells of the shop: one slot of the shop document each, with its item, quantity and current price. The
// same cells serve as read-only copies in the purchase popups, without a shop screen.
#pragma once

#include "core/Value.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Button;
class ChestInfoUIController;
class CurrencySO;
class DisplayableRewardUIController;
class IAwardable;
class IDisplayableRewardLoadable;
class ILoadedDisplayableReward;
class Image;
class Label;
class LoadedCurrency;
class RewardUIController;
class ShopMenuUIController;

/// Draws a slot in the states that its callback lists show, and hands a tap to the shop's purchase flow.
class BaseShopItemUIController : public PCGBehaviour {
public:
    Ref<Label> GrantAmountText;
    Ref<GameObject> GrantAmountContainer;
    Ref<Image> CostImage;
    Ref<Label> CostText;
    Ref<Label> LockedDescription;
    std::vector<Ref<RewardUIController>> RewardControllers;
    Ref<vm::Button> Button;

    BetterEvent OnIsCurrencyPurchaseEvent;
    BetterEvent OnIsFree;
    BetterEvent OnCanAffordEvent;
    BetterEvent OnCannotAffordEvent;
    BetterEvent OnSoldOutEvent;
    BetterEvent OnNotSoldOutEvent;
    BetterEvent OnLockedEvent;
    BetterEvent OnMaxedCardInventoryEvent;

    /// Throws ShopConfigurationException for a slot that lacks what it must have.
    virtual void Initialize(const Ref<ShopMenuUIController>& shop, const Dict& data, int section, int slot);
    /// A copy of another cell's slot, for a popup.
    void Initialize(const BaseShopItemUIController& controller);
    /// After the slot was bought or collected. A free collection was counted by the shop already.
    virtual void OnPurchase(bool wasFree);
    virtual void Rebuild();
    void HandleTap();
    /// For an offer that the player cannot afford: what would cover the shortfall.
    void ShowShortfall();

    const Dict& ItemData() const { return itemData; }
    int SectionId() const { return sectionId; }
    int SlotId() const { return slotId; }
    bool IsLocked() const { return isLocked; }
    bool IsFree() const { return isFree; }
    bool IsSoldOut() const { return soldOut; }
    const Asset<IAwardable>& RewardConfig() const { return rewardConfig; }
    int RewardAmount() const { return rewardAmount; }
    const Asset<CurrencySO>& CostCurrency() const { return costCurrency; }
    int CostAmount() const { return costAmount; }
    const Ptr<ILoadedDisplayableReward>& LoadedReward() const { return loadedReward; }
    const Ptr<LoadedCurrency>& LoadedCost() const { return loadedCost; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

    Ref<ShopMenuUIController> shopController;

private:
    /// The price now: none once sold out. Sets the price currency, and loads its icon when it changed.
    std::optional<Dict> TakeCurrentPrice();
    void LoadRewardAsync(Asset<IDisplayableRewardLoadable> loadable);
    void LoadCostAsync(Asset<CurrencySO> currency);
    void ShowPrice(const Dict& price);

    Dict itemData;
    Asset<IAwardable> rewardConfig;
    int rewardAmount = 0;
    Asset<CurrencySO> costCurrency;
    int costAmount = 0;
    bool isFree = false;
    int slotId = 0;
    int sectionId = 0;
    bool isLocked = false;
    bool soldOut = false;
    /// The slot, when its purchases are counted.
    Dict purchaseTracker;
    Ptr<ILoadedDisplayableReward> loadedReward;
    Ptr<LoadedCurrency> loadedCost;
};

/// A rotating offer of any kind of item, with views for each kind.
class ShopItemRotatingUIController : public BaseShopItemUIController {
public:
    struct TypeHookups {
        std::vector<Ref<DisplayableRewardUIController>> DisplayableRewardControllers;
        BetterEvent OnShowEvent;
        BetterEvent OnHideEvent;
        BetterEvent OnPurchaseEvent;
        BetterEvent OnNewItemEvent;
        BetterEvent OnNotNewItemEvent;
    };

    TypeHookups WeaponHookups;
    TypeHookups CurrencyHookups;
    TypeHookups RewardHookups;
    TypeHookups TalentHookups;
    TypeHookups CosmeticHookups;

    void OnPurchase(bool wasFree) override;
    void Rebuild() override;

private:
    void ShowKind(const std::string& kind);

    const TypeHookups* currentPurchaseEvent = nullptr;
};

/// A package with its own picture and title.
class ShopItemStaticUIController : public BaseShopItemUIController {
public:
    Ref<Image> PackageImage;
    Ref<Label> TitleText;
    Ref<Label> TokenDoublerWalletAmountText;
    BetterEvent OnShowForDefault;
    BetterEvent OnShowForTokenDoublers;

    void Rebuild() override;

private:
    void ShowPicture();
};

/// A bundle offer, which may end.
class ShopItemBundleUIController : public BaseShopItemUIController {
public:
    std::vector<Ref<Label>> CountdownTimerTexts;
    Ref<vm::ChestInfoUIController> ChestInfoController;

    void Initialize(const Ref<ShopMenuUIController>& shop, const Dict& data, int section, int slot) override;
    void ShowShopChestInfo();

private:
    void Update() override;

    double expireTime = 0;
    bool hasExpiration = false;
    int lastMinute = -1;
};

}  // namespace vm
