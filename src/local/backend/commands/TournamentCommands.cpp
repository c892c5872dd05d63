// The weekly tournament: seeing it, its standings, and collecting the reward of the last one. A repeated
// collect pays nothing and answers with the resources as they stand.
#include "game/economy/RewardSO.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/progression/WeaponSO.h"
#include "game/tournament/TournamentConfigSO.h"
#include "game/tournament/TournamentRules.h"
#include "local/backend/Commands.h"
#include "local/backend/Rewards.h"
#include "local/backend/Tournaments.h"

namespace vm {
namespace {

// Creates the record when it is missing, so the commands below can read from it for a player who
// has none yet.
Dict Record(CommandCall& call) {
    return call.Player().EnsureDict("weeklyTournament");
}

Dict MarkTournamentSeen(CommandCall& call) {
    const Dict active = Record(call).GetDict("activeTournament");
    Require(call.Request["id"].AsString() == active.GetString("id"), "That is not the running tournament");
    // Keeps the time of the first sighting; a repeated request changes nothing.
    if (!active.Contains("seenAt")) active.Set("seenAt", call.Db.NowOf(call.Player()));
    return {};
}

// Turns a rank into a band by the tier's promotion and demotion limits, then finds the reward that
// the instance's own tierConfig names for that band. The result is empty when no name is given,
// which the caller must check.
Asset<RewardSO> BandReward(const Dict& instance, int rank) {
    const Asset<TournamentTierSO> tier =
        ContentRoot().weeklyTournaments->GetTierSOByTier(instance.GetInt("tier"));
    Require(static_cast<bool>(tier), "That tournament has no tier");
    // The band is cast to an index into this list, so its order must match that of TournamentBand.
    // A new band needs its key at the same position.
    static constexpr const char* kKeys[] = {"firstReward",   "secondReward",   "thirdReward",
                                            "promoteReward", "maintainReward", "demoteReward"};
    const TournamentBand band = TournamentRules::BandForRank(rank, tier->promoteRank, tier->demotionRank);
    const Value& reward = instance["tierConfig"][kKeys[static_cast<int>(band)]]["name"];
    return reward.IsString() ? FindByName(ContentRoot().rewards, reward.AsString()) : Asset<RewardSO>{};
}

Dict CollectTournamentReward(CommandCall& call) {
    const Dict last = Record(call).GetDict("lastTournament");
    const std::string id = call.Request["id"].AsString();
    // An empty id is refused outright, as it could otherwise equal the id of a record that has no
    // last tournament.
    Require(!id.empty() && id == last.GetString("id"), "That is not the last tournament");
    const DateTime now = call.Db.NowOf(call.Player());
    const Dict instance = Tournaments::Instance(call.Db, id, now);
    // The end is in Unix seconds and counts as over: with an end of 1000, collecting is refused at
    // 999 and allowed at 1000.
    Require(now.UnixSeconds() >= static_cast<double>(instance.GetLong("end")), "That tournament is not over");
    // Comes before the reward is looked up, so a repeat is answered without needing one. Nothing
    // is granted to this Loot.
    if (last.Contains("collectedAt")) return Loot(call.Player(), call.Db.Chance, now).Reply();
    const Asset<RewardSO> reward = BandReward(instance, Tournaments::RankOf(instance, call.Uid));
    // Checked before collectedAt is set, so a rank without a reward is not marked as collected.
    Require(static_cast<bool>(reward), "That rank earns no reward");
    // This mark is what the check above reads; without it, each repeat would pay again.
    last.Set("collectedAt", now);
    return GrantReward(call.Db, call.Player(), *reward, 1, instance.GetInt("tier"));
}

/// The public card of a member, in the short keys of a presence document.
Dict Summary(CommandCall& call, const std::string& id, const Dict& instance, const std::string& uid) {
    // Bots are answered from the tournament instance, before the player lookup below.
    if (Tournaments::IsBot(uid)) return Tournaments::BotSummary(id, instance, uid);
    const Dict player = call.Db.Player(uid);
    const std::string weapon = player.GetString("currentWeapon");
    // Gaps get plain defaults: empty text for a missing guild, and level 1 for a player or weapon
    // that has no level stored.
    return {{"n", player.GetString("nickname")},
            {"g", player["guild"]["id"].IsString() ? player["guild"]["id"].AsString() : std::string{}},
            {"gn", player["guild"]["name"].IsString() ? player["guild"]["name"].AsString() : std::string{}},
            {"l", player.GetInt("level", 1)},
            {"w", weapon},
            {"wl",
             player["weapons"][weapon]["level"].IsNumber() ? player["weapons"][weapon]["level"].AsInt() : 1},
            {"t", player.GetInt("trophies")},
            {"s", false}};
}

Dict GetTournamentLeaderboard(CommandCall& call) {
    const std::string id = call.Request["id"].AsString();
    const Dict record = Record(call);
    // Only the player's running or last tournament may be read, so an id from elsewhere is refused
    // before its instance is fetched.
    Require(
        id == record["activeTournament"]["id"].ToString() || id == record["lastTournament"]["id"].ToString(),
        "The player is not in that tournament");
    const Dict instance = Tournaments::Instance(call.Db, id, call.Db.NowOf(call.Player()));
    List leaderboard;
    // Entries follow the order of the participants and carry no rank; no sorting is done here.
    for (const auto& [uid, participant] : instance.GetDict("participants")) {
        leaderboard.Add(Dict{{"id", uid},
                             {"summary", Summary(call, id, instance, uid)},
                             {"points", participant["points"].AsList().Clone()}});
    }
    return {{"leaderboard", leaderboard}};
}

const CommandSet kCommands{{"markTournamentSeen", MarkTournamentSeen},
                           {"collectTournamentReward", CollectTournamentReward},
                           {"getTournamentLeaderboard", GetTournamentLeaderboard}};

}  // namespace
}  // namespace vm
