/*
 * Keeps on-screen counters in step with the player's currency amounts. The base class listens for
 * the update event while enabled and calls the virtual Redraw, which each controller implements
 * for its own source of currencies. A first draw fills in icons and tooltips, and a later one
 * refreshes the amounts and raises onChanged. The wallet and material controllers draw nothing
 * until SetupView has given them their currencies.
 */
#include "game/economy/ui/CurrencyCounters.h"

#include "game/economy/CurrencySO.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/ui/TooltipUIController.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

// Dereferences the currency at once, so it must already be loaded.
void ShowLoaded(const CurrencyHookup& hookup, const Ptr<LoadedCurrency>& currency) {
    ShowSprite(hookup.image, currency->displayIcon());
    if (hookup.tooltip) hookup.tooltip->UpdateView(currency);
}

}  // namespace

VM_DESCRIBE_RECORD(CurrencyHookup) {
    // The text is the one widget used without a check, hence required.
    VM_REQUIRED(text);
    VM_FIELDS(currencySO, materialRarity, root, image, tooltip, onChanged, onEmpty, onNotEmpty);
}

VM_DESCRIBE(CurrencyCounters, PCGBehaviour) {
    VM_REQUIRED(currencyHookups);
}
VM_DESCRIBE(CurrencyHudController, CurrencyCounters) {}
VM_DESCRIBE(CurrencyWalletHudController, CurrencyCounters) {}
VM_DESCRIBE(MaterialsCurrencyHudController, CurrencyCounters) {}

void CurrencyCounters::OnEnable() {
    EventManager::StartListening("CurrenciesUpdated", {this, &CurrencyCounters::HandleCurrenciesUpdated});
    // Updates sent while the object was disabled were not heard, so enabling reads all amounts
    // afresh. It counts as a first draw, which keeps onChanged quiet.
    Redraw(Draw::First);
}

void CurrencyCounters::OnDisable() {
    EventManager::StopListening("CurrenciesUpdated", {this, &CurrencyCounters::HandleCurrenciesUpdated});
}

// Either kind of draw ends by raising onEmpty or onNotEmpty: an amount of 0 raises the former, 1
// the latter. Only a later draw raises onChanged.
void CurrencyCounters::ShowCurrency(int index, const Asset<CurrencySO>& currency, Draw draw) {
    const CurrencyHookup& hookup = currencyHookups.at(index);
    const int amount = PlayerManager::inst->GetCurrencyAmount(currency);
    hookup.text->SetNumber(amount);
    if (draw == Draw::First) {
        StartRoutine(LoadCurrency(index, currency));
    } else {
        hookup.onChanged.Invoke();
    }
    (amount <= 0 ? hookup.onEmpty : hookup.onNotEmpty).Invoke();
}

// The currency is taken by value because the routine outlives the caller's reference once it
// suspends. The hookup is looked up by index after the wait for the same reason.
Routine CurrencyCounters::LoadCurrency(int index, Asset<CurrencySO> currency) {
    const Ptr<LoadedCurrency> loaded = co_await currency->LoadAsync();
    ShowLoaded(currencyHookups.at(index), loaded);
}

void CurrencyHudController::Redraw(Draw draw) {
    for (int index = 0; index < std::ssize(currencyHookups); ++index) {
        ShowCurrency(index, currencyHookups[index].currencySO, draw);
    }
}

void CurrencyWalletHudController::SetupView(std::vector<Asset<CurrencySO>> currencies) {
    StopAllRoutines();  // The icons of the last currencies must not arrive after these.
    costConfigs = std::move(currencies);
    Redraw(Draw::First);
}

void CurrencyWalletHudController::Redraw(Draw draw) {
    // No list yet differs from an empty list: the former leaves the slots alone, the latter hides
    // them all.
    if (!costConfigs) return;
    for (int index = 0; index < std::ssize(currencyHookups); ++index) {
        // With three slots and two currencies, slots 0 and 1 are drawn and slot 2 is hidden.
        const bool isNeeded = index < std::ssize(*costConfigs);
        ShowIf(currencyHookups[index].root, isNeeded);
        if (isNeeded) ShowCurrency(index, (*costConfigs)[index], draw);
    }
}

void MaterialsCurrencyHudController::SetupView(std::map<std::string, Ptr<LoadedCurrency>> materials) {
    materialsByRarity = std::move(materials);
    Redraw(Draw::First);
}

// The materials arrive loaded, so icon and tooltip are set directly on every draw and no routine
// is started. This path does not go through ShowCurrency and raises neither onEmpty nor
// onNotEmpty.
void MaterialsCurrencyHudController::Redraw(Draw draw) {
    for (const CurrencyHookup& hookup : currencyHookups) {
        const auto material = materialsByRarity.find(hookup.materialRarity);
        // A rarity without a material leaves its counter as it was. Before SetupView the map is
        // empty, so this skips them all.
        if (material == materialsByRarity.end()) continue;
        hookup.text->SetNumber(PlayerManager::inst->GetCurrencyAmount(material->second->Config));
        ShowLoaded(hookup, material->second);
        if (draw == Draw::Later) hookup.onChanged.Invoke();
    }
}

}  // namespace vm
