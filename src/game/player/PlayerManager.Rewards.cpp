/*
 * Carries out rewards, purchases and gear upgrades in two phases: the local document changes at
 * once, then a command goes to the server and its reply settles the rest. ApplyGrant and
 * PredictSpend do the early part, and ConfirmGrant the late one, either reporting what was already
 * given or merging the reply's loot. Merging replaces whole sections of the document, so spends
 * the server has not yet counted, kept in unconfirmedSpends, are taken off the reply first.
 * Analytics events that stem from one reply share a transaction id through their ResourceSource. A
 * spend has to be predicted before its command is sent, since it is tagged with the number of the
 * next command.
 */
#include "game/player/PlayerManager.h"

#include "game/economy/CostsConfigSO.h"
#include "game/economy/CurrencySO.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/EventManager.h"
#include "game/progression/Ladder.h"
#include "game/progression/Levelling.h"
#include "game/progression/TalentSO.h"
#include "game/progression/WeaponSO.h"

namespace vm {
namespace {

// The document sections that a loot reply replaces as a whole. A section missing from this list is
// ignored in the reply, even if the server sends it.
constexpr const char* kLootKeys[] = {"currencies", "talents", "weapons", "cosmetics", "timedCosmetics"};

void RaiseResourcesChanged() {
    EventManager::TriggerEvent("CurrenciesUpdated");
    EventManager::TriggerEvent("PlayerDataUpdated");
}

/// The analytics parameters that name a source, with more of them.
Dict SourceParameters(const ResourceSource& source, const Dict& more) {
    // The const holds for the handle and not for the contents, which SetAll still extends.
    const Dict parameters{{"trans_id", source.TransId},
                          {"source_type", source.Type},
                          {"source_subtype", source.SubType},
                          {"source_name", source.Name},
                          {"source_subname", source.SubName}};
    parameters.SetAll(more);
    return parameters;
}

/// A name that the content does not know has no resource, and is passed over.
void RecordNewAmount(const ResourceSource& source, const Asset<IAwardable>& resource, const Value& amount) {
    if (!resource) return;
    // The reply carries totals, not gains: 120 in the reply against 100 held gives a delta of 20.
    // This has to run before the reply is written to the document, or the difference would be
    // lost.
    const int delta = amount.AsInt() - resource->progressCurrent();
    if (delta != 0) PlayerManager::RaiseResourceUpdatedEvent(source, *resource, delta);
}

// Makes a new transaction id on each call, so a reply handler calls it once and passes the same
// source to its events.
ResourceSource ShopSource(const std::string& subType, const Dict& reply) {
    return {PlayerManager::NewTransactionId(), "item_purchased", subType, reply.At("slot").AsString(),
            reply.At("section").AsString()};
}

/// What a shop item cost, as analytics is told.
struct Price {
    // The defaults describe a free item; CollectFreeItem relies on them by passing an empty price.
    std::string Type = "free";
    std::string Name = "free";
    int Amount = 0;
};

void ReportPurchase(const ResourceSource& source, const std::string& itemType, const std::string& itemName,
                    int quantity, const Price& price) {
    AnalyticsManager::LogEvent("item_purchased", {{"trans_id", source.TransId},
                                                  {"item_type", itemType},
                                                  {"item_name", itemName},
                                                  {"item_amount", quantity},
                                                  {"item_cost_type", price.Type},
                                                  {"item_cost_name", price.Name},
                                                  {"item_cost_amount", price.Amount}});
}

}  // namespace

std::string PlayerManager::NewTransactionId() {
    return Value(static_cast<float>(Time::Now())).ToString();
}

// A negative delta reports a spend. The balance is not passed in but read from the resource at the
// time of the call, so it depends on what has been applied by then.
void PlayerManager::RaiseResourceUpdatedEvent(const ResourceSource& source, const IAwardable& resource,
                                              int delta) {
    AnalyticsManager::LogEvent("resource_updated",
                               SourceParameters(source, {{"resource_type", resource.analyticsType()},
                                                         {"resource_name", resource.name()},
                                                         {"resource_delta", delta},
                                                         {"resource_balance", resource.progressCurrent()}}));
}

// Currencies map a name straight to an amount, while talents and weapons map it to a record whose
// card count is compared. Cosmetics in the reply raise no resource event.
void PlayerManager::raiseEventsForResourceDeltas(const ResourceSource& source, const Dict& newData) const {
    for (const auto& [name, amount] : newData.GetDict("currencies")) {
        RecordNewAmount(source, GetCurrencyByName(name), amount);
    }
    for (const auto& [name, state] : newData.GetDict("talents")) {
        RecordNewAmount(source, GetTalentConfigById(name), state["cards"]);
    }
    for (const auto& [name, state] : newData.GetDict("weapons")) {
        RecordNewAmount(source, GetWeaponConfigById(name), state["cards"]);
    }
}

// The order matters: pending spends come off first, so that they are not reported as gains, then
// the deltas are taken against the old document, and the new sections are written last.
void PlayerManager::HandleLootRewardResponse(const ResourceSource& source, const Dict& newData) {
    const Dict reply = WithUnconfirmedSpends(newData);
    raiseEventsForResourceDeltas(source, reply);
    for (const char* key : kLootKeys) {
        // A section without a value in the reply leaves the local one as it is.
        if (reply[key].HasValue()) GetRawData().Set(key, reply[key]);
    }
}

// Stops a reply from giving back currency that was just spent locally. If the reply says 500 and a
// spend of 80 belongs to a command that has not started, the adjusted wallet holds 420.
Dict PlayerManager::WithUnconfirmedSpends(const Dict& reply) const {
    if (!reply["currencies"].IsDict()) return reply;
    // The wallet is cloned so that the caller's reply stays unchanged, and wrapped under
    // "currencies" because Wallet::Add is given a document and not a bare wallet.
    const Dict wallet{{"currencies", reply.GetDict("currencies").Clone()}};
    for (const UnconfirmedSpend& spend : unconfirmedSpends) {
        // A command that started before the one replying ran before it, so the reply holds its spend.
        const auto started = commandStarts.find(spend.Command);
        // The comparison is strict so that the replying command's own spend is not taken off
        // twice. With a reply from a command started at 10, a spend started at 12 is subtracted
        // and one started at 10 or earlier is not.
        if (started == commandStarts.end() || started->second > replyingCommandStart)
            Wallet::Add(wallet, spend.Currency, -spend.Amount);
    }
    const Dict adjusted = reply.Clone();
    adjusted.Set("currencies", wallet["currencies"]);
    return adjusted;
}

void PlayerManager::PredictSpend(const std::string& currency, int amount) {
    Wallet::Add(GetRawData(), currency, -amount);
    // The tag is the number of the command about to be issued: after 6 commands the spend belongs
    // to number 7. No other command may be sent between this call and the one that pays for the
    // spend.
    unconfirmedSpends.push_back({currency, amount, commandsIssued + 1});
}

// Covers the local half of a purchase and sends nothing; the next command issued has to be the one
// that makes this spend.
void PlayerManager::HandlePredictiveCurrencySpend(const ShopCost& cost) {
    PredictSpend(cost.currency->Name(), cost.amount);
    EventManager::TriggerEvent("CurrenciesUpdated");
}

// A simple reward is in the document when this returns, and listeners have been told. For others
// award returns false, no event is raised, and the contents are settled by the reply in
// ConfirmGrant.
PlayerManager::Grant PlayerManager::ApplyGrant(const Asset<IAwardable>& reward, int quantity) {
    const bool isSimple = reward->award(GetRawData(), quantity, {});
    if (isSimple) RaiseResourcesChanged();
    return {reward, quantity, isSimple};
}

void PlayerManager::ConfirmGrant(const Grant& grant, const ResourceSource& source, const Dict& reply) {
    // Merging is skipped because the reward was applied earlier; its quantity is the delta, so a
    // simple grant of 50 is reported as 50.
    if (grant.IsSimple) return RaiseResourceUpdatedEvent(source, *grant.Reward, grant.Quantity);
    HandleLootRewardResponse(source, reply);
    RaiseResourcesChanged();
}

void PlayerManager::RewardVictoryVideoWatch(const Asset<IAwardable>& reward, int quantity,
                                            Action onComplete) {
    if (!checkInitialized(onComplete)) return;
    // ApplyGrant is evaluated as an argument, so the reward is granted before the request goes
    // out. The nullopt marks this as the victory video in SendVideoWatch.
    SendVideoWatch("rewardVictoryVideoWatch", {}, ApplyGrant(reward, quantity), std::nullopt, onComplete);
}

void PlayerManager::RewardProgressiveVideoWatch(int rewardNdx, const Asset<IAwardable>& reward, int quantity,
                                                Action onComplete) {
    if (!checkInitialized(onComplete)) return;
    // Advances the counter before the reply, and GetEarnedVideoRewardNdx reads the same field, so
    // 2 becomes 3 for later callers. The request still carries the rewardNdx passed in, not the
    // advanced counter.
    ShopState().Set("lastVideoNdx", GetEarnedVideoRewardNdx() + 1);
    SendVideoWatch("rewardVideoWatch",
                   {{"rewardsId", ShopState()["lastVideoShopId"]}, {"rewardNdx", rewardNdx}},
                   ApplyGrant(reward, quantity), rewardNdx, onComplete);
}

void PlayerManager::SendVideoWatch(const std::string& functionName, const Dict& request, const Grant& grant,
                                   std::optional<int> rewardNdx, Action onComplete) {
    // The reply arrives after this function has returned, so the grant, index and callback are
    // captured by value.
    const auto onReply = [=, this](const Dict& reply) {
        ResourceSource source{NewTransactionId(), "video_reward_victory"};
        if (rewardNdx) {
            // The index turns the source into a progressive video reward, with the slot taken from
            // the reply. The transaction id is carried over and not made anew.
            source = {source.TransId, "video_reward", "", reply.At("slot").AsString(),
                      std::to_string(*rewardNdx)};
        }
        ConfirmGrant(grant, source, reply);
        GetRawData().Set("w", reply.GetInt("w"));
        AnalyticsManager::SetUserProperty("w", std::to_string(reply.GetInt("w")));
        AnalyticsManager::LogEvent(source.Type, {{"trans_id", source.TransId},
                                                 {"video_item_type", grant.Reward->displayType()},
                                                 {"video_item_name", grant.Reward->name()},
                                                 {"video_item_amount", grant.Quantity},
                                                 {"video_ndx", rewardNdx ? Value(*rewardNdx) : Value()}});
        // Called last, so the caller finds the reply already applied to the document.
        onComplete();
    };
    request.Set("version", videoRewardsVersion);
    SendBlocking(functionName, WithRemoteVars(request), {this, onReply});
}

void PlayerManager::SendShopPurchase(int sectionId, int slotId, ReplyCallback onReply) {
    const Dict request{{"version", shopVersion},
                       {"shopId", ShopState()["lastShopId"]},
                       {"section", sectionId},
                       {"slot", slotId}};
    SendBlocking("purchaseShopItem", WithRemoteVars(request), std::move(onReply));
}

void PlayerManager::CollectFreeItem(int sectionId, int slotId, const Asset<IAwardable>& reward, int quantity,
                                    Action onComplete) {
    if (!checkInitialized(onComplete)) return;
    // The init-capture runs ApplyGrant while the lambda is being built, not when the reply comes,
    // so the item is granted before the purchase is sent.
    const auto onReply = [=, this, grant = ApplyGrant(reward, quantity)](const Dict& reply) {
        const ResourceSource source = ShopSource("free_collect", reply);
        ConfirmGrant(grant, source, reply);
        // ConfirmGrant raises this event itself on the merging path but not for a simple grant, so
        // that case is covered here.
        if (grant.IsSimple) EventManager::TriggerEvent("PlayerDataUpdated");
        ReportPurchase(source, reward->displayType(), reward->name(), quantity, {});
        onComplete();
    };
    SendShopPurchase(sectionId, slotId, {this, onReply});
}

void PlayerManager::PurchaseShopItem(int sectionId, int slotId, const Asset<IAwardable>& reward, int quantity,
                                     const Asset<CurrencySO>& currency, int amount, Action onComplete) {
    if (!checkInitialized(onComplete)) return;
    // Comes before ApplyGrant so that the events of a simple reward show price and item together.
    PredictSpend(currency->Name(), amount);
    const Grant grant = ApplyGrant(reward, quantity);
    // ApplyGrant stays silent for a reward that is not simple, so the spend has to be announced on
    // its own.
    if (!grant.IsSimple) EventManager::TriggerEvent("CurrenciesUpdated");
    const auto onReply = [=, this](const Dict& reply) {
        const ResourceSource source = ShopSource("", reply);
        RaiseResourceUpdatedEvent(source, *currency, -amount);
        ConfirmGrant(grant, source, reply);
        if (grant.IsSimple) EventManager::TriggerEvent("PlayerDataUpdated");
        ReportPurchase(source, reward->analyticsType(), reward->name(), quantity,
                       {currency->analyticsType(), currency->Name(), amount});
        onComplete();
    };
    SendShopPurchase(sectionId, slotId, {this, onReply});
}

void PlayerManager::CollectStep(const Asset<RewardRowListSO>& rewardRowList, const RewardStep& stepConfig,
                                Action onComplete) {
    if (!checkInitialized(onComplete)) return;
    // Marked before the command is sent, so the document shows the step as collected while the
    // reply is pending.
    Ladder::MarkStepCollected(GetRawData(), *rewardRowList, stepConfig);
    const Grant grant = ApplyGrant(stepConfig.reward->awardable(), stepConfig.count);
    // Captures just the two identifiers the handler needs, in place of the list and the step
    // config.
    const auto onReply = [=, this, road = rewardRowList->Name(), step = stepConfig.id](const Dict& reply) {
        const ResourceSource source{NewTransactionId(), "reward_collect", "", road, step};
        ConfirmGrant(grant, source, reply);
        AnalyticsManager::LogEvent(
            "reward_collect", {{"trans_id", source.TransId}, {"reward_list", road}, {"reward_step", step}});
        onComplete();
    };
    SendBlocking("collectStepReward", {{"rewardList", rewardRowList->Name()}, {"step", stepConfig.id}},
                 {this, onReply});
}

void PlayerManager::UpgradeGear(const Asset<CostsConfigSO>& costConfig, const Asset<WeaponSO>& weaponConfig,
                                Action onComplete, XpCallback onXPGrant) {
    if (!checkInitialized(onComplete)) return;
    const std::optional<UpgradeStep> step = Levelling::Upgrade(*costConfig, *weaponConfig, GetRawData());
    // No step means that no upgrade took place: no event is raised, no command is sent and
    // onComplete is not called.
    if (!step) return;
    if (step->ChangedRarity) EventManager::TriggerEvent("WeaponUptiered");
    EventManager::TriggerEvent("WeaponLeveled");
    EventManager::TriggerEvent("CurrenciesUpdated");
    // The player's level is captured here, before GrantPlayerXp below can raise it. Taken any
    // later, it would already include the gain, and RecordXpEarned would miss the level-up.
    const auto onReply = [=, this, playerLevelBefore = GetPlayerLevel()](const Dict& reply) {
        ConfirmGearUpgrade(weaponConfig, *step, playerLevelBefore, reply);
        onComplete();
    };
    GrantPlayerXp(step->XpReward, onXPGrant);
    EventManager::TriggerEvent("PlayerStatsUpdated");
    SendBlocking("upgradeWeapon", {{"weapon", weaponConfig->Name()}}, {this, onReply});
}

void PlayerManager::ConfirmGearUpgrade(const Asset<WeaponSO>& weapon, const UpgradeStep& step,
                                       int playerLevelBefore, const Dict& reply) const {
    // The level reported is the one in the server's reply. The reply is not merged here, as
    // Levelling::Upgrade has already worked on the document.
    const std::string level = std::to_string(reply["weapons"][weapon->Name()]["level"].AsInt());
    const ResourceSource source{NewTransactionId(), "weapon_level", "", weapon->Name(), level};
    RecordUpgradeCosts(source, *weapon, step);
    // The user property describes the equipped weapon, so upgrading another one must leave it
    // alone.
    if (weapon->Name() == GetCurrentEquippedWeapon())
        AnalyticsManager::SetUserProperty("current_weapon_level", level);
    AnalyticsManager::LogEvent(
        "weapon_level", {{"trans_id", source.TransId}, {"weapon", weapon->Name()}, {"weapon_level", level}});
    RecordXpEarned(source, step.XpReward, playerLevelBefore);
}

// Costs are reported as negative deltas: 200 gold spent is sent as -200. The material is optional
// and skipped when the step has none.
void PlayerManager::RecordUpgradeCosts(const ResourceSource& source, const IAwardable& item,
                                       const UpgradeStep& step) const {
    RaiseResourceUpdatedEvent(source, *GetCostsConfig()->goldConfig, -step.Gold);
    if (step.Material) RaiseResourceUpdatedEvent(source, *step.Material, -step.MaterialCount);
    RaiseResourceUpdatedEvent(source, item, -step.Cards);
}

void PlayerManager::RecordXpEarned(const ResourceSource& source, int xp, int playerLevelBefore) const {
    // Compares against the level saved before the XP was granted, so a level-up is reported
    // together with the upgrade that caused it.
    if (GetPlayerLevel() != playerLevelBefore) {
        AnalyticsManager::SetUserProperty("level", std::to_string(GetPlayerLevel()));
        AnalyticsManager::LogEvent("player_level", "trans_id", source.TransId);
    }
    AnalyticsManager::LogEvent("xp_earned", SourceParameters(source, {{"xp_amount", xp}}));
}

void PlayerManager::GrantPlayerXp(int xpToAdd, const XpCallback& onXPGrant) {
    // Runs before the XP is written, so a callback that reads the player's level or XP still sees
    // the old values.
    onXPGrant(xpToAdd);
    const bool hasLevelled = Levelling::GrantXp(*GetPlayerConfig(), GetRawData(), xpToAdd);
    EventManager::TriggerEvent("XPChanged");
    if (hasLevelled) EventManager::TriggerEvent("LevelChanged");
}

}  // namespace vm
