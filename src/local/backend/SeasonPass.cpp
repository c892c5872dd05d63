/*
 * Moves players from season to season and turns the tokens of their matches into pass levels and
 * end rewards. PayMatch runs Refresh first, which sets "cSeason" and sees to it that the record
 * and the token pool exist; then it draws from the pool, spends doublers and lets AddTokens work
 * out the levels. The nested Dicts are edited in place as parts of the player document, so nothing
 * is written back afterwards. CurrentRecord relies on an earlier Refresh, because it looks the
 * record up by "cSeason".
 */
#include "local/backend/SeasonPass.h"

#include "game/economy/CurrencySO.h"
#include "game/liveops/season/BattlePassConfigSO.h"
#include "game/liveops/season/TokenPoolManager.h"
#include "local/backend/Mail.h"
#include "local/backend/Rewards.h"
#include "local/backend/Store.h"

namespace vm::SeasonPass {
namespace {

/// The gold that the end of a season pays for each tier that the player reached.
constexpr int kRolloverGoldPerTier = 100;

/// Level 1 is where every record starts, so it is not news to report.
Dict NewRecord() {
    return {{"tokens", 0},
            {"level", 1},
            {"collectedFreeRewards", List()},
            {"collectedPremiumRewards", List()},
            {"seen", false},
            {"premium", false},
            {"endRewards", 0},
            {"levelSeen", 1}};
}

Dict TokenPool(Store& db, const Dict& player) {
    const TokenPoolConfigSO& config = *ContentRoot().tokenPool;
    if (!player["tokenPool"].IsDict())
        player.Set("tokenPool", Dict{{"pool", config.maxPoolSize}, {"nextAt", 0}});
    const Dict pool = player.GetDict("tokenPool");
    // The pool has no timer of its own; it is brought up to the player's clock whenever it is
    // looked at.
    CatchUpTokenPool(config, pool, db.NowOf(player).UnixSeconds());
    // A full pool starts its next increment when tokens are first taken from it.
    if (pool.GetInt("pool") >= config.maxPoolSize) pool.Set("nextAt", 0);
    return pool;
}

/// The summary of the season that ended, which the menu shows by itself: the player keeps tier and trophies.
void SendRolloverSummary(Store& db, const Dict& player) {
    // A missing tier counts as 1, so the mail carries at least 100 gold; tier 5 gets 500.
    const int tier = std::max(player.GetInt("tier"), 1);
    const int trophies = player.GetInt("trophies");
    Mail::Send(db, player,
               {.Type = "SeasonRollover",
                .AnalyticsName = "season_rollover_" + player.GetString("pSeason"),
                .AutoResolve = true,
                .Data = {{"prevTier", tier},
                         {"prevTrophies", trophies},
                         {"newTier", tier},
                         {"newTrophies", trophies}},
                .Loot = {{"item", Dict{{"type", "CurrencySO"}, {"name", CurrencySO::Type_Gold}}},
                         {"quantity", tier * kRolloverGoldPerTier}}});
}

/// The "pass" of a match's reward: where the record stands after the match.
Dict PassOf(const Dict& record) {
    // With 3 end rewards earned and 1 collected, "endRewards" is 2: those still to be collected.
    return {{"tokens", record.GetInt("tokens")},
            {"level", record.GetInt("level")},
            {"endRewards", record.GetInt("endEarned") - record.GetInt("endCollected")}};
}

int TakeFromPool(Store& db, const Dict& player, int wanted) {
    const TokenPoolConfigSO& config = *ContentRoot().tokenPool;
    const Dict pool = TokenPool(db, player);
    // A short pool gives what it has: 50 wanted with 30 left takes 30. When nothing is taken, the
    // return below comes before the increment's timer could start.
    const int taken = std::clamp(wanted, 0, pool.GetInt("pool"));
    if (taken == 0) return 0;
    // Only a timer at rest is started. One that is running keeps its time, or every match would
    // push the next increment further away.
    if (pool.GetDouble("nextAt") <= 0)
        pool.Set("nextAt", db.NowOf(player).UnixSeconds() + config.poolIncrementIntervalMinutes * 60.0);
    pool.Set("pool", pool.GetInt("pool") - taken);
    return taken;
}

}  // namespace

const BattlePassConfigSO& SeasonAt(double epochSeconds) {
    const std::vector<Asset<BattlePassConfigSO>>& seasons = ContentRoot().seasonPasses->seasonList;
    for (const Asset<BattlePassConfigSO>& season : seasons) {
        // The first match wins, so the list has to be in order of end time, and it must not be
        // empty for the fallback to its last season.
        if (season->endEpochTime > epochSeconds) return *season;
    }
    return *seasons.back();
}

bool HasEnded(const Store& db, const Dict& player) {
    const double now = db.NowOf(player).UnixSeconds();
    return now > SeasonAt(now).endEpochTime;
}

void Refresh(Store& db, const Dict& player) {
    const BattlePassConfigSO& season = SeasonAt(db.NowOf(player).UnixSeconds());
    if (player.GetString("cSeason") != season.Name()) {
        const bool isRollover = player["cSeason"].IsString();
        // The old season's name has to be saved before "cSeason" is overwritten, and the summary's
        // analytics name reads it from "pSeason". A player without a "cSeason" is new and gets no
        // summary.
        if (isRollover) player.Set("pSeason", player["cSeason"]);
        player.SetAll({{"cSeason", season.Name()}, {"cSeasonEndTime", season.endEpochTime}});
        if (isRollover) SendRolloverSummary(db, player);
    }
    const Dict records = player.EnsureDict("battlepass");
    if (!records[season.Name()].IsDict()) records.Set(season.Name(), NewRecord());
    // Content may have shortened the season since the record was written.
    const Dict record = records.GetDict(season.Name());
    const int lastLevel = static_cast<int>(season.rewardRows.size());
    if (record.GetInt("level") > lastLevel) record.Set("level", lastLevel);
    TokenPool(db, player);
}

Dict CurrentRecord(const Dict& player) {
    return player.GetDict("battlepass").GetDict(player.GetString("cSeason"));
}

void AddTokens(const BattlePassConfigSO& season, const Dict& record, int tokens) {
    const int lastLevel = static_cast<int>(season.rewardRows.size());
    int level = std::clamp(record.GetInt("level"), 1, lastLevel);
    int held = record.GetInt("tokens") + tokens;
    int endEarned = record.GetInt("endEarned");
    // Row level - 1 holds the price of leaving a level. With rows of 100 and 150 and a last level
    // of 3, a player at level 1 with 80 tokens who gains 200 pays 100, then 150, and stands at
    // level 3 with 30.
    while (level < lastLevel && held >= season.rewardRows[level - 1].tokens) {
        held -= season.rewardRows[level - 1].tokens;
        ++level;
    }
    // Without the test for a price above 0, a season that has no end reward would loop here
    // forever, subtracting nothing.
    while (level == lastLevel && season.endRewardTokens > 0 && held >= season.endRewardTokens) {
        held -= season.endRewardTokens;
        ++endEarned;
    }
    record.SetAll({{"level", level}, {"tokens", held}});
    if (endEarned > 0) record.Set("endEarned", endEarned);
}

Dict PayMatch(Store& db, const Dict& player, int tokens, int questTokens) {
    Refresh(db, player);
    const BattlePassConfigSO& season = SeasonAt(db.NowOf(player).UnixSeconds());
    const Dict record = CurrentRecord(player);
    if (HasEnded(db, player)) return PassOf(record);
    // For 50 tokens with 40 in the pool, 15 doublers and 10 quest tokens, 40 are awarded and 15
    // doubled, so the pass gains 65 and no doublers remain.
    const int awarded = TakeFromPool(db, player, tokens);
    const int doubled = std::min(awarded, Wallet::Amount(player, kDoublers));
    Wallet::Add(player, kDoublers, -doubled);
    AddTokens(season, record, awarded + doubled + questTokens);
    const Dict pass = PassOf(record);
    if (tokens <= 0) return pass;
    pass.Set("tokenProgress", Dict{{"tokens", awarded},
                                   {"tokenPool", player.GetDict("tokenPool").GetInt("pool")},
                                   {"double", doubled},
                                   {"doubleBalance", Wallet::Amount(player, kDoublers)}});
    return pass;
}

}  // namespace vm::SeasonPass
