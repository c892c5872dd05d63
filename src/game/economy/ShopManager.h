// The backend builds the shop document: "sections", each with "slots", each one offer. A section's or slot's
// id is its position. The one Dict is shared with the shop's screens, which edit "purchased" in place.
#pragma once

#include <optional>

#include "core/Callback.h"
#include "core/Value.h"

namespace vm {

class CurrencySO;

/// A slot of the shop document lacks something that it must have.
class ShopConfigurationException : public Error {
public:
    ShopConfigurationException(const std::string& description, const Dict& config);
};

/// The client's copy of the shop document.
class ShopManager : public Object {
public:
    static constexpr const char* ERROR_MATERIAL_EXCHANGE = "Shop20";

    /// Gets an empty document in headless mode.
    using DataCallback = Callback<void(Dict)>;

    /// A slot and where it is.
    struct Offering {
        Dict Slot;
        int SectionId = 0;
        int SlotId = 0;
    };

    void AssignRaw(Dict rawData) { rawShopData = std::move(rawData); }
    /// Calls back at once when there is a document.
    void GetShopData(DataCallback onComplete);
    /// Callers that ask while a fetch runs share it.
    void RefreshShopData(DataCallback onComplete);

    bool HasFreeShowItem() const;
    /// In seconds: 0 without a document, negative once the rotation is over.
    double GetShopRefreshRemaining() const;
    void PredictSlotPurchased(int sectionId, int slotId);
    /// Does nothing when the player cannot afford it.
    void ConvertMaterial(const Asset<CurrencySO>& costMaterial, int exchangeCost,
                         const Asset<CurrencySO>& targetMaterial, int quantity);
    /// The first package of gold or gems that covers a shortfall.
    std::optional<Offering> FindOffering(const CurrencySO& currency, int amount) const;

    static void VerifyConfigField(const Dict& config, std::string_view fieldName);

private:
    void HandleShopData(Dict rawData);

    /// Empty while there is none.
    Dict rawShopData;
    std::vector<DataCallback> queuedCompletes;
};

/// What the next purchase of a slot costs ("isFree", "currency", "amount"); none once it is sold out.
std::optional<Dict> CurrentShopSlotCost(const Dict& slot);

}  // namespace vm
