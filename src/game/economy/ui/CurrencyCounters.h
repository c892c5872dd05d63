// The counters that follow the player's wallet.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class CurrencySO;
class Image;
class Label;
class LoadedCurrency;
class TooltipUIController;

/// The widgets of one counter. Each controller reads the fields that concern it.
struct CurrencyHookup {
    /// What a fixed counter counts.
    Asset<CurrencySO> currencySO;
    /// What a material counter counts: "uncommon", "rare", "epic" or "legendary".
    std::string materialRarity;
    /// A wallet slot's object, which is hidden while the slot is not needed.
    Ref<GameObject> root;
    Ref<Label> text;
    Ref<Image> image;
    Ref<TooltipUIController> tooltip;
    BetterEvent onChanged;
    BetterEvent onEmpty;
    BetterEvent onNotEmpty;
};

/// Redraws its counters when it is shown, and whenever the currencies are updated.
class CurrencyCounters : public PCGBehaviour {
public:
    std::vector<CurrencyHookup> currencyHookups;

protected:
    enum class Draw { First, Later };

    virtual void Redraw(Draw draw) = 0;
    /// A first draw also loads the currency for the icon and the tooltip.
    void ShowCurrency(int index, const Asset<CurrencySO>& currency, Draw draw);

private:
    void OnEnable() override;
    void OnDisable() override;
    void HandleCurrenciesUpdated() { Redraw(Draw::Later); }
    Routine LoadCurrency(int index, Asset<CurrencySO> currency);
};

/// Counters of the currencies that were authored for them.
class CurrencyHudController : public CurrencyCounters {
    void Redraw(Draw draw) override;
};

/// A row of slots for whatever currencies a popup is about to spend.
class CurrencyWalletHudController : public CurrencyCounters {
public:
    /// Currencies beyond the slots are not shown.
    void SetupView(std::vector<Asset<CurrencySO>> currencies);

private:
    void Redraw(Draw draw) override;

    std::optional<std::vector<Asset<CurrencySO>>> costConfigs;
};

/// The upgrade materials of one weapon or talent.
class MaterialsCurrencyHudController : public CurrencyCounters {
public:
    void SetupView(std::map<std::string, Ptr<LoadedCurrency>> materials);

private:
    void Redraw(Draw draw) override;

    std::map<std::string, Ptr<LoadedCurrency>> materialsByRarity;
};

}  // namespace vm
