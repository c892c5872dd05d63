/*
 * Serves the player's shop: fetching offers, noting what was seen, buying a slot and trading one
 * material up for the next. The offers sit in a per-player record under "document", and purchases
 * are written back into that document, so a later request reads what an earlier one left. Buying
 * and exchanging settle what is wanted and its price first, then call Spend, and grant last. The
 * development actions at the end reset parts of the same record.
 */
#include "game/economy/ShopConfigSO.h"
#include "game/economy/ShopManager.h"
#include "local/backend/Rewards.h"
#include "local/backend/Shop.h"

namespace vm {
namespace {

Dict GetShop(CommandCall& call) {
    Require(call.Db.HasPlayer(call.Uid), "Unknown player");
    return CurrentShop(call.Db, call.Uid);
}

Dict MarkShopSeen(CommandCall& call) {
    Require(call.Db.HasPlayer(call.Uid), "Unknown player");
    const Dict shop = call.Player().EnsureDict("shop");
    const Value& shopId = call.Request["shopId"];
    // Any id up to the latest is accepted, not just the latest: with lastShopId 7, ids 0 to 7 pass
    // and 8 is refused.
    Require(shopId.IsWholeIn(0, shop.GetLong("lastShopId")), "That shop was never shown");
    shop.SetAll({{"lastShopIdSeen", shopId}, {"bundles", false}});

    const Dict record = ShopRecord(call.Db, call.Uid);
    const List shown = call.Request.GetList("bundleIds");
    const List seen = record.EnsureList("bundlesSeen");
    // Walks the stored offers rather than the request's list, so an id that is in no offered slot
    // never enters bundlesSeen. The check against seen keeps each id there once.
    for (const Value& section : record.GetDict("document").GetList("sections")) {
        for (const Value& slot : section["slots"].AsList()) {
            const Value& bundleId = slot["bundleId"];
            if (shown.Contains(bundleId) && !seen.Contains(bundleId)) seen.Add(bundleId);
        }
    }
    return {};
}

ShopCost PriceOf(const Dict& slot, DateTime now) {
    Require(!slot.Contains("message"), "That offer is locked");
    // A slot without expiresAt reads as -1, which stands for no end. One that expires at 1000
    // still sells at 1000 and is refused at 1001.
    const double expiresAt = slot.GetDouble("expiresAt", -1);
    Require(expiresAt < 0 || now.UnixSeconds() <= expiresAt, "That offer has ended");
    const std::optional<Dict> cost = CurrentShopSlotCost(slot);
    Require(cost.has_value(), "That offer is sold out");
    // Returns before the currency is looked up, so a free offer need not name a valid one.
    if (cost->GetBool("isFree")) return {.isFree = true};
    return {.currency = Requested(ContentRoot().currencies, cost->At("currency")),
            .amount = cost->GetInt("amount")};
}

/// Sells from the document that the player was last sent, even if its rotation has ended since.
Dict PurchaseShopItem(CommandCall& call) {
    const Dict record = ShopRecord(call.Db, call.Uid);
    const Dict shop = record.GetDict("document");
    // Section and slot are only positions in this document. Without matching both id and version,
    // a client holding an older list could buy whatever now stands at the same position.
    Require(!shop.IsEmpty() && call.Request["shopId"] == shop["shopId"] &&
                call.Request["version"] == shop["version"],
            "The shop has changed");
    const List sections = shop.GetList("sections");
    // With no sections the range is 0 to -1, which no number meets, so an empty list is refused
    // too.
    const int sectionId =
        RequireWhole(call.Request["section"], 0, sections.Count() - 1, "There is no such offer");
    const List slots = sections[sectionId]["slots"].AsList();
    const int slotId = RequireWhole(call.Request["slot"], 0, slots.Count() - 1, "There is no such offer");
    const Dict slot = slots[slotId].AsDict();

    // Looked up before Spend, so an unknown item is refused while nothing has been paid.
    const auto item = ContentRoot().FindReward(slot.GetString("type"), slot.GetString("name"));
    Require(static_cast<bool>(item), "Unknown item");
    // The price is worked out from the slot as it stands, so this must come before the purchase
    // count is raised.
    Spend(call.Player(), PriceOf(slot, call.Db.NowOf(call.Player())));
    slot.Set("purchased", slot.GetInt("purchased") + 1);
    if (slot.Contains("bundleId"))
        record.EnsureDict("bundlesBought").Set(slot.GetString("bundleId"), slot["purchased"]);

    Loot loot(call.Player(), call.Db.Chance, call.Db.NowOf(call.Player()));
    loot.LeaveOutTimedCosmetics();
    loot.Grant(*item, slot.GetInt("quantity"));
    const Dict reply = loot.Reply();
    reply.SetAll({{"section", std::to_string(sectionId)}, {"slot", std::to_string(slotId)}});
    return reply;
}

/// The price of one unit of a material, in the material before it.
ShopCost ExchangeRateFor(const Asset<CurrencySO>& material) {
    // Searches each material section for the wanted material and prices it in the rung below. If B
    // follows A with an exchangeCost of 3, one B costs 3 A.
    for (const Ptr<BaseShopSectionConfig>& section : ShopConfig().sections) {
        const auto ladder = section.As<MaterialShopSectionConfig>();
        // Other kinds of section give a null ladder and are skipped. Counting starts at 1 because
        // the first material has none before it to pay with.
        for (size_t rung = 1; ladder && rung < ladder->materials.size(); ++rung) {
            if (ladder->materials[rung].material != material) continue;
            return {.currency = ladder->materials[rung - 1].material,
                    .amount = ladder->materials[rung].exchangeCost};
        }
    }
    throw Refusal("That material cannot be exchanged for");
}

Dict ExchangeMaterial(CommandCall& call) {
    constexpr int kMostAtOnce = 100;
    const Asset<CurrencySO> material = Requested(ContentRoot().currencies, call.Request["material"]);
    const int quantity =
        RequireWhole(call.Request["quantity"], 1, kMostAtOnce, "That quantity cannot be exchanged");

    ShopCost price = ExchangeRateFor(material);
    price.amount *= quantity;
    Spend(call.Player(), price);
    return GrantReward(call.Db, call.Player(), *material, quantity);
}

const CommandSet kCommands{{"getShop", GetShop},
                           {"markShopSeen", MarkShopSeen},
                           {"purchaseShopItem", PurchaseShopItem},
                           {"exchangeMaterial", ExchangeMaterial}};

// The development menu's actions on the shop.

/// The next fetch draws the rotation's offers anew, none of them bought.
void ClearPurchases(CommandCall& call) {
    // Until that fetch, purchases are refused because the document is empty. The bundlesBought
    // list stays.
    ShopRecord(call.Db, call.Uid).Remove("document");
}

/// Every bundle is offered again, as unseen.
void ClearBundles(CommandCall& call) {
    // The document is left alone, so purchase counts in its current slots remain.
    const Dict record = ShopRecord(call.Db, call.Uid);
    record.Remove("bundlesBought");
    record.Remove("bundlesSeen");
}

const DevelopmentActionSet kDevelopmentActions{{"shoprefresh", ClearPurchases},
                                               {"bundlerefresh", ClearBundles}};

}  // namespace
}  // namespace vm
