// The popups that complete the shop: the confirmation of a tapped offer, the confirmation of a fixed price,
// the gem offer for a shortfall, and the exchange of one material for the next.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class BaseShopItemUIController;
class Button;
class CurrencySO;
class CurrencyWalletHudController;
class DisplayableRewardUIController;
class DisplayableUIController;
class EventData;
class Image;
class Label;
class Popup;
class RewardUIController;
class ShopItemRotatingUIController;
class ShopItemStaticUIController;
struct ShopCost;

/// Repeats a tapped offer, with the wallet of its currency, and buys it on confirmation.
class ShopConfirmUIController : public PCGSerializedBehaviour {
public:
    Ref<vm::ShopItemRotatingUIController> ShopItemRotatingUIController;
    Ref<vm::ShopItemStaticUIController> ShopItemPackageUIController;
    Ref<CurrencyWalletHudController> CurrencyHudController;
    Ref<vm::RewardUIController> RewardUIController;
    BetterEvent OnPurchaseConfirmed;

    void Initialize(const BaseShopItemUIController& controller, Action onClick);
    void Show();
    void HandlePurchase();
    /// A currency of a wallet set comes with the whole set, lowest rarity first.
    static std::vector<Asset<CurrencySO>> GetShownWalletCurrencies(const Asset<CurrencySO>& costCurrency);

private:
    Action onClick;
};

/// Asks to pay a fixed authored price.
class PurchaseConfirmUIController : public PCGBehaviour {
public:
    Ref<Label> FinalConfirmText;
    Ref<Image> CostImage;
    Ref<Label> CostText;
    BetterEvent OnCanAffordAction;
    BetterEvent OnCanNotAffordAction;

    void Initialize(const std::string& finalConfirmLocKey, const ShopCost& cost, Action confirmAction);
    void OnTap();

private:
    Action onConfirmAction;
};

/// Opens the material exchange popup for its materials.
class MaterialPurchaseButtonUIController : public PCGBehaviour {
public:
    /// From the lowest rarity up.
    std::vector<Asset<CurrencySO>> MaterialExchangeList;

    void HandleTap();
};

/// Trades units of one material for fewer of the next rarity.
class MaterialPurchasePopupUIController : public PCGBehaviour {
public:
    static constexpr const char* EVENT_SHOW_POPUP = "EVENT_SHOW_POPUP";
    static constexpr int kMostAtOnce = 100;

    Ref<Popup> ParentPopup;
    Ref<CurrencyWalletHudController> CurrencyHudController;
    Ref<DisplayableRewardUIController> RewardController;
    Ref<Image> CostMaterialIcon;
    Ref<Label> CostText;
    Ref<GameObject> IncreaseQuantityScrimContainer;
    Ref<GameObject> DecreaseQuantityScrimContainer;
    Ref<GameObject> PrevMaterialContainer;
    Ref<DisplayableUIController> PrevMaterial;
    Ref<GameObject> NextMaterialContainer;
    Ref<DisplayableUIController> NextMaterial;
    BetterEvent OnCanAfford;
    BetterEvent OnCanNotAfford;
    int ExchangeCost = 10;

    void Show(std::vector<Asset<CurrencySO>> materialList);
    void HandlePurchaseTap();
    void HandleQuantityIncrease();
    void HandleQuantityDecrease();
    void HandleRarityIncrease();
    void HandleRarityDecrease();

    int RarityNdx() const { return rarityNdx; }
    int PurchaseQuantity() const { return purchaseQuantity; }

private:
    void OnEnable() override;
    void OnDisable() override;
    void HandleShowEvent(const EventData& data);
    void Redraw();
    int Total() const { return ExchangeCost * purchaseQuantity; }

    std::vector<Asset<CurrencySO>> materials;
    int rarityNdx = 1;
    int purchaseQuantity = 1;
};

/// Offers the first gem package that covers what the player lacks.
class NotEnoughCurrencyPopupUIController : public PCGBehaviour {
public:
    static inline Ref<NotEnoughCurrencyPopupUIController> inst;

    Ref<Popup> ParentPopup;
    Ref<vm::Button> PrimaryButton;
    Ref<vm::Button> SecondaryButton;
    Ref<vm::ShopItemStaticUIController> ShopItemStaticUIController;
    BetterEvent OnPurchaseStart;
    BetterEvent OnPurchaseFinish;

    /// Opens nothing when no offer covers the shortfall.
    void ShowWithData(const Asset<CurrencySO>& currency, int amount, Action onPurchasePerformed,
                      Action onGoingToShop);

private:
    void OnCreate() override;
    void OnDestroy() override;
    void HandlePrimary();
    void HandleSecondary();

    Action onGoingToShop;
    Action onPurchasePerformed;
};

}  // namespace vm
