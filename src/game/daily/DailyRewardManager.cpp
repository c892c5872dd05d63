/*
 * Holds the player's daily login state and turns collecting, buying and marking as seen into an
 * immediate local change followed by a backend command. The constructor copies the state from
 * ServerValues, and the queries pass it with the current server time to DailyRewardRules. When a
 * day is collected or bought, it is marked first, GrantRow then gives the reward, and ConfirmRow
 * records it once the reply arrives. Collecting and buying also raise an event, so that listeners
 * can read the new state.
 */
#include "game/daily/DailyRewardManager.h"

#include "core/Codec.h"
#include "game/economy/ui/RewardUIController.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

constexpr double kSecondsPerHour = 60 * 60;
constexpr double kSecondsPerDay = 24 * kSecondsPerHour;

void RaiseResourcesChanged() {
    EventManager::TriggerEvent("PlayerDataUpdated");
    EventManager::TriggerEvent("CurrenciesUpdated");
}

/// Grants locally. True for a simple reward, which is shown at once; a chest starts its own sequence.
bool GrantRow(const DailyRewardItem& row, const Ptr<ILoadedDisplayableReward>& shown) {
    // The result of award separates simple rewards from chests. A chest leaves here without a
    // display or events; ConfirmRow handles it when the reply comes.
    const bool isSimple = row.rewardItem->award(PlayerManager::inst->GetRawData(), row.rewardQuantity, {});
    if (!isSimple) return false;
    if (shown) RewardUIListenerController::ShowReward(shown, row.rewardQuantity);
    RaiseResourcesChanged();
    return true;
}

/// Records a confirmed grant for the economy's audit trail.
void ConfirmRow(const DailyRewardItem& row, bool isSimple, const ResourceSource& source, const Dict& reply) {
    // isSimple must be what GrantRow returned for this same row. A simple reward is fully known
    // from the row, while a chest needs the contents of the reply.
    if (isSimple)
        return PlayerManager::RaiseResourceUpdatedEvent(source, *row.rewardItem, row.rewardQuantity);
    PlayerManager::inst->HandleLootRewardResponse(source, reply);
    EventManager::TriggerEvent("CurrenciesUpdated");
    EventManager::TriggerEvent("PlayerDataUpdated");
}

// The row is taken by value because the coroutine outlives its caller's local; a reference would
// dangle after the first wait.
Task<> ShowLoadedMega(DailyRewardItem row) {
    const Ptr<ILoadedDisplayableReward> loaded =
        co_await DisplayableRewardLoadableExtensions::LoadDisplayableRewardOrDefaultAsync(row.rewardItem);
    if (loaded) RewardUIListenerController::ShowReward(loaded, row.rewardQuantity);
}

}  // namespace

DailyRewardManager::ServerValues::ServerValues(const Dict& playerData) {
    const Value raw = playerData["dailyLoginReward"];
    ValidData = raw.IsDict();
    // Without a record the fields keep their defaults, and the manager's constructor stops before
    // it stores the config.
    if (!ValidData) return;
    const Dict record = raw.AsDict();
    RewardListId = record.GetString("id");
    StartEpochTime = record.GetLong("startedAt");
    for (const Value& ndx : record.GetList("collected")) CollectedNdxs.push_back(ndx.AsInt());
    IsMegaCollected = record.GetBool("megaCollected");
    // The default of -1 equals no day's index, so a player who has seen nothing can still get the
    // popup on the first day.
    LastItemSeen = record.GetInt("lastItemSeen", -1);
    if (ApplicationConstants::DevelopmentBuild) {
        GameUtils::LogDev("Daily Login Rewards Player: " + Json::Write(record, Json::Layout::Indented));
    }
}

DailyRewardManager::DailyRewardManager(Asset<DailyRewardGlobalSO> config, const ServerValues& serverValues) {
    if (!serverValues.ValidData) return;
    dailyRewardGlobalSo = std::move(config);
    if (!dailyRewardGlobalSo) return;
    // An unknown id leaves the list empty, and HasActiveList is then false although the config is
    // set.
    dailyRewardListSo = dailyRewardGlobalSo->FindList(serverValues.RewardListId);
    startTime = static_cast<double>(serverValues.StartEpochTime);
    collectedNdxs = serverValues.CollectedNdxs;
    isMegaCollected = serverValues.IsMegaCollected;
    lastItemSeen = serverValues.LastItemSeen;
}

double DailyRewardManager::Now() const {
    // The queries about days and time spans all read the clock here, so they agree on the server's
    // time.
    return PlayerManager::inst->ServerTime().UnixSeconds();
}

std::vector<DailyRewardItem> DailyRewardManager::GetCurrentRewardRows() const {
    return HasActiveList() ? dailyRewardListSo->rewardRows : std::vector<DailyRewardItem>();
}

int DailyRewardManager::TotalRewardsToCollect() const {
    return HasActiveList() ? static_cast<int>(dailyRewardListSo->rewardRows.size()) : 0;
}

bool DailyRewardManager::IsFirstList() const {
    // Compared by name and not by asset, so a later list that shares the first one's name also
    // counts as the first.
    return HasActiveList() && !dailyRewardGlobalSo->dailyRewardLists.empty() &&
           dailyRewardGlobalSo->dailyRewardLists.front() &&
           dailyRewardGlobalSo->dailyRewardLists.front()->Name() == dailyRewardListSo->Name();
}

bool DailyRewardManager::IsItemCollected(int ndx) const {
    return std::ranges::find(collectedNdxs, ndx) != collectedNdxs.end();
}

bool DailyRewardManager::IsItemAvailable(int ndx) const {
    // Looks at the time window alone. A collected day stays available until it closes, so callers
    // ask IsItemCollected as well.
    return HasActiveList() && DailyRewardRules::IsDayAvailable(*dailyRewardGlobalSo, startTime, Now(), ndx);
}

bool DailyRewardManager::IsItemMissed(int ndx) const {
    return HasActiveList() &&
           DailyRewardRules::IsDayMissed(*dailyRewardGlobalSo, startTime, Now(), ndx, IsItemCollected(ndx));
}

bool DailyRewardManager::HasRewardsToCollect() const {
    if (!HasActiveList()) return false;
    const int count = TotalRewardsToCollect();
    for (int ndx = 0; ndx < count; ++ndx) {
        if (IsItemAvailable(ndx) && !IsItemCollected(ndx)) return true;
    }
    // With no open day left, the mega reward may still be waiting. This goes by count, 7 entries
    // for 7 rows, so it relies on collectedNdxs holding no day twice.
    return std::ssize(collectedNdxs) == count && !isMegaCollected;
}

bool DailyRewardManager::ShouldAutoShowPopup() const {
    const int today = GetTodayIndex();
    // The order matters: an index of 0 or more implies an active list, and the size check must
    // precede the access to the row.
    return today >= 0 && today != lastItemSeen && today < TotalRewardsToCollect() &&
           dailyRewardListSo->rewardRows[today].autoShow;
}

int DailyRewardManager::GetTodayIndex() const {
    if (!HasActiveList()) return -1;
    return DailyRewardRules::TodayIndex(startTime, Now(), TotalRewardsToCollect());
}

double DailyRewardManager::GetNextItemTime() const {
    if (!HasActiveList()) return 0;
    const double elapsed = Elapsed();
    // At 50 hours with an interval of 24, two whole days have passed and today is 2 hours old,
    // which leaves 22 hours.
    const double intoToday = elapsed - DailyRewardRules::WholeDaysSince(startTime, Now()) * kSecondsPerDay;
    return dailyRewardGlobalSo->rewardIntervalHours * kSecondsPerHour - intoToday;
}

double DailyRewardManager::GetLastItemTime() const {
    if (!HasActiveList()) return 0;
    return DailyRewardRules::DayOpens(*dailyRewardGlobalSo, startTime, TotalRewardsToCollect() - 1) - Now();
}

double DailyRewardManager::GetListEndTime() const {
    if (!HasActiveList()) return 0;
    const DailyRewardGlobalSO& settings = *dailyRewardGlobalSo;
    // Seven days of 24 hours and a cooldown of 48 end the list 216 hours after its start.
    const float hours =
        settings.rewardIntervalHours * static_cast<float>(TotalRewardsToCollect()) + settings.cooldownHours;
    return startTime + hours * kSecondsPerHour - Now();
}

bool DailyRewardManager::IsInCooldownPeriod() const {
    const DailyRewardGlobalSO& settings = *dailyRewardGlobalSo;
    // True once no more than the cooldown and one interval remain. With 7 days, 24 and 48 hours
    // that is 72 hours before the end, or 144 after the start, just when the last day opens. Needs
    // a config, which it reads unchecked.
    const float hours = settings.cooldownHours + settings.rewardIntervalHours;
    return GetListEndTime() - hours * kSecondsPerHour <= 0;
}

void DailyRewardManager::CollectReward(Ptr<ILoadedDisplayableReward> loadedReward, int ndx) {
    // Marked before the backend answers, so that a second tap and the listeners of the event
    // already find the day collected.
    collectedNdxs.push_back(ndx);
    GrantAndSend(loadedReward, ndx, "dailyLoginCollect", kErrorCode_CollectReward, "dlr_collect_reward");
    EventManager::TriggerEvent(EVENT_DAILY_REWARD_UPDATED);
}

void DailyRewardManager::PurchaseMissedReward(Ptr<ILoadedDisplayableReward> loadedReward, int ndx,
                                              Action onComplete, CanNotAffordCallback onCanNotAfford) {
    const ShopCost cost = GetBuyThroughCost();
    // Checked before anything changes, so a refusal leaves both the currency and the day as they
    // were.
    if (!PlayerManager::inst->CanAffordAmount(cost.currency, cost.amount)) {
        return onCanNotAfford(cost.currency, cost.amount);
    }
    // Spends locally ahead of the reply; the reply handler in GrantAndSend records the matching
    // entry.
    PlayerManager::inst->HandlePredictiveCurrencySpend(cost);
    collectedNdxs.push_back(ndx);
    GrantAndSend(loadedReward, ndx, "dailyLoginBuyThrough", kErrorCode_BuyReward, "dlr_buy_through");
    EventManager::TriggerEvent(EVENT_DAILY_REWARD_UPDATED);
    onComplete();
}

void DailyRewardManager::GrantAndSend(const Ptr<ILoadedDisplayableReward>& loadedReward, int ndx,
                                      const char* command, const char* errorCode, const char* sourceType) {
    // Without a list the total is 0, so this also returns before the list is read.
    if (ndx >= TotalRewardsToCollect()) return;
    const DailyRewardItem row = dailyRewardListSo->rewardRows[ndx];
    const bool isSimple = GrantRow(row, loadedReward);
    const ShopCost cost = GetBuyThroughCost();
    const bool isPurchase = std::string_view(sourceType) == "dlr_buy_through";
    // Captures copies and nothing of the manager, so the reply can still be recorded after a fetch
    // has replaced it. sourceType is copied only as a pointer and must therefore be a string
    // literal or live as long.
    const auto onReply = [=, list = dailyRewardListSo->Name()](const Dict& reply) {
        // Records count days from 1 while the command sends the index: index 2 is recorded as day
        // 3.
        const std::string day = Text::FormatNumber(ndx + 1, "n0");
        const ResourceSource source{PlayerManager::NewTransactionId(), sourceType, list, day, ""};
        if (isPurchase) {
            // The spend is recorded as a negative amount under the same transaction id as the
            // reward, which ties the two together.
            PlayerManager::RaiseResourceUpdatedEvent(
                {source.TransId, sourceType, list, day, row.rewardItem->Name()}, *cost.currency,
                -cost.amount);
        }
        ConfirmRow(row, isSimple, source, reply);
    };
    PlayerManager::inst->CallUpdateCommand(command, true, {{"item", ndx}}, errorCode, Unowned(onReply));
}

void DailyRewardManager::CollectMegaReward() {
    isMegaCollected = true;
    const DailyRewardItem row = dailyRewardListSo->megaRewardRow;
    // No loaded reward is at hand here, so GrantRow shows nothing, and ShowLoadedMega loads and
    // shows a simple one afterwards.
    const bool isSimple = GrantRow(row, nullptr);
    if (isSimple) ShowLoadedMega(row).FireAndForget();
    const auto onReply = [=, list = dailyRewardListSo->Name()](const Dict& reply) {
        ConfirmRow(row, isSimple, {PlayerManager::NewTransactionId(), "dlr_collect_mega", list, "", ""},
                   reply);
    };
    PlayerManager::inst->CallUpdateCommand("dailyLoginCollectMegaReward", true, {},
                                           kErrorCode_CollectMegaReward, Unowned(onReply));
    EventManager::TriggerEvent(EVENT_DAILY_REWARD_UPDATED);
}

void DailyRewardManager::MarkSeen() {
    const int today = GetTodayIndex();
    // Opening the popup again on the same day sends no second command, because lastItemSeen is set
    // without waiting for the reply.
    if (today < 0 || today == lastItemSeen) return;
    lastItemSeen = today;
    PlayerManager::inst->CallUpdateCommand("dailyLoginMarkItemSeen", true, {{"item", today}},
                                           kErrorCode_MarkSeen, Unowned([](const Dict&) {}));
}

}  // namespace vm
