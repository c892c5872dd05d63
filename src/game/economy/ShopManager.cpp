/*
 * Holds the client's one copy of the shop document and answers questions from it. A request goes
 * to PlayerManager, the reply is stored by HandleShopData, and then the queued callers get it.
 * Purchases and material exchanges are applied locally at once, without waiting for the backend.
 * Sections and slots are addressed by position, so the ids that FindOffering returns fit
 * PredictSlotPurchased only while the same document is held.
 */
#include "game/economy/ShopManager.h"

#include "core/Codec.h"
#include "game/economy/ShopConfigSO.h"
#include "game/economy/ui/RewardUIController.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/EventManager.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

// A slot counts only until its first purchase. A single "cost" decides alone when present;
// otherwise one free step anywhere in "costs" is enough.
bool IsFreeOffer(const Dict& slot) {
    if (slot.GetInt("purchased") != 0) return false;
    if (slot.Contains("cost")) return slot.GetDict("cost").GetBool("isFree");
    return std::ranges::any_of(slot.GetList("costs"),
                               [](const Value& cost) { return cost.AsDict().GetBool("isFree"); });
}

// The currency and the section's category must agree. A currency other than gold or gems matches
// no section, so FindOffering returns nothing for it.
bool SellsCurrency(const Dict& section, const CurrencySO& currency) {
    const std::string category = section.GetString("category");
    return (currency.Name() == CurrencySO::Type_Gold && category == BaseShopSectionConfig::Category_Gold) ||
           (currency.Name() == CurrencySO::Type_Gem && category == BaseShopSectionConfig::Category_Gem);
}

}  // namespace

ShopConfigurationException::ShopConfigurationException(const std::string& description, const Dict& config)
    : Error("Shop Item Configuration Error: {}; config: {}", description, Json::Write(config)) {}

void ShopManager::GetShopData(DataCallback onComplete) {
    if (!rawShopData.IsEmpty()) return onComplete(rawShopData);
    RefreshShopData(std::move(onComplete));
}

void ShopManager::RefreshShopData(DataCallback onComplete) {
    queuedCompletes.push_back(std::move(onComplete));
    // Only the first caller in the queue starts a fetch. The queue stays filled until
    // HandleShopData empties it, so a second caller finds size 2 and just waits for the same
    // reply.
    if (queuedCompletes.size() == 1)
        PlayerManager::inst->RetrieveShopData({this, &ShopManager::HandleShopData});
}

void ShopManager::HandleShopData(Dict rawData) {
    // Stored before the callbacks run, so that one calling GetShopData sees the new document. An
    // empty reply leaves nothing stored, and the next GetShopData fetches again.
    rawShopData = std::move(rawData);
    // Taken out first: a caller that asks again from its callback starts a new fetch.
    for (const DataCallback& onComplete : std::exchange(queuedCompletes, {})) onComplete(rawShopData);
}

bool ShopManager::HasFreeShowItem() const {
    for (const Value& section : rawShopData.GetList("sections")) {
        for (const Value& slot : section.AsDict().GetList("slots")) {
            if (IsFreeOffer(slot.AsDict())) return true;
        }
    }
    return false;
}

double ShopManager::GetShopRefreshRemaining() const {
    if (rawShopData.IsEmpty()) return 0;
    return PlayerManager::inst->ConvertTimeToSecondsRemaining(rawShopData.GetDouble("refreshTime"));
}

void ShopManager::PredictSlotPurchased(int sectionId, int slotId) {
    try {
        const Dict slot = rawShopData.At("sections")[sectionId]["slots"][slotId].AsDict();
        // The local Dict is a handle to the shared document, so this edit shows in rawShopData and
        // on the screens. It also moves a limited slot to its next price: from costs[0] to
        // costs[1] after the first purchase.
        slot.Set("purchased", slot.GetInt("purchased") + 1);
    } catch (const std::exception& failure) {
        Log::Error("Failed to mark shop item as purchased; section: {}, slot: {}: {}", sectionId, slotId,
                   failure.what());
    }
}

void ShopManager::ConvertMaterial(const Asset<CurrencySO>& costMaterial, int exchangeCost,
                                  const Asset<CurrencySO>& targetMaterial, int quantity) {
    // The cost is for the whole exchange, not for each unit: with a cost of 10 and a quantity of
    // 2, 10 leave and 2 arrive. Holding exactly the cost is enough.
    if (costMaterial->progressCurrent() < exchangeCost) return;
    const Dict playerData = PlayerManager::inst->GetRawData();
    Wallet::Add(playerData, costMaterial->Name(), -exchangeCost);
    Wallet::Add(playerData, targetMaterial->Name(), quantity);

    const Dict exchange{{"material", targetMaterial->Name()}, {"quantity", quantity}};
    // The id is drawn once, when the lambda is made, so both resource events carry the same
    // transaction. The command gets a clone of the exchange, which keeps the logged Dict apart
    // from it.
    const auto logExchange = [=, transId = PlayerManager::NewTransactionId()] {
        AnalyticsManager::LogEvent("material_exchange", exchange);
        const ResourceSource source{transId, "material_exchange", "", targetMaterial->Name(), ""};
        PlayerManager::RaiseResourceUpdatedEvent(source, *costMaterial, -exchangeCost);
        PlayerManager::RaiseResourceUpdatedEvent(source, *targetMaterial, quantity);
    };
    PlayerManager::inst->CallUpdateCommand("exchangeMaterial", true, exchange.Clone(),
                                           ERROR_MATERIAL_EXCHANGE, Unowned(logExchange));
    RewardUIListenerController::ShowReward(targetMaterial.Share(), quantity);
    EventManager::TriggerEvent("CurrenciesUpdated");
}

// Takes the first match in document order, not the closest one. For a shortfall of 300, quantities
// 100, 500, 1200 give the 500 at slot 1; listed in reverse they would give the 1200.
std::optional<ShopManager::Offering> ShopManager::FindOffering(const CurrencySO& currency, int amount) const {
    const List sections = rawShopData.GetList("sections");
    for (int sectionId = 0; sectionId < sections.Count(); ++sectionId) {
        const Dict section = sections[sectionId].AsDict();
        if (!SellsCurrency(section, currency)) continue;
        const List slots = section.GetList("slots");
        for (int slotId = 0; slotId < slots.Count(); ++slotId) {
            const Dict slot = slots[slotId].AsDict();
            // Checked before the slot is compared, so a slot without one of these fields throws
            // even if it would not have matched. Slots after the match are not looked at.
            for (const char* field : {"name", "type", "quantity"}) VerifyConfigField(slot, field);
            if (slot.GetString("type") == "CurrencySO" && slot.GetInt("quantity") >= amount) {
                return Offering{slot, sectionId, slotId};
            }
        }
    }
    return std::nullopt;
}

void ShopManager::VerifyConfigField(const Dict& config, std::string_view fieldName) {
    if (!config.Contains(fieldName)) {
        throw ShopConfigurationException(fmt::format("Missing field \"{}\"", fieldName), config);
    }
}

// A bundle is bounded by its "purchaseLimit", a limited slot by the length of "costs", and other
// slots not at all. With three costs, 2 purchases give costs[2] and 3 give none.
std::optional<Dict> CurrentShopSlotCost(const Dict& slot) {
    const int purchased = slot.GetInt("purchased");
    if (slot.Contains("bundleId")) {
        if (purchased >= slot.GetInt("purchaseLimit")) return std::nullopt;
    } else if (slot.GetBool("limited")) {
        ShopManager::VerifyConfigField(slot, "costs");
        const List costs = slot.GetList("costs");
        return purchased < costs.Count() ? std::optional(costs[purchased].AsDict()) : std::nullopt;
    }
    // Reached by unlimited slots and by bundles with purchases left, whose price stays the same
    // each time.
    ShopManager::VerifyConfigField(slot, "cost");
    return slot.GetDict("cost");
}

}  // namespace vm
