/*
 * Loads the promo-code groups with their reward displays, and turns the backend's replies into
 * grants, records and popups. LoadGroups fills the list that GetPromoCodeGroupForName searches.
 * RedeemPromoCode sends a code, grants the item in the reply and stores the new record of codes;
 * if that completes the group, collectPromoGroupReward sends a second command before the caller
 * hears of success. The two records are replaced whole from replies, never edited here.
 */
#include "game/promo/PromoCodeManager.h"

#include "core/Text.h"
#include "game/economy/ui/RewardUIController.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

using DisplayableRewardLoadableExtensions::LoadDisplayableRewardOrDefaultAsync;

// The entry is taken by value because the coroutine still needs it after the wait, when a
// reference into the caller's list might no longer hold. It is moved into Config last, after its
// reward has been read.
Task<Ptr<LoadedPromoCodeEntry>> LoadEntry(PromoCodeEntry entry) {
    const auto loaded = New<LoadedPromoCodeEntry>();
    loaded->Reward = co_await LoadDisplayableRewardOrDefaultAsync(entry.reward);
    loaded->Config = std::move(entry);
    co_return loaded;
}

Task<Ptr<LoadedPromoCodeGroup>> LoadGroup(Asset<PromoCodeGroupSO> group) {
    const auto loaded = New<LoadedPromoCodeGroup>();
    loaded->Config = group;
    loaded->Reward = co_await LoadDisplayableRewardOrDefaultAsync(group->reward);
    std::vector<Task<Ptr<LoadedPromoCodeEntry>>> entries;
    for (const PromoCodeEntry& entry : group->promoCodes) entries.push_back(LoadEntry(entry));
    // The promo screen pairs these entries with its widgets by index, so they have to stay in the
    // order of promoCodes.
    loaded->PromoCodeEntries = co_await WhenAll(std::move(entries));
    co_return loaded;
}

std::string Upper(std::string_view text) {
    std::string upper(text);
    // The unsigned char parameter matters: std::toupper is undefined for negative values, which a
    // plain char can hold for non-ASCII bytes.
    std::ranges::transform(upper, upper.begin(), [](unsigned char c) { return std::toupper(c); });
    return upper;
}

void RaiseDataEvents() {
    EventManager::TriggerEvent("CurrenciesUpdated");
    EventManager::TriggerEvent("PlayerDataUpdated");
}

}  // namespace

VM_DESCRIBE_RECORD(PromoCodeEntry) {
    VM_FIELDS(promoTitle, promoCode, reward, quantity);
}

VM_DESCRIBE(PromoCodeGroupSO, PCGSerializedAsset) {
    VM_FIELDS(title, subtitle, reward, quantity, promoCodes);
}

std::string LoadedPromoCodeEntry::DisplayTitle() const {
    return LocalizationUtilities::TryGetTranslation(Config.promoTitle);
}

PromoCodeManager::PromoCodeManager(Dict promoCodeData, Dict promoGroupsData)
    : promoCodeData(std::move(promoCodeData)), promoGroupsData(std::move(promoGroupsData)) {}

Task<> PromoCodeManager::LoadGroups(std::vector<Asset<PromoCodeGroupSO>> groups) {
    std::vector<Task<Ptr<LoadedPromoCodeGroup>>> loads;
    for (const Asset<PromoCodeGroupSO>& group : groups) loads.push_back(LoadGroup(group));
    try {
        // Assigned in one step after all loads. If one throws, the list stays as it was, isLoaded
        // is not set and no event is raised.
        loadedPromoCodeGroups = co_await WhenAll(std::move(loads));
    } catch (const std::exception& failure) {
        Log::Error("{}", failure.what());
        co_return;
    }
    // Set before the event, so a listener that asks IsLoaded gets true.
    isLoaded = true;
    EventManager::TriggerEvent(EVENT_PROMOS_LOADED);
}

Ptr<LoadedPromoCodeGroup> PromoCodeManager::GetPromoCodeGroupForName(std::string_view name) const {
    for (const Ptr<LoadedPromoCodeGroup>& group : loadedPromoCodeGroups) {
        if (group->Config->Name() == name) return group;
    }
    // Reached for an unknown name and also before the groups have loaded, so callers must check
    // for null.
    return {};
}

bool PromoCodeManager::HasCodeBeenCollected(std::string_view code) const {
    return promoCodeData.Contains(code);
}

bool PromoCodeManager::HasGroupBeenCollected(const PromoCodeGroupSO& group) const {
    return promoGroupsData.Contains(group.Name());
}

bool PromoCodeManager::IsGroupComplete(const PromoCodeGroupSO& group) const {
    // Codes are upper-cased to match the record's keys: a configured "Gift7" is looked up as
    // "GIFT7". A group with no codes counts as complete.
    return std::ranges::all_of(group.promoCodes, [this](const PromoCodeEntry& entry) {
        return HasCodeBeenCollected(Upper(entry.promoCode));
    });
}

void PromoCodeManager::RedeemPromoCode(Asset<PromoCodeGroupSO> group, const std::string& code,
                                       Action onComplete, Action onInvalidCode, Action onAlreadyRedeemed,
                                       Action onShouldShow) {
    // Typed case is dropped here, so "gift7" and "GIFT7" send the same command.
    const std::string upper = Upper(code);
    const auto onReply = [=, this](const Dict& reply) {
        if (reply["failure"].HasValue()) {
            // Only "duplicate" means already redeemed; every other failure value is reported as an
            // invalid code. Neither changes any record.
            return reply["failure"] == Value("duplicate") ? onAlreadyRedeemed() : onInvalidCode();
        }
        // If the item can't be found or awarded, the steps below still run and the code is still
        // recorded.
        GrantRedeemedItem(reply.GetDict("item"), onShouldShow);
        // One transaction id ties the analytics event to the loot response.
        const ResourceSource source{PlayerManager::NewTransactionId(), "redeem_promo_code", upper, "", ""};
        AnalyticsManager::LogEvent("redeem_promo_code", {{"trans_id", source.TransId}, {"code", upper}});
        // Must come before IsGroupComplete. With a group of "AAA" and "BBB" and "AAA" already
        // held, redeeming "BBB" completes the group only if the new record is in place.
        promoCodeData = reply.GetDict("promoCodes");
        PlayerManager::inst->HandleLootRewardResponse(source, reply);
        RaiseDataEvents();
        // onComplete is handed on, not called here, so it runs once, after the reply about the
        // group. Without a group the code simply completes.
        if (group && IsGroupComplete(*group)) return collectPromoGroupReward(group, onComplete);
        onComplete();
    };
    PlayerManager::inst->CallUpdateCommand("redeemPromoCode", true, {{"code", upper}}, kErrorCodeRedeemCode,
                                           {this, onReply});
}

void PromoCodeManager::GrantRedeemedItem(const Dict& item, Action onShouldShow) const {
    const std::string name = item.GetString("name");
    const Asset<IDisplayableRewardLoadable> reward =
        PlayerManager::inst->GetDisplayableRewardLoadable(item.GetString("type"), name);
    if (!reward) return;
    const int quantity = item.GetInt("quantity");
    if (!reward->awardable()->award(PlayerManager::inst->GetRawData(), quantity, std::move(onShouldShow)))
        return;
    // The award is already made; this load serves the popup alone, so a failure is logged and
    // costs only the display. The callback holds copies of name and quantity and uses nothing of
    // the manager.
    LoadDisplayableRewardOrDefaultAsync(reward).Then(
        Unowned([name, quantity](const Task<Ptr<ILoadedDisplayableReward>>& load) {
            if (!load.IsSucceeded()) return Log::Error("PromoCodeManager {} failed to load assets.", name);
            if (load.Result()) RewardUIListenerController::ShowReward(load.Result(), quantity);
        }));
}

void PromoCodeManager::collectPromoGroupReward(Asset<PromoCodeGroupSO> group, Action onComplete) {
    const auto onReply = [=, this](const Dict& reply) {
        if (!reply["failure"].HasValue()) {
            // Reward and quantity come from the group's own configuration, unlike a single code's
            // item, which the reply names.
            const int quantity = group->quantity;
            const auto shown = group->reward.As<const IDisplayableReward>();
            if (shown &&
                group->reward->awardable()->award(PlayerManager::inst->GetRawData(), quantity, [] {}))
                RewardUIListenerController::ShowReward(shown.Share(), quantity);
            const ResourceSource source{PlayerManager::NewTransactionId(), "redeem_promo_code", group->Name(),
                                        "", ""};
            AnalyticsManager::LogEvent("collect_promo_group",
                                       {{"trans_id", source.TransId}, {"group", group->Name()}});
            promoGroupsData = reply.GetDict("promoGroups");
            PlayerManager::inst->HandleLootRewardResponse(source, reply);
            RaiseDataEvents();
        }
        // Outside the check on purpose: a refused group reward doesn't undo the code that was just
        // redeemed, so the caller still hears of success.
        onComplete();
    };
    PlayerManager::inst->CallUpdateCommand("collectPromoGroupReward", true, {{"name", group->Name()}},
                                           kErrorCodeRedeemGroupCode, {this, onReply});
}

}  // namespace vm
