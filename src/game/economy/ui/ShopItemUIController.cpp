/*
 * Draws the cells of the shop: each takes one slot of the shop document, finds its current price,
 * loads its item and shows the slot as locked, free, priced, maxed or sold out. Initialize resets
 * the cell and starts the loads, whose callbacks call the virtual Rebuild; a change of currencies
 * and a purchase lead there too. Price and reward are drawn only once the reward has loaded, so
 * Rebuild may be called at any time. The rotating, static and bundle cells add their own views to
 * this. A tap goes to the shop screen, which buys and then calls OnPurchase.
 */
#include "game/economy/ui/ShopItemUIController.h"

#include <cmath>

#include "engine/ui/Button.h"
#include "game/economy/CurrencySO.h"
#include "game/economy/RewardSO.h"
#include "game/economy/ShopManager.h"
#include "game/economy/ui/ChestInfoUIController.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/economy/ui/RewardUIController.h"
#include "game/economy/ui/ShopMenuUIController.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/connection/GameController.h"
#include "game/player/PlayerManager.h"
#include "game/progression/CosmeticSO.h"

namespace vm {
namespace {

constexpr const char* kTokenDoublers = "TokenDoublers";

void ShowEach(const std::vector<Ref<DisplayableRewardUIController>>& views,
              const Ptr<ILoadedDisplayableReward>& reward, int quantity) {
    for (const Ref<DisplayableRewardUIController>& view : views) {
        if (view) view->Initialize(reward, quantity);
    }
}

/// The item alone: the cell shows its quantity itself, and a card that reports surplus cards is for grants.
void ShowEach(const std::vector<Ref<RewardUIController>>& views,
              const Ptr<ILoadedDisplayableReward>& reward) {
    for (const Ref<RewardUIController>& view : views) {
        if (view) view->Initialize(RewardUIController::Item(reward));
    }
}

}  // namespace

VM_DESCRIBE(BaseShopItemUIController, PCGBehaviour) {
    VM_FIELDS(GrantAmountText, GrantAmountContainer, CostImage, CostText, LockedDescription,
              RewardControllers, Button, OnIsCurrencyPurchaseEvent, OnIsFree, OnCanAffordEvent,
              OnCannotAffordEvent, OnSoldOutEvent, OnNotSoldOutEvent, OnLockedEvent,
              OnMaxedCardInventoryEvent);
    VM_ACTIONS(HandleTap, ShowShortfall);
}

void BaseShopItemUIController::OnCreate() {
    if (Button) {
        Button->OnClick.Add({this, &BaseShopItemUIController::HandleTap});
        Button->OnLongClick.Add([] {});
    }
    // Affordability depends on the wallet, so a change of currencies redraws the cell. The event
    // can come before Initialize has given the cell a slot, hence the check.
    EventManager::StartListening("CurrenciesUpdated", {this, [this](const EventData&) {
                                                           if (!itemData.IsEmpty()) Rebuild();
                                                       }});
}

void BaseShopItemUIController::OnDestroy() {
    rewardConfig = {};
    loadedReward = {};
    loadedCost = {};
}

// Resets all that the previous slot could have left in the price and reward fields before reading
// the new one. Clearing rewardConfig and costCurrency also matters to loads still under way: their
// callbacks compare against these two and drop a result that no longer belongs to the cell.
void BaseShopItemUIController::Initialize(const Ref<ShopMenuUIController>& shop, const Dict& data,
                                          int section, int slot) {
    itemData = data;
    sectionId = section;
    slotId = slot;
    shopController = shop;
    rewardConfig = {};
    rewardAmount = 0;
    costAmount = 0;
    costCurrency = {};
    loadedCost = {};
    purchaseTracker = {};
    isFree = soldOut = false;

    // A slot with a message is locked and needs neither name nor type, so it returns before those
    // are verified. Nothing is loaded for it, and Rebuild leaves it alone.
    if (data.Contains("message")) {
        ShowText(LockedDescription, LocalizationUtilities::TryGetTranslation(data.GetString("message")));
        isLocked = true;
        OnLockedEvent.Invoke();
        return;
    }
    isLocked = false;
    ShopManager::VerifyConfigField(data, "name");
    ShopManager::VerifyConfigField(data, "type");
    const Asset<IDisplayableRewardLoadable> item =
        PlayerManager::inst->GetDisplayableRewardLoadable(data.GetString("type"), data.GetString("name"));
    // Must be set before LoadRewardAsync, whose callback accepts a result only while rewardConfig
    // is still the awardable it was started for.
    if (item) rewardConfig = item->awardable();
    rewardAmount = data.GetInt("quantity");
    // Read here already, so that IsFree answers before the reward has loaded. The first full
    // drawing comes from the load's callback, not from this method.
    if (const std::optional<Dict> price = TakeCurrentPrice()) isFree = price->GetBool("isFree");
    LoadRewardAsync(item);
}

// The empty shop makes HandleTap do nothing in the copy. The call goes to the virtual overload, so
// a bundle cell also sets up its countdown.
void BaseShopItemUIController::Initialize(const BaseShopItemUIController& controller) {
    Initialize({}, controller.itemData, controller.sectionId, controller.slotId);
}

// Returns the slot's price as it stands now, and keeps costCurrency in step with it. A free price
// is returned before the currency is looked at, so it needs none and leaves the last one in place.
std::optional<Dict> BaseShopItemUIController::TakeCurrentPrice() {
    std::optional<Dict> price = CurrentShopSlotCost(itemData);
    if (!price || price->GetBool("isFree")) return price;
    ShopManager::VerifyConfigField(*price, "currency");
    const Asset<CurrencySO> currency = PlayerManager::inst->GetCurrencyByName(price->GetString("currency"));
    // A slot's next price may be in another currency than the last, or follow a free one.
    if (currency != costCurrency) {
        // Assigned before the load starts, because the load's callback compares against it. When
        // that callback runs Rebuild, and so this method again, the currency is found unchanged
        // and no second load follows.
        costCurrency = currency;
        LoadCostAsync(currency);
    }
    return price;
}

void BaseShopItemUIController::LoadCostAsync(Asset<CurrencySO> currency) {
    // The old icon is dropped at once: until the new one arrives, ShowPrice passes a null sprite
    // rather than the picture of another currency.
    loadedCost = {};
    if (!currency) return;
    currency->LoadAsync().Then({this, [this, currency](const Task<Ptr<LoadedCurrency>>& load) {
                                    if (load.Failure() || currency != costCurrency) return;
                                    loadedCost = load.Result();
                                    Rebuild();
                                }});
}

void BaseShopItemUIController::LoadRewardAsync(Asset<IDisplayableRewardLoadable> loadable) {
    // Empties the reward cards first, so that they do not show the previous item during the load.
    // Without a loadable it ends there, and the cell is never rebuilt for this slot.
    ShowEach(RewardControllers, {});
    loadedReward = {};
    if (!loadable) return;
    loadable->LoadDisplayableRewardAsync().Then(
        {this, [this, loadable](const Task<Ptr<ILoadedDisplayableReward>>& load) {
             if (load.Failure()) return Log::Error("The reward of a shop offer did not load");
             if (rewardConfig != loadable->awardable()) return;
             loadedReward = load.Result();
             Rebuild();
         }});
}

// Draws the slot from the state that Initialize and the loads have left. Of its three outcomes the
// maxed inventory comes first: a card the player can hold no more of shows neither a price nor as
// sold out, whatever the slot would cost.
void BaseShopItemUIController::Rebuild() {
    if (isLocked || itemData.IsEmpty() || !loadedReward) return;
    // Decided anew on each pass, since only a missing price sets it.
    soldOut = false;
    const bool comesSingly = rewardConfig.As<CosmeticSO>() || rewardConfig.As<RewardSO>();
    // A cosmetic or a RewardSO shows its amount only from 2 up; other items show it even for 1. So
    // a quantity of 1 hides the container for a CosmeticSO and keeps it for a CurrencySO.
    ShowIf(GrantAmountContainer, rewardAmount > 1 || !comesSingly);
    ShowNumber(GrantAmountText, rewardAmount);

    if (rewardConfig->canHaveOverage() && rewardConfig->calcRemainingAwardableCardCount() <= 0) {
        OnMaxedCardInventoryEvent.Invoke();
    } else if (const std::optional<Dict> price = TakeCurrentPrice()) {
        // Only bundles and limited slots have their purchases counted; for others the tracker
        // stays empty and OnPurchase skips the count.
        if (itemData.Contains("bundleId") || itemData.GetBool("limited")) purchaseTracker = itemData;
        ShowPrice(*price);
    } else {
        soldOut = true;
        OnSoldOutEvent.Invoke();
    }
    ShowEach(RewardControllers, loadedReward);
}

void BaseShopItemUIController::ShowPrice(const Dict& price) {
    isFree = price.GetBool("isFree");
    if (isFree) {
        OnIsFree.Invoke();
    } else {
        OnIsCurrencyPurchaseEvent.Invoke();
        costAmount = price.GetInt("amount");
        ShowSprite(CostImage, loadedCost ? loadedCost->displayIcon() : nullptr);
        ShowNumber(CostText, costAmount);
        // An exact balance is enough: with a price of 100, a wallet of 100 can afford it and one
        // of 99 cannot. Without a currency the answer is no.
        const bool canAfford = costCurrency && costCurrency->progressCurrent() >= costAmount;
        (canAfford ? OnCanAffordEvent : OnCannotAffordEvent).Invoke();
    }
    OnNotSoldOutEvent.Invoke();
}

// Counts a paid purchase first and redraws afterwards, as Rebuild asks for the current price again
// and may find another one or none.
void BaseShopItemUIController::OnPurchase(bool wasFree) {
    if (!purchaseTracker.IsEmpty() && !wasFree) {
        purchaseTracker.Set("purchased", purchaseTracker.GetInt("purchased") + 1);
    }
    Rebuild();
}

void BaseShopItemUIController::HandleTap() {
    if (!isLocked && shopController) shopController->PurchaseItem(this);
}

void BaseShopItemUIController::ShowShortfall() {
    if (costCurrency) GameController::inst->ShowNotEnoughCurrency(costCurrency, costAmount);
}

VM_DESCRIBE_RECORD(ShopItemRotatingUIController::TypeHookups) {
    VM_FIELDS(DisplayableRewardControllers, OnShowEvent, OnHideEvent, OnPurchaseEvent, OnNewItemEvent,
              OnNotNewItemEvent);
}

VM_DESCRIBE(ShopItemRotatingUIController, BaseShopItemUIController) {
    VM_FIELDS(WeaponHookups, CurrencyHookups, RewardHookups, TalentHookups, CosmeticHookups);
}

// The base class draws first, as ShowKind relies on the sold-out state it sets. An exception from
// the kind's views is logged here and does not travel on to the caller, which may be a load
// callback or a purchase.
void ShopItemRotatingUIController::Rebuild() {
    BaseShopItemUIController::Rebuild();
    if (!LoadedReward()) return;
    try {
        ShowKind(ItemData().GetString("type"));
    } catch (const std::exception& failure) {
        Log::Error("Exception populating shop for reward {}: {}", ItemData().GetString("name"),
                   failure.what());
    }
}

// Matches the slot's type against five fixed names. An unknown type hides all five kinds and shows
// none.
void ShopItemRotatingUIController::ShowKind(const std::string& kind) {
    const std::pair<const char*, TypeHookups*> kinds[] = {{"WeaponSO", &WeaponHookups},
                                                          {"CurrencySO", &CurrencyHookups},
                                                          {"RewardSO", &RewardHookups},
                                                          {"TalentSO", &TalentHookups},
                                                          {"CosmeticSO", &CosmeticHookups}};
    // All hiding is done before any showing, so an object that appears in the lists of two kinds
    // ends up shown.
    for (const auto& [name, hookups] : kinds) {
        if (IsLocked() || name != kind) hookups->OnHideEvent.Invoke();
    }
    if (IsLocked()) return;
    for (const auto& [name, hookups] : kinds) {
        if (name != kind) continue;
        hookups->OnShowEvent.Invoke();
        ShowEach(hookups->DisplayableRewardControllers, LoadedReward(), RewardAmount());
        // Remembered for OnPurchase, which tells this kind's views of the purchase. It points at a
        // member of this cell and therefore lives as long as the cell.
        currentPurchaseEvent = hookups;
        if (!IsSoldOut())
            (LoadedReward()->isOwned() ? hookups->OnNotNewItemEvent : hookups->OnNewItemEvent).Invoke();
    }
}

// The base call redraws through the overridden Rebuild, so the purchase event is raised after the
// views already show the state that follows the purchase.
void ShopItemRotatingUIController::OnPurchase(bool wasFree) {
    BaseShopItemUIController::OnPurchase(wasFree);
    if (currentPurchaseEvent) currentPurchaseEvent->OnPurchaseEvent.Invoke();
}

VM_DESCRIBE(ShopItemStaticUIController, BaseShopItemUIController) {
    VM_FIELDS(PackageImage, TitleText, TokenDoublerWalletAmountText, OnShowForDefault,
              OnShowForTokenDoublers);
}

void ShopItemStaticUIController::Rebuild() {
    BaseShopItemUIController::Rebuild();
    // Until its item has loaded, or when it names none, the cell keeps its authored look.
    if (IsLocked() || !LoadedReward()) return;
    ShowPicture();
    if (TitleText)
        ShowText(TitleText, LocalizationUtilities::TryGetTranslation(ItemData().GetString("title")));

    // The offer counts as token doublers either when it is that currency itself or when it is a
    // chest whose wallet preview lists it. In both cases the label shows what the player owns now,
    // not what the offer grants.
    Asset<CurrencySO> doublers;
    if (RewardConfig()->name() == kTokenDoublers) {
        doublers = RewardConfig().As<CurrencySO>();
    } else if (const Asset<RewardSO> chest = RewardConfig().As<RewardSO>()) {
        for (const Asset<CurrencySO>& currency : chest->walletPreviewCurrencies) {
            if (currency && currency->Name() == kTokenDoublers) doublers = currency;
        }
    }
    if (doublers) {
        OnShowForTokenDoublers.Invoke();
        ShowNumber(TokenDoublerWalletAmountText, doublers->progressCurrent());
    } else {
        OnShowForDefault.Invoke();
    }
}

void ShopItemStaticUIController::ShowPicture() {
    const std::string path = ItemData().GetString("icon");
    // Without a path of its own the package shows the reward's picture. This relies on Rebuild
    // having checked that the reward is loaded.
    if (path.empty()) return ShowSprite(PackageImage, LoadedReward()->displayIconReward());
    Assets::LoadAsync<const Sprite>(path).Then(
        {this, [this, path](const Task<AssetHandle<const Sprite>>& load) {
             if (load.Failure()) {
                 return Log::Error("Unable to find sprite at path {}", path);
             }
             ShowSprite(PackageImage, load.Result().Asset());
         }});
}

VM_DESCRIBE(ShopItemBundleUIController, BaseShopItemUIController) {
    VM_FIELDS(CountdownTimerTexts, ChestInfoController);
    VM_ACTIONS(ShowShopChestInfo);
}

// Does nothing unless the bundle grants a RewardSO and the section has handed over its popup. The
// chest is loaded first, and a failed load leaves the popup closed.
void ShopItemBundleUIController::ShowShopChestInfo() {
    const Asset<RewardSO> chest = RewardConfig().As<RewardSO>();
    if (!chest || !ChestInfoController) return;
    chest->LoadAsync().Then({this, [this](const Task<Ptr<vm::LoadedReward>>& load) {
                                 if (load.Failure())
                                     return Log::Error("Reward failed to load for Shop Chest Info");
                                 ChestInfoController->ShowForBundle(load.Result(), -1);
                             }});
}

void ShopItemBundleUIController::Initialize(const Ref<ShopMenuUIController>& shop, const Dict& data,
                                            int section, int slot) {
    BaseShopItemUIController::Initialize(shop, data, section, slot);
    expireTime = data.GetDouble("expiresAt", -1);
    // A slot without "expiresAt" gets -1, which means no end; the comparison allows for rounding
    // in a double. For -1 the sum is 0 and the timers are hidden, for any real time it is far from
    // 0 and they are shown.
    hasExpiration = std::abs(expireTime + 1) > 1e-6;
    for (const Ref<Label>& text : CountdownTimerTexts) {
        if (text) text->GetObject()->SetActive(hasExpiration);
    }
}

void ShopItemBundleUIController::Update() {
    if (!hasExpiration) return;
    // Past the end the span is held at 0, so the text never counts below zero.
    const double span = std::max(expireTime - PlayerManager::inst->ServerTimeInSeconds(), 0.0);
    const int minute = static_cast<int>(span / 60);
    // Runs each frame but writes the text only when the whole minute changes: 90 seconds left is
    // minute 1, and the next write comes when less than 60 remain. The initial -1 lets the first
    // frame through.
    if (minute == lastMinute) return;
    lastMinute = minute;
    ShowPlainText(CountdownTimerTexts, GameUtils::SpanToTimeString(span));
}

}  // namespace vm
