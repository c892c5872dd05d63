// The season pass: buying the premium lane and levels, and collecting what the levels earned. A collect that
// was made before pays nothing and answers with the record as it stands, so a repeat never reloads the game.
#include "game/economy/CurrencySO.h"
#include "game/economy/RewardContracts.h"
#include "game/liveops/season/BattlePassConfigSO.h"
#include "game/liveops/season/TokenPoolManager.h"
#include "local/backend/GuildChat.h"
#include "local/backend/Guilds.h"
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
    const BattlePassConfigSO& season = SeasonPass::SeasonAt(call.Db.NowOf(call.Player()).UnixSeconds());
    Require(call.Request["pass"].AsString() == season.Name(), "That season is over");
    return {season, SeasonPass::CurrentRecord(call.Player())};
}

/// A season that has ended stays the current one until another begins, but sells nothing.
void RequireOnSale(CommandCall& call) {
    Require(!SeasonPass::HasEnded(call.Db, call.Player()), "That season is over");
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

/// The guild of a player who buys the premium lane may each collect a reward from the message that says so.
void ShareWithGuild(CommandCall& call, const BattlePassConfigSO& season) {
    const std::optional<Dict> guild = call.Db.Find(Guilds::kGuilds, Guilds::GuildIdOf(call.Player()));
    if (!guild || !guild->GetDict("members").Contains(call.Uid)) return;
    GuildChat::Post(call.Db, *guild, "guild_bp_reward",
                    {{"id", call.Uid}, {"name", call.Player()["nickname"]}, {"bpID", season.Name()}});
}

Dict PurchasePass(CommandCall& call) {
    const PassCall pass = RequestedPass(call);
    if (pass.Record.GetBool("premium")) return WithRecord({}, pass.Record);
    RequireOnSale(call);
    Spend(call.Player(), pass.Season.premiumCost);
    pass.Record.Set("premium", true);
    ShareWithGuild(call, pass.Season);
    // Premium season quests count from now on.
    return WithRecord({{"quests", Quests::RecordOf(call.Player())}}, pass.Record);
}

Dict PurchaseNextLevel(CommandCall& call) {
    const PassCall pass = RequestedPass(call);
    const int level = pass.Record.GetInt("level");
    Require(level < LastLevel(pass.Season), "The last level has been reached");
    RequireOnSale(call);
    Spend(call.Player(), pass.Season.levelCost);
    pass.Record.SetAll({{"level", level + 1}, {"levelSeen", level + 1}});
    return WithRecord({}, pass.Record);
}

Dict CollectReward(CommandCall& call) {
    const PassCall pass = RequestedPass(call);
    const int level = RequireWhole(call.Request["level"], 1, pass.Record.GetInt("level"),
                                   "That level has not been reached");
    const bool isPremium = call.Request["premium"].AsBool();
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

/// A reward from a guild member's pass message: once for each member, up to the season's maximum, for a
/// member of the guild who was in it when the message was written.
Dict CollectGuildReward(CommandCall& call) {
    SeasonPass::Refresh(call.Db, call.Player());
    const BattlePassConfigSO& season = SeasonPass::SeasonAt(call.Db.NowOf(call.Player()).UnixSeconds());
    const Dict record = SeasonPass::CurrentRecord(call.Player());
    const std::optional<Dict> guild = call.Db.Find(Guilds::kGuilds, Guilds::GuildIdOf(call.Player()));
    const Value me = guild ? guild->GetDict("members")[call.Uid] : Value();
    Require(me.IsDict(), "Not in a guild");
    const Value message = GuildChat::Find(call.Db, *guild, call.Request["messageID"].AsString());
    Require(message["t"] == Value("guild_bp_reward"), "No such reward");
    const std::string member = message["d"]["id"].AsString();
    Require(message["d"]["bpID"] == Value(season.Name()), "That season is over");
    Require(member != call.Uid, "That reward is the player's own");
    Require(me.AsDict().GetLong("joinedAt") <= message["ts"].AsLong(), "That reward came before the player");
    if (!record["guildRewardsCollected"].IsList()) record.Set("guildRewardsCollected", List{});
    const List collected = record.GetList("guildRewardsCollected");
    if (collected.Contains(member) || collected.Count() >= season.maxGuildRewards)
        return WithRecord({}, record);
    collected.Add(member);
    return WithRecord(
        GrantReward(call.Db, call.Player(), *season.guildRewardItem->awardable(), season.guildRewardQuantity),
        record);
}

const CommandSet kCommands{{"bpProgressSeen", ProgressSeen},
                           {"bpPassSeen", PassSeen},
                           {"bpPurchasePass", PurchasePass},
                           {"bpPurchaseNextLevel", PurchaseNextLevel},
                           {"bpCollectReward", CollectReward},
                           {"bpCollectEndReward", CollectEndReward},
                           {"bpCollectGuildReward", CollectGuildReward}};

// The development menu's actions on the pass of the season that is on, and on the tokens that feed it.

/// The season that is on for the player, and the player's record of it.
PassCall CurrentPass(CommandCall& call) {
    SeasonPass::Refresh(call.Db, call.Player());
    return {SeasonPass::SeasonAt(call.Db.NowOf(call.Player()).UnixSeconds()),
            SeasonPass::CurrentRecord(call.Player())};
}

void ResetPass(CommandCall& call) {
    const std::string season = CurrentPass(call).Season.Name();
    call.Player().GetDict("battlepass").Remove(season);
    SeasonPass::Refresh(call.Db, call.Player());
}

/// An ended season refuses these tokens, as it takes none from matches.
template <int kTokens>
void AddPassTokens(CommandCall& call) {
    const PassCall pass = CurrentPass(call);
    RequireOnSale(call);
    SeasonPass::AddTokens(pass.Season, pass.Record, kTokens);
}

void UnlockPremium(CommandCall& call) {
    CurrentPass(call).Record.Set("premium", true);
}

void RefillTokenPool(CommandCall& call) {
    SeasonPass::Refresh(call.Db, call.Player());
    call.Player()
        .GetDict("tokenPool")
        .SetAll({{"pool", ContentRoot().tokenPool->maxPoolSize}, {"nextAt", 0}});
}

void Add100Doublers(CommandCall& call) {
    Wallet::Add(call.Player(), SeasonPass::kDoublers, 100);
}

/// Just before the season that is on ends, so that its last minutes and the next season's start can be seen.
void TimeBeforeNextSeason(CommandCall& call) {
    constexpr double kSecondsBeforeEnd = 5 * 60;
    const BattlePassConfigSO& season = CurrentPass(call).Season;
    const DateTime end = DateTime::FromUnixSeconds(season.endEpochTime);
    Require(end > call.Db.NowOf(call.Player()), "No season follows this one");
    call.Db.SetNowOf(call.Player(), end.AddSeconds(-kSecondsBeforeEnd));
}

const DevelopmentActionSet kDevelopmentActions{{"battlepassreset", ResetPass},
                                               {"battlepassadd250", AddPassTokens<250>},
                                               {"battlepassadd2500", AddPassTokens<2500>},
                                               {"battlepassadd25000", AddPassTokens<25000>},
                                               {"battlepassunlock", UnlockPremium},
                                               {"tokensrefill", RefillTokenPool},
                                               {"tokensdoubler100", Add100Doublers},
                                               {"timeBeforeNextSeason", TimeBeforeNextSeason}};

}  // namespace
}  // namespace vm
