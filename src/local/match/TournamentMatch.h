// Weekly tournament matches: the ticket that enters one, the day's modifiers in it, and its points.
#pragma once

#include "local/match/Battle.h"
#include "local/match/Matchmaking.h"

namespace vm {

namespace TournamentMatch {

constexpr const char* kType = "tournament";

/// Checks that the ticket's map is today's 0-based day, that the player brings a weapon that the day asks
/// for and still has a free play or a token, and spends the one or the other. Refuses otherwise.
MatchRecord Enter(CommandCall& call);
/// The same day's match again, for the next free play or a token. Refuses as Enter does.
MatchRecord Replay(Store& db, const std::string& uid, const MatchRecord& played);
/// The time limit and the modifiers of the match's day.
TournamentPlay PlayOf(const MatchRecord& match);
/// Keeps the day's best and gives the match's "reward", with the player's points before and after.
Dict Settle(Store& db, const MatchRecord& match, const Battle& battle, const Hero& hero, bool isWin);

}  // namespace TournamentMatch
}  // namespace vm
