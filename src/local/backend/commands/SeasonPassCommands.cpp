// The season pass: buying the premium lane and levels, and collecting what the levels earned. A collect that
// was made before pays nothing and answers with the record as it stands, so a repeat never reloads the game.
#include "game/economy/RewardContracts.h"
#include "game/season/BattlePassConfigSO.h"
#include "local/backend/Quests.h"
#include "local/backend/Rewards.h"
#include "local/backend/SeasonPass.h"
#include "local/backend/Store.h"

namespace vm {
namespace {

/// The season that the request names, which must be the player's current one, and the player's record of it.
struct PassCall {
    const BattlePassConfigSO& Season;
    Dict Record;
};

PassCall RequestedPass(CommandCall& call) {
    SeasonPass::Refresh(call.Db, call.Player());
    const BattlePassConfigSO& season = SeasonPass::SeasonAt(call.Db.Now.UnixSeconds());
    Require(call.Request["pass"].AsString() == season.Name(), "That season is over");
    return {season, SeasonPass::CurrentRecord(call.Player())};
}

Dict WithRecord(Dict reply, const Dict& record) {
    reply.Set("battlepass", record.Clone());
    return reply;
}

int LastLevel(const BattlePassConfigSO& season) {
    return static_cast<int>(season.rewardRows.size());
}

Dict ProgressSeen(CommandCall& call) {
    const PassCall pass = RequestedPass(call);
    pass.Record.SetAll(
        {{"levelSeen", pass.Record.GetInt("level")}, {"endSeen", pass.Record.GetInt("endEarned")}});
    return WithRecord({}, pass.Record);
}

Dict PassSeen(CommandCall& call) {
    const PassCall pass = RequestedPass(call);
    pass.Record.Set("seen", true);
    return WithRecord({}, pass.Record);
}

Dict PurchasePass(CommandCall& call) {
    const PassCall pass = RequestedPass(call);
    if (pass.Record.GetBool("premium")) return WithRecord({}, pass.Record);
    Spend(call.Player(), pass.Season.premiumCost);
    pass.Record.Set("premium", true);
    // Premium season quests count from now on.
    return WithRecord({{"quests", Quests::RecordOf(call.Player())}}, pass.Record);
}

Dict PurchaseNextLevel(CommandCall& call) {
    const PassCall pass = RequestedPass(call);
    const int level = pass.Record.GetInt("level");
    Require(level < LastLevel(pass.Season), "The last level has been reached");
    Spend(call.Player(), pass.Season.levelCost);
    pass.Record.SetAll({{"level", level + 1}, {"levelSeen", level + 1}});
    return WithRecord({}, pass.Record);
}

Dict CollectReward(CommandCall& call) {
    const PassCall pass = RequestedPass(call);
    const int level = call.Request["level"].AsInt();
    const bool isPremium = call.Request["premium"].AsBool();
    Require(level >= 1 && level <= pass.Record.GetInt("level"), "That level has not been reached");
    Require(!isPremium || pass.Record.GetBool("premium"), "The premium lane is not owned");
    const BattlePassRewardRow& row = pass.Season.rewardRows.at(level - 1);
    const Asset<IDisplayableRewardLoadable>& item = isPremium ? row.premiumRewardItem : row.freeRewardItem;
    Require(static_cast<bool>(item), "That level has nothing in that lane");
    const List collected =
        pass.Record.EnsureList(isPremium ? "collectedPremiumRewards" : "collectedFreeRewards");
    if (collected.Contains(level)) return WithRecord({}, pass.Record);
    collected.Add(level);
    const int quantity = isPremium ? row.premiumRewardQuantity : row.freeRewardQuantity;
    return WithRecord(GrantReward(call.Db, call.Player(), *item->awardable(), quantity), pass.Record);
}

Dict CollectEndReward(CommandCall& call) {
    const PassCall pass = RequestedPass(call);
    const int collected = pass.Record.GetInt("endCollected");
    if (collected >= pass.Record.GetInt("endEarned")) return WithRecord({}, pass.Record);
    pass.Record.Set("endCollected", collected + 1);
    return WithRecord(GrantReward(call.Db, call.Player(), *pass.Season.endRewardItem->awardable(), 1),
                      pass.Record);
}

const CommandSet kCommands{{"bpProgressSeen", ProgressSeen},   {"bpPassSeen", PassSeen},
                           {"bpPurchasePass", PurchasePass},   {"bpPurchaseNextLevel", PurchaseNextLevel},
                           {"bpCollectReward", CollectReward}, {"bpCollectEndReward", CollectEndReward}};

}  // namespace
}  // namespace vm
