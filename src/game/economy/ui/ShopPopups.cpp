/*
 * Runs the popups around a purchase: they are filled first, keep the callback or the material list
 * they were given, and act on it when a button is tapped. The two confirmations hand the purchase
 * back to their caller's action, while the material exchange and the shortfall offer go to
 * PlayerManager and its shop manager themselves. The material button and its popup are joined by
 * an event, so the popup has to be enabled to hear a tap. The shortfall popup is reached through a
 * static instance and answers through two callbacks.
 */
#include "game/economy/ui/ShopPopups.h"

#include "engine/ui/Button.h"
#include "engine/ui/View.h"
#include "game/economy/CurrencySO.h"
#include "game/economy/ShopManager.h"
#include "game/economy/ui/CurrencyCounters.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/economy/ui/RewardUIController.h"
#include "game/economy/ui/ShopItemUIController.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/match/connection/GameController.h"
#include "game/player/PlayerManager.h"

namespace vm {

VM_DESCRIBE(ShopConfirmUIController, PCGBehaviour) {
    VM_FIELDS(ShopItemRotatingUIController, ShopItemPackageUIController, CurrencyHudController,
              RewardUIController, OnPurchaseConfirmed);
    VM_ACTIONS(HandlePurchase);
}

void ShopConfirmUIController::Initialize(const BaseShopItemUIController& controller, Action newOnClick) {
    // Shows one copy and hides the other, so a popup opened before for the other kind of offer
    // leaves nothing behind. The hidden copy may be unset, but the shown one is used unchecked.
    const auto showCopy = [&](const Ref<BaseShopItemUIController>& copy,
                              const Ref<BaseShopItemUIController>& other) {
        ShowIf(other ? other->GetObject() : nullptr, false);
        copy->GetObject()->SetActive(true);
        copy->Initialize(controller);
    };
    // Inside this class the plain name means the member, so vm:: is needed to reach the type.
    if (dynamic_cast<const vm::ShopItemRotatingUIController*>(&controller)) {
        showCopy(ShopItemRotatingUIController, ShopItemPackageUIController);
    } else if (dynamic_cast<const vm::ShopItemStaticUIController*>(&controller)) {
        showCopy(ShopItemPackageUIController, ShopItemRotatingUIController);
    } else {
        Log::Error("Unrecognized shop item type: {}", TypeInfo::NameOf(typeid(controller)));
    }
    // Stored after the copy is filled and run by HandlePurchase, so a second Initialize replaces
    // the action of the first.
    onClick = std::move(newOnClick);
    if (CurrencyHudController)
        CurrencyHudController->SetupView(GetShownWalletCurrencies(controller.CostCurrency()));
    if (RewardUIController)
        RewardUIController->Initialize(vm::RewardUIController::Item(controller.LoadedReward()));
}

void ShopConfirmUIController::Show() {
    GetObject()->GetComponent<Popup>()->Show();
}

void ShopConfirmUIController::HandlePurchase() {
    // The caller's action runs before the event, so listeners of OnPurchaseConfirmed find the
    // purchase already requested.
    onClick();
    OnPurchaseConfirmed.Invoke();
}

std::vector<Asset<CurrencySO>> ShopConfirmUIController::GetShownWalletCurrencies(
    const Asset<CurrencySO>& costCurrency) {
    // An offer without a cost currency gives an empty wallet, and a currency outside a wallet set
    // is shown alone.
    if (!costCurrency) return {};
    if (costCurrency->walletCurrencySetName.empty()) return {costCurrency};
    std::vector<Asset<CurrencySO>> set =
        PlayerManager::inst->GetCurrenciesByWalletSetName(costCurrency->walletCurrencySetName);
    // The stable sort keeps currencies of equal rarity in the order PlayerManager returned them.
    std::ranges::stable_sort(set, {}, [](const Asset<CurrencySO>& currency) { return currency->rarity; });
    return set;
}

VM_DESCRIBE(PurchaseConfirmUIController, PCGBehaviour) {
    VM_FIELDS(FinalConfirmText, CostImage, CostText, OnCanAffordAction, OnCanNotAffordAction);
    VM_ACTIONS(OnTap);
}

void PurchaseConfirmUIController::Initialize(const std::string& finalConfirmLocKey, const ShopCost& cost,
                                             Action confirmAction) {
    onConfirmAction = std::move(confirmAction);
    ShowText(FinalConfirmText, LocalizationUtilities::TryGetTranslation(finalConfirmLocKey));
    ShowSprite(CostImage, cost.currency ? cost.currency->icon() : nullptr);
    ShowNumber(CostText, cost.amount);
    // A balance equal to the price is enough: 50 held against a cost of 50 can pay. A cost without
    // a currency counts as not affordable, whatever its amount.
    const bool canAfford = cost.currency && cost.currency->progressCurrent() >= cost.amount;
    (canAfford ? OnCanAffordAction : OnCanNotAffordAction).Invoke();
}

void PurchaseConfirmUIController::OnTap() {
    onConfirmAction();
}

VM_DESCRIBE(MaterialPurchaseButtonUIController, PCGBehaviour) {
    VM_FIELDS(MaterialExchangeList);
    VM_ACTIONS(HandleTap);
}

void MaterialPurchaseButtonUIController::HandleTap() {
    // The payload must stay a vector of CurrencySO assets, since HandleShowEvent reads it back as
    // exactly that type.
    EventManager::TriggerEvent(MaterialPurchasePopupUIController::EVENT_SHOW_POPUP, MaterialExchangeList);
}

VM_DESCRIBE(MaterialPurchasePopupUIController, PCGBehaviour) {
    // ParentPopup is used unchecked, while the optional widgets are tested for null or go through
    // the Show helpers.
    VM_REQUIRED(ParentPopup);
    VM_FIELDS(CurrencyHudController, RewardController, CostMaterialIcon, CostText,
              IncreaseQuantityScrimContainer, DecreaseQuantityScrimContainer, PrevMaterialContainer,
              PrevMaterial, NextMaterialContainer, NextMaterial, OnCanAfford, OnCanNotAfford, ExchangeCost);
    VM_ACTIONS(HandlePurchaseTap, HandleQuantityIncrease, HandleQuantityDecrease, HandleRarityIncrease,
               HandleRarityDecrease);
}

void MaterialPurchasePopupUIController::OnEnable() {
    // OnDisable removes the same object and method pair, so the two calls have to change together.
    EventManager::StartListening(EVENT_SHOW_POPUP,
                                 {this, &MaterialPurchasePopupUIController::HandleShowEvent});
}

void MaterialPurchasePopupUIController::OnDisable() {
    EventManager::StopListening(EVENT_SHOW_POPUP,
                                {this, &MaterialPurchasePopupUIController::HandleShowEvent});
}

void MaterialPurchasePopupUIController::HandleShowEvent(const EventData& data) {
    Show(data.As<std::vector<Asset<CurrencySO>>>());
}

void MaterialPurchasePopupUIController::Show(std::vector<Asset<CurrencySO>> materialList) {
    // An exchange spans two neighbouring entries, so a shorter list has nothing to trade and the
    // popup stays as it was.
    if (materialList.size() < 2) return Log::Error("A material exchange needs two materials at least");
    // The wallet has to be set up before the next line moves the list away.
    if (CurrencyHudController) CurrencyHudController->SetupView(materialList);
    materials = std::move(materialList);
    // rarityNdx points at the material gained and the entry below it pays, so it stays between 1
    // and the last index. The popup starts with the first material buying the second.
    rarityNdx = 1;
    purchaseQuantity = 1;
    Redraw();
    ParentPopup->Show();
}

// Derives the whole view from rarityNdx and purchaseQuantity, so a handler that changes either
// calls this afterwards. It relies on Show having stored at least two materials.
void MaterialPurchasePopupUIController::Redraw() {
    const Asset<CurrencySO>& cost = materials[rarityNdx - 1];
    const Asset<CurrencySO>& gained = materials[rarityNdx];
    if (RewardController) RewardController->Initialize(gained.Share(), purchaseQuantity);
    ShowSprite(CostMaterialIcon, cost->icon());
    // With the default ExchangeCost of 10, a quantity of 3 costs 30 units of the lower material.
    ShowNumber(CostText, Total());
    // The scrims cover the buttons at the ends of the range, 1 and kMostAtOnce, where the handlers
    // would clamp anyway.
    ShowIf(DecreaseQuantityScrimContainer, purchaseQuantity < 2);
    ShowIf(IncreaseQuantityScrimContainer, purchaseQuantity >= kMostAtOnce);

    // With four materials the last index is 3, so a next material exists while rarityNdx is 1 or
    // 2. The signed size keeps the comparison free of unsigned conversion.
    const bool hasNext = rarityNdx < std::ssize(materials) - 1;
    ShowIf(NextMaterialContainer, hasNext);
    if (hasNext && NextMaterial) NextMaterial->Initialize(materials[rarityNdx + 1].Share());
    const bool hasPrevious = rarityNdx > 1;
    ShowIf(PrevMaterialContainer, hasPrevious);
    // The previous preview is what a step down would gain, which is the material that pays now. At
    // rarityNdx 2 it shows entry 1, and stepping down makes entry 1 the gain and entry 0 the cost.
    if (hasPrevious && PrevMaterial) PrevMaterial->Initialize(materials[rarityNdx - 1].Share());
    (cost->progressCurrent() >= Total() ? OnCanAfford : OnCanNotAfford).Invoke();
}

void MaterialPurchasePopupUIController::HandleQuantityIncrease() {
    purchaseQuantity = std::min(purchaseQuantity + 1, kMostAtOnce);
    Redraw();
}

void MaterialPurchasePopupUIController::HandleQuantityDecrease() {
    purchaseQuantity = std::max(purchaseQuantity - 1, 1);
    Redraw();
}

void MaterialPurchasePopupUIController::HandleRarityIncrease() {
    // A quantity chosen for one pair of materials is not carried over to the next; the step down
    // resets it too.
    purchaseQuantity = 1;
    rarityNdx = std::min(rarityNdx + 1, static_cast<int>(materials.size()) - 1);
    Redraw();
}

void MaterialPurchasePopupUIController::HandleRarityDecrease() {
    purchaseQuantity = 1;
    // The floor is 1 and not 0, because index 0 has no lower material to pay with.
    rarityNdx = std::max(rarityNdx - 1, 1);
    Redraw();
}

void MaterialPurchasePopupUIController::HandlePurchaseTap() {
    // Passes the same pair and total that Redraw displays, so both must keep deriving them from
    // the same two fields.
    PlayerManager::inst->GetShopManager()->ConvertMaterial(materials[rarityNdx - 1], Total(),
                                                           materials[rarityNdx], purchaseQuantity);
    // Reads the balance again, so the affordability events follow what is left after the exchange.
    Redraw();
}

VM_DESCRIBE(NotEnoughCurrencyPopupUIController, PCGBehaviour) {
    VM_REQUIRED(ParentPopup, ShopItemStaticUIController);
    VM_FIELDS(PrimaryButton, SecondaryButton, OnPurchaseStart, OnPurchaseFinish);
}

void NotEnoughCurrencyPopupUIController::OnCreate() {
    // The popup created last becomes the shared instance.
    inst = this;
    if (PrimaryButton) PrimaryButton->OnClick.Add({this, &NotEnoughCurrencyPopupUIController::HandlePrimary});
    if (SecondaryButton) {
        SecondaryButton->OnClick.Add({this, &NotEnoughCurrencyPopupUIController::HandleSecondary});
    }
}

void NotEnoughCurrencyPopupUIController::OnDestroy() {
    // Clears the instance only if it is still this popup, so destroying an old one leaves its
    // successor reachable.
    if (inst.Get() == this) inst = {};
}

void NotEnoughCurrencyPopupUIController::ShowWithData(const Asset<CurrencySO>& currency, int amount,
                                                      Action performed, Action goingToShop) {
    onPurchasePerformed = std::move(performed);
    onGoingToShop = std::move(goingToShop);
    // Raised here without a purchase, so listeners must accept a finish that had no start before
    // it.
    OnPurchaseFinish.Invoke();
    // The offer has to cover just the gap: a price of 100 with 30 held looks for 70.
    const int missing = amount - currency->progressCurrent();
    const auto offer = PlayerManager::inst->GetShopManager()->FindOffering(*currency, missing);
    // Without an offer neither callback is called from here, so the caller gets no answer.
    if (!offer) return;
    ShopItemStaticUIController->Initialize({}, offer->Slot, offer->SectionId, offer->SlotId);
    ParentPopup->Show();
}

void NotEnoughCurrencyPopupUIController::HandlePrimary() {
    const BaseShopItemUIController& cell = *ShopItemStaticUIController;
    if (!cell.RewardConfig()) return;
    // What the slot costs now: the cell's own price may not have loaded yet.
    const std::optional<Dict> price = CurrentShopSlotCost(cell.ItemData());
    if (!price) return Log::Warning("The offer for the shortfall is sold out");
    // Name and quantity are copied now, because the cell may show another offer by the time the
    // purchase completes. Listeners and the waiting caller are told before the popup hides.
    const auto finish = [this, name = cell.RewardConfig()->name(), quantity = cell.RewardAmount()] {
        AnalyticsManager::LogEvent("purchase_get_more", {{"item_name", name}, {"item_quantity", quantity}});
        OnPurchaseFinish.Invoke();
        onPurchasePerformed();
        ParentPopup->Hide();
    };
    if (price->GetBool("isFree")) {
        // The slot is marked as bought ahead of the collect request, without waiting for its
        // answer.
        PlayerManager::inst->GetShopManager()->PredictSlotPurchased(cell.SectionId(), cell.SlotId());
        PlayerManager::inst->CollectFreeItem(cell.SectionId(), cell.SlotId(), cell.RewardConfig(),
                                             cell.RewardAmount(), {this, finish});
    } else {
        PlayerManager::inst->PurchaseShopItem(
            cell.SectionId(), cell.SlotId(), cell.RewardConfig(), cell.RewardAmount(),
            PlayerManager::inst->GetCurrencyByName(price->GetString("currency")), price->GetInt("amount"),
            {this, finish});
    }
    OnPurchaseStart.Invoke();
}

void NotEnoughCurrencyPopupUIController::HandleSecondary() {
    // The caller is told first, so it can react before the shop opens and this popup hides.
    onGoingToShop();
    GameController::inst->GotoShop();
    ParentPopup->Hide();
}

}  // namespace vm
