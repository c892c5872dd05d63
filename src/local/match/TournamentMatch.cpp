/*
 * Lets a player into the day's weekly tournament match and books the points afterwards. Enter and
 * Replay both go through EnterDay, which makes its checks, takes the price and records the match.
 * The options it writes there are the link to the later steps: PlayOf reads the bonus and the
 * challenge from them, Settle the tournament and the day.
 */
#include "local/match/TournamentMatch.h"

#include "game/economy/RewardDefinition.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/match/TierMapSO.h"
#include "game/progression/WeaponSO.h"
#include "game/tournament/TournamentConfigSO.h"
#include "local/backend/Commands.h"
#include "local/backend/Rewards.h"
#include "local/backend/Tournaments.h"

namespace vm {
namespace {

const TournamentGlobalConfigSO& Settings() {
    return *ContentRoot().weeklyTournaments;
}

bool MeetsRequirement(const Dict& player, const Value& name) {
    const Asset<TournamentRequirementSO> requirement = Settings().GetRequirementSOByName(name.AsString());
    // An unknown requirement, or one without a list of weapons, is met by any weapon.
    if (!requirement || !requirement->weaponRequirements) return true;
    const std::string weapon = player.GetString("currentWeapon");
    return std::ranges::any_of(requirement->weaponRequirements->items,
                               [&](const auto& item) { return item && item->name() == weapon; });
}

int TotalOf(const Dict& instance, const std::string& uid) {
    int total = 0;
    for (const Value& points : instance["participants"][uid]["points"].AsList()) total += points.AsInt();
    return total;
}

}  // namespace

namespace {

/// Checks the day and its weapons, spends a free play or a token, and records the day's match.
MatchRecord EnterDay(Store& db, const std::string& uid, const std::string& requestedDay) {
    const Dict player = db.Player(uid);
    const std::optional<std::string> id = Tournaments::ActiveId(player);
    Require(id.has_value(), "The player is in no tournament");
    const DateTime now = db.NowOf(player);
    const Dict instance = Tournaments::Instance(db, *id, now);
    Require(now.UnixSeconds() < static_cast<double>(instance.GetLong("end")), "The tournament is over");
    const int day = Tournaments::DayAt(instance, now);
    // DayAt counts from 1, while the ticket and dayConfigs count from 0: on day 3 the ticket must
    // say "2". The texts are compared, so "02" is refused.
    Require(requestedDay == std::to_string(day - 1), "That is not today's match");
    const Dict dayConfig = instance.GetList("dayConfigs")[day - 1].AsDict();
    const List requirements = dayConfig.GetList("requirements");
    const auto meets = [&](const Value& name) { return MeetsRequirement(player, name); };
    // One met requirement is enough, and a day without requirements takes any weapon.
    Require(requirements.IsEmpty() || std::ranges::any_of(requirements, meets),
            "The day asks for another weapon");

    const Dict active = player.GetDict("weeklyTournament").GetDict("activeTournament");
    // The first entry on a day is free and notes that day; further ones on the same day cost
    // tokens. The checks of day and weapon come first, so a refusal by them spends nothing.
    if (active.GetInt("lastFreeDay") != day) {
        active.Set("lastFreeDay", day);
    } else {
        const int tokens = active.GetInt("tokens");
        Require(tokens >= Settings().replayTokenCost, "No tokens are left");
        active.Set("tokens", tokens - Settings().replayTokenCost);
    }
    MatchRecord match{.Map = Requested(ContentRoot().maps, dayConfig["map"]), .Type = TournamentMatch::kType};
    // "day" is kept 1-based here, as Settle hands it on to RecordPoints; Replay subtracts 1 again
    // to form a ticket.
    match.Options = {{"tournament", *id},
                     {"day", day},
                     {"bonus", dayConfig["bonus"]},
                     {"challenge", dayConfig["challenge"]}};
    match.Teams[0] = {uid};
    match.Id = Matchmaking::Record(db, match);
    return match;
}

}  // namespace

MatchRecord TournamentMatch::Enter(CommandCall& call) {
    // The ticket's "map" holds the day's index as text, not the name of a map. The map itself
    // comes from the day's config.
    return EnterDay(call.Db, call.Uid, call.Request.GetString("map"));
}

MatchRecord TournamentMatch::Replay(Store& db, const std::string& uid, const MatchRecord& played) {
    Require(played.Options.GetString("tournament") == Tournaments::ActiveId(db.Player(uid)).value_or(""),
            "That tournament is over");
    // Day 3 in the played match becomes the ticket "2". If the day has changed since, EnterDay
    // refuses it.
    return EnterDay(db, uid, std::to_string(played.Options.GetInt("day") - 1));
}

TournamentPlay TournamentMatch::PlayOf(const MatchRecord& match) {
    TournamentPlay play{.DurationSeconds = static_cast<double>(Settings().matchTimeLimitSeconds)};
    for (const char* key : {"bonus", "challenge"}) {
        // A day may lack either modifier. A missing one, or a name that the settings do not know,
        // adds no effects, and the time limit stands regardless.
        if (!match.Options[key].IsString()) continue;
        const Asset<TournamentModifierSO> modifier =
            Settings().GetModifierSOByName(match.Options[key].AsString());
        if (!modifier) continue;
        std::ranges::copy(modifier->playerEffects, std::back_inserter(play.PlayerEffects));
        std::ranges::copy(modifier->enemyEffects, std::back_inserter(play.EnemyEffects));
    }
    return play;
}

Dict TournamentMatch::Settle(Store& db, const MatchRecord& match, const Battle& battle, const Hero& hero,
                             bool isWin) {
    // Needs a battle with its Tournament set, as this is read without a check.
    const int points = battle.Tournament->Points;
    const std::string id = match.Options.GetString("tournament");
    const std::string& uid = hero.Who.Uid;
    const DateTime now = db.NowOf(db.Player(uid));
    // The total is read on both sides of RecordPoints because the match's points are not simply
    // added: only the day's best counts. With 50 kept for the day, a match of 40 leaves
    // "pointsDelta" at 0.
    const int before = TotalOf(Tournaments::Instance(db, id, now), uid);
    Tournaments::RecordPoints(db, uid, id, match.Options.GetInt("day"), points);
    const int after = TotalOf(Tournaments::Instance(db, id, now), uid);
    // Trophies and tier are reported as they stand, with no change and no reward, so a tournament
    // match has the same fields to show without touching them.
    return {{"win", isWin},
            {"showTrophies", false},
            {"trophies", db.Player(uid).GetInt("trophies")},
            {"trophyDelta", 0},
            {"tier", db.Player(uid).GetInt("tier")},
            {"uptier", false},
            {"rewardType", ""},
            {"rewardAmount", 0},
            {"tournament", Dict{{"points", after}, {"pointsDelta", after - before}}},
            {"pass", Dict()}};
}

}  // namespace vm
