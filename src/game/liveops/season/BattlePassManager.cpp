/*
 * Picks the previous, current and next season from the content by the ids in the player document,
 * then reads and changes the current season's record inside that document. Dict and List act as
 * handles, so a change made through a returned record lands in the document itself. Purchases and
 * collections change the record first, then send their command and run the caller's completion;
 * their reply handlers do the analytics and resource events and finish grants that need the
 * backend's answer. HasCurrentSeason is the check to make before using the record.
 */
#include "game/liveops/season/BattlePassManager.h"

#include <cmath>

#include "core/Text.h"
#include "engine/render/Sprite.h"
#include "game/economy/RewardSO.h"
#include "game/economy/ui/RewardUIController.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/liveops/season/QuestManager.h"
#include "game/menu/tutorial/TutorialStateManager.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

constexpr const char* kRecordsKey = "battlepass";

/// Numbers of any kind, and null, read as whole numbers.
int ReadInt(const Dict& record, std::string_view key) {
    const Value& value = record[key];
    // The record that GetCurrentSeasonData creates has no "levelSeen", "endEarned", "endCollected"
    // or "endSeen"; they count as 0 through this fallback.
    return value.IsNumber() ? value.AsInt() : 0;
}

bool ReadBool(const Dict& record, std::string_view key) {
    const Value& value = record[key];
    // Only a real boolean counts, so a number 1 reads as false.
    return value.IsBool() && value.AsBool();
}

bool ListHoldsLevel(const Value& list, int level) {
    // A missing list means that nothing was collected yet, and entries that aren't numbers are
    // passed over.
    if (!list.IsList()) return false;
    return std::ranges::any_of(
        list.AsList(), [level](const Value& entry) { return entry.IsNumber() && entry.AsInt() == level; });
}

int CountOf(const Value& list) {
    return list.IsList() ? list.AsList().Count() : 0;
}

/// A guild member's reward leaves the pass as it was, so it raises no pass event.
void RaiseDataEvents(bool isPassReward = true) {
    EventManager::TriggerEvent("PlayerDataUpdated");
    EventManager::TriggerEvent("CurrenciesUpdated");
    if (isPassReward) EventManager::TriggerEvent(BattlePassManager::EVENT_BATTLE_PASS_UPDATED);
}

std::string LaneName(bool isPremium) {
    return isPremium ? "premium" : "free";
}

}  // namespace

// A field that is missing or of the wrong type keeps its default: no id, or an end time of -1,
// which makes SelectSeasons use the end time from the content.
BattlePassManager::ServerValues::ServerValues(const Dict& playerData) {
    if (playerData["pSeason"].IsString()) previousSeasonId = playerData["pSeason"].AsString();
    if (playerData["cSeason"].IsString()) currentSeasonId = playerData["cSeason"].AsString();
    if (playerData["cSeasonEndTime"].IsNumber())
        currentSeasonEndEpochTime = playerData["cSeasonEndTime"].AsLong();
}

BattlePassManager::BattlePassManager(const VaultmarchConfigRootSO& configRoot, const ServerValues& values,
                                     Dict playerData)
    : playerData(std::move(playerData)) {
    // If the content has no season list, nothing is selected and HasCurrentSeason stays false.
    if (configRoot.seasonPasses) SelectSeasons(configRoot.seasonPasses->seasonList, values);
}

void BattlePassManager::SelectSeasons(const std::vector<Asset<BattlePassConfigSO>>& seasonList,
                                      const ServerValues& values) {
    // One walk in list order finds all three. With seasons A, B, C, D, previous A and current B, A
    // and B match by name, C becomes the next because the current one is already found, and D is
    // passed over because the next one is set. An absent id equals no name, and if both ids are
    // the same the season counts as the current one.
    for (const Asset<BattlePassConfigSO>& season : seasonList) {
        if (season->Name() == values.CurrentSeasonId()) {
            currentSeasonConfig = season;
            currentSeasonEndEpochTime = values.CurrentSeasonEndEpochTime() > 0
                                            ? values.CurrentSeasonEndEpochTime()
                                            : season->endEpochTime;
        } else if (season->Name() == values.PreviousSeasonId()) {
            previousSeasonConfig = season;
        } else if (currentSeasonConfig && !nextSeasonConfig) {
            nextSeasonConfig = season;
        }
    }
}

Task<> BattlePassManager::PreloadAssets() {
    // The second load starts only when the first has finished, and each writes to a member on
    // resuming, so the manager has to live until the task is done.
    if (!currentSeasonConfig) co_return;
    loadedCurrentSeasonHeroSprite = co_await currentSeasonConfig->heroSpriteRef.LoadOrDefaultAsync();
    loadedCurrentSeasonBackgroundSprite =
        co_await currentSeasonConfig->backgroundSpriteRef.LoadOrDefaultAsync();
}

const Asset<BattlePassConfigSO>& BattlePassManager::GetCurrentSeasonConfig() const {
    // Season(), GetCurrentSeasonId and GetCurrentSeasonData all pass through here, so using them
    // without a current season throws instead of following a null asset.
    if (!currentSeasonConfig) throw Error("The player document names no season that the content has");
    return currentSeasonConfig;
}

const BattlePassConfigSO& BattlePassManager::Season() const {
    return *GetCurrentSeasonConfig();
}

Dict BattlePassManager::GetCurrentSeasonData() const {
    const Dict records = playerData.EnsureDict(kRecordsKey);
    const std::string& id = GetCurrentSeasonId();
    // Anything but a dictionary is replaced by a fresh record, so even a const query can write to
    // the document. That stays local: no command is sent. The level starts at 1 because row 0
    // describes level 1.
    if (!records[id].IsDict()) {
        records.Set(id, Dict{{"tokens", 0},
                             {"level", 1},
                             {"collectedFreeRewards", List()},
                             {"collectedPremiumRewards", List()},
                             {"seen", false},
                             {"premium", false},
                             {"endRewards", 0}});
    }
    return records.GetDict(id);
}

int BattlePassManager::GetTokens() const {
    return ReadInt(GetCurrentSeasonData(), "tokens");
}

int BattlePassManager::GetLevel() const {
    return ReadInt(GetCurrentSeasonData(), "level");
}

int BattlePassManager::GetMaxLevel() const {
    return static_cast<int>(Season().rewardRows.size());
}

int BattlePassManager::GetTokensToNext() const {
    // The last row's own tokens are never asked for. With 50 rows, level 3 reads row 2, while
    // level 50 gives endRewardTokens. A level outside the rows makes at() throw.
    if (IsMaxLevel()) return Season().endRewardTokens;
    return Season().rewardRows.at(GetLevel() - 1).tokens;
}

bool BattlePassManager::HasPremium() const {
    return ReadBool(GetCurrentSeasonData(), "premium");
}

bool BattlePassManager::HasSeenPass() const {
    return ReadBool(GetCurrentSeasonData(), "seen");
}

int BattlePassManager::getEndRewardsEarned() const {
    return ReadInt(GetCurrentSeasonData(), "endEarned");
}

int BattlePassManager::getEndRewardsCollected() const {
    return ReadInt(GetCurrentSeasonData(), "endCollected");
}

int BattlePassManager::getEndRewardsSeen() const {
    return ReadInt(GetCurrentSeasonData(), "endSeen");
}

int BattlePassManager::GetNumRewardsToCollect() const {
    const Dict record = GetCurrentSeasonData();
    // What was earned less what was collected. At level 5 with premium, 2 end rewards earned and 1
    // collected, 4 free and 3 premium rewards collected: 2 + 5 * 2 - 1 - 4 - 3 = 4.
    return getEndRewardsEarned() + GetLevel() * (HasPremium() ? 2 : 1) - getEndRewardsCollected() -
           CountOf(record["collectedFreeRewards"]) - CountOf(record["collectedPremiumRewards"]);
}

bool BattlePassManager::IsCurrentSeasonRewardCollected(int level, bool isPremium) const {
    const Dict record = GetCurrentSeasonData();
    return ListHoldsLevel(record[isPremium ? "collectedPremiumRewards" : "collectedFreeRewards"], level);
}

const std::vector<BattlePassRewardRow>& BattlePassManager::GetRewardRowsForCurrentSeason() const {
    return Season().rewardRows;
}

const ShopCost& BattlePassManager::GetPurchaseNextLevelCost() const {
    return Season().levelCost;
}

const ShopCost& BattlePassManager::GetPurchasePremiumPassCost() const {
    return Season().premiumCost;
}

Asset<RewardSO> BattlePassManager::GetEndReward() const {
    return Season().endRewardItem.As<const RewardSO>();
}

const std::string& BattlePassManager::GetCurrentSeasonId() const {
    return Season().Name();
}

std::string BattlePassManager::GetCurrentSeasonTitle() const {
    return Season().displayTitle();
}

std::string BattlePassManager::GetCurrentSeasonSubtitle() const {
    return Season().displaySubtitle();
}

std::optional<std::string> BattlePassManager::GetPreviousSeasonTitle() const {
    if (!previousSeasonConfig) return std::nullopt;
    return previousSeasonConfig->displayTitle();
}

const LocalNotificationTexts* BattlePassManager::GetNextSeasonStartNotif() const {
    // The pointer leads into the next season's asset, so don't keep it longer than this manager.
    // It is null when no season follows in the list.
    return nextSeasonConfig ? &nextSeasonConfig->startNotif : nullptr;
}

double BattlePassManager::GetTimeRemaining() const {
    return static_cast<double>(currentSeasonEndEpochTime) - PlayerManager::inst->ServerTimeInSeconds();
}

bool BattlePassManager::IsSeasonOver() const {
    // Compares with the server's time, not the device's clock. At the exact end second the season
    // still runs, with 0 seconds remaining. Without a current season the end time is 0, so the
    // season counts as over.
    return PlayerManager::inst->ServerTimeInSeconds() > static_cast<double>(currentSeasonEndEpochTime);
}

// Changes.

Dict BattlePassManager::PassParameters() const {
    // Makes a new Dict on each call, so a caller may change its entries without affecting another
    // event.
    return {{"pass_name", GetCurrentSeasonId()},
            {"pass_tr", std::nearbyint(GetTimeRemaining())},
            {"pass_level", GetLevel()},
            {"premium", PremiumText()}};
}

std::string BattlePassManager::PremiumText() const {
    return HasPremium() ? "True" : "False";
}

void BattlePassManager::LogLevelUp(int level) const {
    const Dict parameters = PassParameters();
    // Replaces the current level with the one being reported, which can be lower when several
    // levels are logged together.
    parameters.Set("pass_level", level);
    AnalyticsManager::LogEvent("bp_level_up", parameters);
}

void BattlePassManager::Send(const std::string& command, bool isBlocking, Dict parameters,
                             const char* errorCode, Callback<void(Dict)> onReply) {
    // In test mode onReply is dropped along with the command, so whatever an operation leaves to
    // its reply doesn't happen: analytics, resource events and the contents of grants that aren't
    // simple.
    if (TestMode) return;
    parameters.Set("pass", GetCurrentSeasonId());
    PlayerManager::inst->CallUpdateCommand(command, isBlocking, parameters, errorCode, std::move(onReply));
}

void BattlePassManager::MarkProgressSeen() {
    const Dict record = GetCurrentSeasonData();
    // These values are fixed before sending. The level may rise before the reply comes, and the
    // reply must log and mark only what this call reported.
    const int level = GetLevel();
    const int levelSeen = ReadInt(record, "levelSeen");
    const int endEarned = getEndRewardsEarned();
    const int endSeen = getEndRewardsSeen();
    if ((levelSeen >= level && endSeen >= endEarned) || TestMode) return;
    const auto onReply = [=, this](const Dict&) {
        // Starts one past the last level seen: with levelSeen 3 and level 5 it logs levels 4 and
        // 5. The end rewards below are counted the same way.
        for (int seen = levelSeen + 1; seen <= level; ++seen) LogLevelUp(seen);
        for (int earned = endSeen + 1; earned <= endEarned; ++earned) {
            AnalyticsManager::LogEvent("bp_end_reward_earned",
                                       {{"pass_name", GetCurrentSeasonId()},
                                        {"pass_tr", std::nearbyint(GetTimeRemaining())},
                                        {"num_earned", earned},
                                        {"premium", PremiumText()}});
        }
        // The marks move only once the reply is there; until then a further call still finds the
        // same progress unreported.
        record.Set("levelSeen", level);
        record.Set("endSeen", endEarned);
    };
    Send("bpProgressSeen", false, {}, kErrorCode_PassSeen, {this, onReply});
}

void BattlePassManager::MarkPassSeen() {
    // Neither the record nor the command depends on the old value, so each call sends again;
    // HasSeenPass tells beforehand whether that is needed.
    GetCurrentSeasonData().Set("seen", true);
    const auto onReply = [this](const Dict&) {
        AnalyticsManager::LogEvent("bp_pass_seen", PassParameters());
    };
    Send("bpPassSeen", false, {}, kErrorCode_PassSeen, {this, onReply});
}

void BattlePassManager::MarkUpsellSeen() const {
    AnalyticsManager::LogEvent("bp_upsell_seen", PassParameters());
}

// After the season's end neither callback runs, so a caller can't count on hearing back.
void BattlePassManager::PurchasePremium(Action onComplete, CanNotAffordCallback onCanNotAfford) {
    if (IsSeasonOver()) return;  // As the backend refuses it.
    const ShopCost cost = GetPurchasePremiumPassCost();
    if (!PlayerManager::inst->CanAffordAmount(cost.currency, cost.amount))
        return onCanNotAfford(cost.currency, cost.amount);
    // A pass that is already owned completes without spending anything or sending a command.
    if (HasPremium()) return onComplete();
    PlayerManager::inst->HandlePredictiveCurrencySpend(cost);
    GetCurrentSeasonData().Set("premium", true);
    // Captures by value, since the reply comes after this call has returned and its locals are
    // gone.
    const auto onReply = [=, this](const Dict& reply) {
        const ResourceSource source = SourceOf("bp_pass_purchase", "");
        AnalyticsManager::LogEvent("bp_pass_purchase", {{"trans_id", source.TransId},
                                                        {"pass_name", GetCurrentSeasonId()},
                                                        {"pass_level", GetLevel()},
                                                        {"pass_tr", std::nearbyint(GetTimeRemaining())}});
        // The amount is negative because the currency was spent.
        PlayerManager::RaiseResourceUpdatedEvent(source, *cost.currency, -cost.amount);
        EventManager::TriggerEvent(EVENT_BATTLE_PASS_PURCHASE);
        // The reply may bring quests along with the pass; they go straight to the QuestManager.
        if (reply["quests"].IsDict())
            PlayerManager::inst->GetQuestManager()->UpdateQuestData(reply.GetDict("quests"));
    };
    Send("bpPurchasePass", true, {}, kErrorCode_PurchasePass, {this, onReply});
    // Listeners to this event already read the pass as premium. EVENT_BATTLE_PASS_PURCHASE, in
    // contrast, waits for the reply.
    EventManager::TriggerEvent(EVENT_BATTLE_PASS_UPDATED);
    onComplete();
}

void BattlePassManager::PurchaseNextLevel(Action onComplete, CanNotAffordCallback onCanNotAfford) {
    // As with the premium pass, a refusal here calls neither callback.
    if (IsMaxLevel() || IsSeasonOver()) return;
    const ShopCost cost = GetPurchaseNextLevelCost();
    if (!PlayerManager::inst->CanAffordAmount(cost.currency, cost.amount))
        return onCanNotAfford(cost.currency, cost.amount);
    PlayerManager::inst->HandlePredictiveCurrencySpend(cost);
    const int boughtLevel = GetLevel() + 1;
    // Moving "levelSeen" along keeps MarkProgressSeen from reporting the bought level again, as
    // the reply below logs its own level-up. From level 4 both become 5, and 5 against 5 leaves
    // nothing to report.
    GetCurrentSeasonData().SetAll({{"level", boughtLevel}, {"levelSeen", boughtLevel}});
    const auto onReply = [=, this](const Dict&) {
        const ResourceSource source = SourceOf("bp_level_purchase", Text::FormatNumber(boughtLevel, "n0"));
        const Dict parameters{{"trans_id", source.TransId}};
        // Adds the common parameters to the Dict that already holds the transaction id.
        parameters.SetAll(PassParameters());
        AnalyticsManager::LogEvent("bp_level_purchase", parameters);
        LogLevelUp(GetLevel());
        PlayerManager::RaiseResourceUpdatedEvent(source, *cost.currency, -cost.amount);
    };
    Send("bpPurchaseNextLevel", true, {}, kErrorCode_PurchaseLevel, {this, onReply});
    EventManager::TriggerEvent(EVENT_BATTLE_PASS_UPDATED);
    onComplete();
}

BattlePassManager::Grant BattlePassManager::GrantReward(const Asset<IDisplayableRewardLoadable>& item,
                                                        int quantity, bool isPassReward) const {
    const Asset<IAwardable> reward = item->awardable();
    // award works directly on the player document and returns true when the reward is complete
    // with that. Only then is it shown and are the data events raised here; otherwise ConfirmGrant
    // raises them after the reply.
    const bool isSimple = reward->award(playerData, quantity, {});
    if (isSimple) {
        // An item that can't be cast to IDisplayableReward is still granted, just not shown.
        if (const auto shown = item.As<const IDisplayableReward>())
            RewardUIListenerController::ShowReward(shown.Share(), quantity);
        RaiseDataEvents(isPassReward);
    }
    return {reward, quantity, isSimple, isPassReward};
}

// Each call draws a new transaction id. A reply handler therefore makes one source and uses it for
// both the analytics event and the resource event, so that the two can be matched.
ResourceSource BattlePassManager::SourceOf(const std::string& eventName, const std::string& name) const {
    return {PlayerManager::NewTransactionId(), eventName, GetCurrentSeasonId(), name};
}

void BattlePassManager::ConfirmGrant(const Grant& grant, const ResourceSource& source,
                                     const Dict& reply) const {
    // A simple reward is already in the document, so only its resource event is left to raise. Any
    // other gets its contents from the reply first, and the data events follow so that listeners
    // find the new state.
    if (grant.IsSimple)
        return PlayerManager::RaiseResourceUpdatedEvent(source, *grant.Reward, grant.Quantity);
    PlayerManager::inst->HandleLootRewardResponse(source, reply);
    RaiseDataEvents(grant.IsPassReward);
}

void BattlePassManager::CollectReward(int level, bool isPremium, Action onComplete) {
    if (TutorialStateManager::inst) TutorialStateManager::inst->NotifyBattlePassCollected(level, isPremium);
    // Looked up before the record is touched: at() throws for a level without a row, and the
    // record then stays as it was.
    const BattlePassRewardRow& row = GetRewardRowsForCurrentSeason().at(level - 1);
    // The level is entered before the grant, because GrantReward may raise events at once and
    // their listeners must already find this reward collected.
    GetCurrentSeasonData()
        .EnsureList(isPremium ? "collectedPremiumRewards" : "collectedFreeRewards")
        .Add(level);
    const Asset<IDisplayableRewardLoadable>& item = isPremium ? row.premiumRewardItem : row.freeRewardItem;
    const Grant grant = GrantReward(item, isPremium ? row.premiumRewardQuantity : row.freeRewardQuantity);
    const auto onReply = [=, this](const Dict& reply) {
        const std::string lane = LaneName(isPremium);
        // The source's name joins lane and level, as in "premium_7".
        const ResourceSource source = SourceOf("bp_collect_reward", lane + "_" + std::to_string(level));
        AnalyticsManager::LogEvent("bp_collect_reward", {{"trans_id", source.TransId},
                                                         {"lane", lane},
                                                         {"level", level},
                                                         {"pass_level", GetLevel()},
                                                         {"pass_name", GetCurrentSeasonId()},
                                                         {"pass_tr", std::nearbyint(GetTimeRemaining())},
                                                         {"premium", PremiumText()}});
        ConfirmGrant(grant, source, reply);
    };
    Send("bpCollectReward", true, {{"level", level}, {"premium", isPremium}}, kErrorCode_CollectReward,
         {this, onReply});
    onComplete();
}

void BattlePassManager::CollectEndReward(Action onComplete) {
    // Counted before the grant, for the same reason as in CollectReward. Each call takes one: with
    // 3 earned and 1 collected the count becomes 2, and one is left.
    GetCurrentSeasonData().Set("endCollected", getEndRewardsCollected() + 1);
    const Grant grant = GrantReward(Season().endRewardItem, 1);
    const auto onReply = [=, this](const Dict& reply) {
        const ResourceSource source = SourceOf("bp_collect_end_reward", "");
        AnalyticsManager::LogEvent("bp_collect_end_reward", {{"trans_id", source.TransId},
                                                             {"pass_name", GetCurrentSeasonId()},
                                                             {"pass_tr", std::nearbyint(GetTimeRemaining())},
                                                             {"premium", PremiumText()}});
        ConfirmGrant(grant, source, reply);
    };
    Send("bpCollectEndReward", true, {}, kErrorCode_CollectEndReward, {this, onReply});
    onComplete();
}

List BattlePassManager::GuildRewardsCollected() const {
    const Dict record = GetCurrentSeasonData();
    // The list has to be stored in the record before it is returned; otherwise what
    // CollectBattlePassGuildReward adds to it would never reach the document.
    if (!record["guildRewardsCollected"].IsList()) record.Set("guildRewardsCollected", List{});
    return record.GetList("guildRewardsCollected");
}

bool BattlePassManager::HasCollectedBPRewardFrom(const std::string& memberUid) const {
    return GuildRewardsCollected().Contains(memberUid);
}

bool BattlePassManager::HasCollectedMaxBPRewards() const {
    // A season whose maximum is 0 counts as full from the start.
    return GuildRewardsCollected().Count() >= Season().maxGuildRewards;
}

const Asset<IDisplayableRewardLoadable>& BattlePassManager::GetCurrentGuildRewardItem() const {
    return Season().guildRewardItem;
}

int BattlePassManager::GetCurrentGuildRewardQuantity() const {
    return Season().guildRewardQuantity;
}

void BattlePassManager::CollectBattlePassGuildReward(const std::string& messageID,
                                                     const std::string& sourcePlayerUID, Action onComplete) {
    const List collected = GuildRewardsCollected();
    // Checks the limit and the member together. With a maximum of 10, the tenth member passes at a
    // count of 9 and an eleventh is refused, as is a member already listed. The uid is then added
    // before the grant, so a repeated call finds it. The command bypasses Send, so it carries the
    // message id but no "pass".
    if (collected.Count() < Season().maxGuildRewards && !collected.Contains(sourcePlayerUID)) {
        collected.Add(sourcePlayerUID);
        const Grant grant = GrantReward(Season().guildRewardItem, Season().guildRewardQuantity, false);
        const auto onReply = [=, this](const Dict& reply) {
            const ResourceSource source = SourceOf("bp_collect_guild_reward", "");
            AnalyticsManager::LogEvent("bp_collect_guild_reward",
                                       {{"trans_id", source.TransId},
                                        {"pass_name", GetCurrentSeasonId()},
                                        {"pass_tr", std::nearbyint(GetTimeRemaining())},
                                        {"collected_count", GuildRewardsCollected().Count()},
                                        {"premium", PremiumText()}});
            ConfirmGrant(grant, source, reply);
        };
        // Unlike the pass's own commands, this one goes out in test mode too.
        PlayerManager::inst->CallUpdateCommand("bpCollectGuildReward", true, {{"messageID", messageID}},
                                               kErrorCode_CollectGuildReward, {this, onReply});
    }
    onComplete();
}

}  // namespace vm
