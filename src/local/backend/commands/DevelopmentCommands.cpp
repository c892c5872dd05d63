// The development command "debugAction": one of the development menu's actions on the caller's account, by
// name. Each feature registers its own actions beside its commands; the general ones are here: currencies,
// loot, cards and the player's own clock. Like every development command, it is refused unless the backend
// allows development commands. An action's refusal, such as that of tokens for a season that is over, comes
// as a "reload" with the message that the game shows before it reloads, not as an "error" that it takes for a
// fault.
#include <charconv>

#include "game/economy/CurrencySO.h"
#include "game/progression/Levelling.h"
#include "game/progression/TalentSO.h"
#include "game/progression/WeaponSO.h"
#include "local/backend/Rewards.h"
#include "local/backend/Store.h"

namespace vm {
namespace {

constexpr int kGrantedCurrency = 10'000;
constexpr int kLootCardsPerWeapon = 20;
constexpr double kHourSeconds = 60 * 60;
constexpr double kDaySeconds = 24 * kHourSeconds;

Dict DebugAction(CommandCall& call) {
    Require(call.Db.HasPlayer(call.Uid), "Unknown player");
    const DevelopmentAction* action = DevelopmentActionSet::Find(call.Request["action"].AsString());
    Require(action != nullptr, "Unknown action");
    try {
        action->Run(call);
    } catch (const Refusal& refusal) {
        // The game reloads after every action, so a refusal has no change of the client's to undo: the player
        // is told why, and the reload waits for the popup that says so.
        const Dict reply = refusal.Reply();
        if (!reply.Contains("error")) throw;
        throw Refusal::With({{"reload", true}, {"message", reply["error"]}});
    }
    return {};
}

const CommandSet kCommands{{"debugAction", DebugAction, CommandAccess::Development}};

void GrantCurrency(CommandCall& call, const char* currency) {
    Wallet::Add(call.Player(), currency, kGrantedCurrency);
}

void ResetCurrencies(CommandCall& call) {
    const Dict currencies = call.Player().EnsureDict("currencies");
    for (const std::string& currency : currencies.Keys()) currencies.Set(currency, 0);
}

/// Cards of every weapon that the player owns, beyond what the weapon can use paid as gold.
void GrantLotsOfLoot(CommandCall& call) {
    Loot loot(call.Player(), call.Db.Chance, call.Db.NowOf(call.Player()));
    for (const Asset<WeaponSO>& weapon : ContentRoot().weapons) {
        if (Levelling::IsOwned(*weapon, call.Player())) loot.Grant(*weapon, kLootCardsPerWeapon);
    }
}

/// Takes away every card that the items' levels do not need: an item at its first level keeps the one card
/// that makes it owned.
template <class Item>
void TakeSpareCards(const Dict& player, const std::vector<Asset<Item>>& items) {
    for (const Asset<Item>& item : items) {
        if (!Levelling::IsOwned(*item, player)) continue;
        const Dict state = Levelling::StateOf(*item, player);
        state.Set("cards", state.GetInt("level") > item->minLevel() ? 0 : 1);
    }
}

void UnequipTalents(CommandCall& call) {
    for (const auto& [id, loadout] : call.Player().GetDict("talentLoadouts")) {
        for (const char* category : {TalentSO::OFFENSE, TalentSO::DEFENSE}) {
            const List slots = loadout.AsDict().GetList(category);
            for (int slot = 0; slot < slots.Count(); ++slot) slots.Set(slot, "");
        }
    }
}

template <int kDays>
void AddDays(CommandCall& call) {
    call.Db.SetNowOf(call.Player(), call.Db.NowOf(call.Player()).AddSeconds(kDays * kDaySeconds));
}

/// The parameter is a number of hours, above 0.
void AddHours(CommandCall& call) {
    const std::string text = call.Request["param"].AsString();
    double hours = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), hours);
    Require(error == std::errc() && end == text.data() + text.size() && hours > 0 && std::isfinite(hours),
            "The hours must be a number above 0");
    call.Db.SetNowOf(call.Player(), call.Db.NowOf(call.Player()).AddSeconds(hours * kHourSeconds));
}

const DevelopmentActionSet kDevelopmentActions{
    {"grantgold", [](CommandCall& call) { GrantCurrency(call, CurrencySO::Type_Gold); }},
    {"grantgems", [](CommandCall& call) { GrantCurrency(call, CurrencySO::Type_Gem); }},
    {"resetcurrencies", ResetCurrencies},
    {"grantlotsloot", GrantLotsOfLoot},
    {"resetweaponcards", [](CommandCall& call) { TakeSpareCards(call.Player(), ContentRoot().weapons); }},
    {"resetrunecards", [](CommandCall& call) { TakeSpareCards(call.Player(), ContentRoot().talents); }},
    {"unequiprunes", UnequipTalents},
    {"clearweaponstatsbests", [](CommandCall& call) { call.Player().Remove("bests"); }},
    {"timeClear", [](CommandCall& call) { call.Db.SetNowOf(call.Player(), call.Db.Now); }},
    {"timeAddHours", AddHours},
    {"timeAddDay", AddDays<1>},
    {"timeAddWeek", AddDays<7>},
    {"timeAddMonth", AddDays<30>}};

}  // namespace
}  // namespace vm
