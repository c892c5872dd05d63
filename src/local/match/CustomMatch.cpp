/*
 * Turns a lobby leader's ticket into a recorded match and reads the lobby's wishes back out of it.
 * Enter checks the map, teams, caps and modifiers and records the match only when all have passed.
 * The setup is kept whole under "customMatch" in the match's Options, and SeatsOf, Cap and PlayOf
 * work from that record, not from the lobby.
 */
#include "local/match/CustomMatch.h"

#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/match/TierMapSO.h"
#include "game/player/PlayerConfigSO.h"
#include "game/progression/Ladder.h"
#include "game/progression/TierSO.h"
#include "game/social/custom/CustomMatchesSO.h"
#include "game/tournament/TournamentConfigSO.h"
#include "local/backend/Commands.h"
#include "local/backend/Parties.h"
#include "local/backend/Rewards.h"
#include "local/backend/Store.h"

namespace vm {
namespace {

const CustomMatchesSO& Settings() {
    return *ContentRoot().customMatches;
}

bool IsLadderMap(const Asset<TierMapSO>& map) {
    const GlobalConfigSO& ladder = *ContentRoot().global;
    // Both bounds belong to the range; a map counts if it is a tier's own or stands in the tier's
    // fixed order.
    for (int tier = Settings().tierNumMin; tier <= Settings().tierNumMax; ++tier) {
        const Asset<TierSO> config = Ladder::TierAt(ladder, tier);
        if (config->tierMapSO == map || std::ranges::count(config->fixedMapOrder, map) > 0) return true;
    }
    return false;
}

Dict SetupOf(const MatchRecord& match) {
    return match.Options.GetDict("customMatch");
}

/// The modifier of that name in the list, none for "", and a refusal for any other.
Asset<TournamentModifierSO> ModifierNamed(const std::vector<Asset<TournamentModifierSO>>& offered,
                                          const Value& name) {
    if (!name.HasValue() || name.AsString().empty()) return {};
    const Asset<TournamentModifierSO> found = FindByName(offered, name.AsString());
    Require(static_cast<bool>(found), "That modifier is not offered");
    return found;
}

/// The leader's setup, as a record of the match: each team's people, its bots, the caps and modifiers.
MatchRecord RecordOf(Store& db, const std::string& leader, const Asset<TierMapSO>& map, const Dict& ticket) {
    const Dict setup = ticket.GetDict("options").GetDict("customMatch");
    Require(setup.GetString("leaderUid") == leader, "Only the lobby's leader starts its match");
    MatchRecord match{.Map = map, .Type = CustomMatch::kType, .Options = {{"customMatch", setup}}};
    // Shared by both teams, so that a player named in each of them is refused as well as one named
    // twice in the same.
    std::set<std::string> seated;
    for (const int team : {0, 1}) {
        const Dict entry = setup.GetDict("teams").GetDict(std::to_string(team));
        for (const std::string& uid : entry.GetList("uids").ToStrings()) {
            Require(db.HasPlayer(uid) && seated.insert(uid).second, "A team names someone twice or nobody");
            match.Teams[team].push_back(uid);
        }
        const int bots = RequireWhole(entry.Contains("bots") ? entry["bots"] : Value(0), 0, map->teamSize,
                                      "A team has too many seats or none");
        const int seats = static_cast<int>(match.Teams[team].size()) + bots;
        // With a teamSize of 3, two people and one bot pass, two and two are refused, and so is an
        // empty team.
        Require(seats >= 1 && seats <= map->teamSize, "A team has too many seats or none");
    }
    std::set<std::string> expected{leader};
    for (const std::string& uid : ticket.GetList("uids").ToStrings()) expected.insert(uid);
    // Equality works both ways: nobody on the ticket is left without a seat, and nobody is seated
    // who is not on it. The leader must have a seat too.
    Require(seated == expected, "The teams are not the ticket's people");
    // The leader's screen may be a moment behind its lobby: someone left or came just now, or the lobby
    // closed when the leader's connection dropped. The start then fails as a matchmaking failure does.
    const std::vector<std::string> people =
        Parties::LedLobby(db, leader, "matches").GetDict("players").Keys();
    if (std::set(people.begin(), people.end()) != expected) throw Refusal::With({{"success", false}});
    const CustomMatchesSO& bounds = Settings();
    // The results are dropped, as the numbers stay in the setup that the record holds; these calls
    // are made for their refusals.
    RequireWhole(setup["playerLevelMax"], bounds.playerLevelMin, bounds.playerLevelMax,
                 "A level cap is missing or out of bounds");
    RequireWhole(setup["weaponLevelMax"], bounds.weaponLevelMin, bounds.weaponLevelMax,
                 "A level cap is missing or out of bounds");
    RequireWhole(setup["talentLevelMax"], bounds.talentLevelMin, bounds.talentLevelMax,
                 "A level cap is missing or out of bounds");
    // Called only for its refusal of an unknown name; PlayOf looks the modifiers up again.
    ModifierNamed(Settings().bonusModifiers, setup["bonusModifier"]);
    ModifierNamed(Settings().challengeModifiers, setup["challengeModifier"]);
    return match;
}

}  // namespace

MatchRecord CustomMatch::Enter(CommandCall& call) {
    const Asset<TierMapSO> map = Requested(ContentRoot().maps, call.Request["map"]);
    Require(IsLadderMap(map), "A custom match is played on a tier's map");
    MatchRecord match = RecordOf(call.Db, call.Uid, map, call.Request);
    // The id comes from the recording, so it is filled in last, in the returned record.
    match.Id = Matchmaking::Record(call.Db, match);
    return match;
}

std::array<int, 2> CustomMatch::SeatsOf(const MatchRecord& match) {
    std::array<int, 2> seats{};
    for (const int team : {0, 1}) {
        const int bots = SetupOf(match).GetDict("teams").GetDict(std::to_string(team)).GetInt("bots");
        // People come from the record's teams and bots from its setup: two uids and one bot make
        // three seats.
        seats[team] = static_cast<int>(match.Teams[team].size()) + bots;
    }
    return seats;
}

void CustomMatch::Cap(Entrant& entrant, const MatchRecord& match) {
    const Dict setup = SetupOf(match);
    // A cap only lowers: under a cap of 30, level 40 becomes 30 and level 20 stays. Where the
    // setup has no cap, the entrant's own level is the default and nothing changes.
    entrant.Level = std::min(entrant.Level, setup.GetInt("playerLevelMax", entrant.Level));
    entrant.WeaponLevel = std::min(entrant.WeaponLevel, setup.GetInt("weaponLevelMax", entrant.WeaponLevel));
    for (Entrant::Talent& talent : entrant.Talents) {
        talent.Level = std::min(talent.Level, setup.GetInt("talentLevelMax", talent.Level));
    }
}

CustomPlay CustomMatch::PlayOf(const MatchRecord& match) {
    const Dict setup = SetupOf(match);
    CustomPlay play{.LeaderUid = setup.GetString("leaderUid")};
    // Only names are recorded, so a modifier no longer offered is refused here too.
    const Asset<TournamentModifierSO> bonus =
        ModifierNamed(Settings().bonusModifiers, setup["bonusModifier"]);
    const Asset<TournamentModifierSO> challenge =
        ModifierNamed(Settings().challengeModifiers, setup["challengeModifier"]);
    // Bonus before challenge, so their effects are listed in that order; one not chosen is null
    // and skipped.
    for (const Asset<TournamentModifierSO>& modifier : {bonus, challenge}) {
        if (!modifier) continue;
        std::ranges::copy(modifier->playerEffects, std::back_inserter(play.PlayerEffects));
        std::ranges::copy(modifier->enemyEffects, std::back_inserter(play.EnemyEffects));
    }
    return play;
}

}  // namespace vm
