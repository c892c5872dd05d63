/*
 * Reads and changes the currency counters of a player document, which are keyed by the currency's
 * name and not its category, and loads a currency with its two icons. A grant writes to the
 * document passed in, while the amount shown is asked of PlayerManager.
 */
#include "game/economy/CurrencySO.h"

#include "game/player/PlayerManager.h"

namespace vm {

VM_ENUM(CurrencyCategory, Gold, Gem, Material, Trophy, TokenDoublers);

VM_DESCRIBE(CurrencySO, DisplayableRewardDefinition) {
    VM_FIELDS(type, rarity, walletCurrencySetName, category, iconRewardRef);
}

VM_DESCRIBE_RECORD(ShopCost) {
    VM_FIELDS(isFree, currency, amount);
}

int CurrencySO::progressCurrent() const {
    return PlayerManager::inst->GetCurrencyAmount(Name());
}

bool CurrencySO::award(const Dict& stateData, int count, Action onComplete) const {
    Wallet::Add(stateData, Name(), count);
    // Runs after the write, so the completion already finds the new amount in the document.
    onComplete();
    return true;
}

Task<Ptr<LoadedCurrency>> CurrencySO::LoadAsync() const {
    const auto loaded = New<LoadedCurrency>();
    loaded->Config = this;
    loaded->iconHandle = co_await iconRef.LoadOrDefaultAsync();
    loaded->iconRewardHandle = co_await iconRewardRef.LoadOrDefaultAsync();
    co_return loaded;
}

Task<Ptr<ILoadedDisplayableReward>> CurrencySO::LoadDisplayableRewardAsync() const {
    co_return co_await LoadAsync();
}

Asset<Sprite> LoadedCurrency::displayIconReward() const {
    return iconRewardHandle.Asset();
}

int Wallet::Amount(const Dict& player, std::string_view currency) {
    if (currency == CurrencySO::Type_Trophy) return player.GetInt("trophies");
    return player.GetDict("currencies").GetInt(currency);
}

void Wallet::Add(const Dict& player, std::string_view currency, int count) {
    const Dict currencies = player.EnsureDict("currencies");
    // With a count of -30, a stored 100 becomes 70 and a stored 10 becomes -20.
    currencies.Set(currency, currencies.GetLong(currency) + count);
}

}  // namespace vm
