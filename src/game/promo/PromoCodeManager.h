// Promo codes are grouped, and redeeming every code of a group unlocks the group's own reward. The backend
// decides whether a code is good and records in the player document what the player has redeemed
// ("promoCodes") and collected ("promoGroups"); the client checks a code's form, sends it, and grants and
// shows what the reply names.
#pragma once

#include "engine/assets/Localization.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class IDisplayableRewardLoadable;
class ILoadedDisplayableReward;

/// One code of a group.
struct PromoCodeEntry {
    /// A term, or the text itself.
    std::string promoTitle;
    /// As written, which may differ in case from what the player types.
    std::string promoCode;
    Asset<IDisplayableRewardLoadable> reward;
    int quantity = 1;
};

/// A group of codes and what redeeming all of them pays. Its asset name is the group's name.
class PromoCodeGroupSO : public PCGSerializedAsset {
public:
    Term title;
    Term subtitle;
    Asset<IDisplayableRewardLoadable> reward;
    int quantity = 1;
    std::vector<PromoCodeEntry> promoCodes;

    std::string displayTitle() const { return title.Translate(); }
    std::string displaySubtitle() const { return subtitle.Translate(); }
};

/// A code with its reward's display in memory.
class LoadedPromoCodeEntry : public Object {
public:
    PromoCodeEntry Config;
    /// None for an entry without a reward.
    Ptr<ILoadedDisplayableReward> Reward;

    std::string DisplayTitle() const;
    int RewardCount() const { return Config.quantity; }
    const std::string& PromoCode() const { return Config.promoCode; }
};

/// A group with the displays of its reward and of each code's reward.
class LoadedPromoCodeGroup : public Object {
public:
    Asset<PromoCodeGroupSO> Config;
    Ptr<ILoadedDisplayableReward> Reward;
    std::vector<Ptr<LoadedPromoCodeEntry>> PromoCodeEntries;

    int RewardCount() const { return Config->quantity; }
};

/// Holds the loaded groups and sends the promo-code commands.
class PromoCodeManager : public Object {
public:
    static constexpr const char* EVENT_PROMOS_LOADED = "EVENT_PROMOS_LOADED";
    static constexpr const char* kErrorCodeRedeemCode = "PC_20";
    static constexpr const char* kErrorCodeRedeemGroupCode = "PC_21";

    PromoCodeManager(Dict promoCodeData, Dict promoGroupsData);

    /// Loads every group, then raises EVENT_PROMOS_LOADED. Started once the manager is held, so that a
    /// manager replaced before the loads end is kept until they do.
    Task<> LoadGroups(std::vector<Asset<PromoCodeGroupSO>> groups);

    bool IsLoaded() const { return isLoaded; }
    Ptr<LoadedPromoCodeGroup> GetPromoCodeGroupForName(std::string_view name) const;
    /// Exact: the document holds the codes in upper case.
    bool HasCodeBeenCollected(std::string_view code) const;
    bool HasGroupBeenCollected(const PromoCodeGroupSO& group) const;

    /// Redeems one typed code. When it completes the group, the group's reward is collected before
    /// onComplete.
    void RedeemPromoCode(Asset<PromoCodeGroupSO> group, const std::string& code, Action onComplete,
                         Action onInvalidCode, Action onAlreadyRedeemed, Action onShouldShow);
    void collectPromoGroupReward(Asset<PromoCodeGroupSO> group, Action onComplete);

private:
    void GrantRedeemedItem(const Dict& item, Action onShouldShow) const;
    bool IsGroupComplete(const PromoCodeGroupSO& group) const;

    std::vector<Ptr<LoadedPromoCodeGroup>> loadedPromoCodeGroups;
    Dict promoCodeData;
    Dict promoGroupsData;
    bool isLoaded = false;
};

}  // namespace vm
