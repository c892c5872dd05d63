// Custom matches: the leader's ticket, which names its match at once with the lobby's teams and bots, and
// how the match honours the lobby's level caps and modifiers.
#pragma once

#include "local/match/Battle.h"
#include "local/match/Matchmaking.h"
#include "local/match/Roster.h"

namespace vm {

namespace CustomMatch {

constexpr const char* kType = "custom";

/// Checks the leader's "options"."customMatch" against the ticket and the map of a tier on the ladder, and
/// records the match. Refuses otherwise.
MatchRecord Enter(CommandCall& call);
/// People and bots by team.
std::array<int, 2> SeatsOf(const MatchRecord& match);
/// Holds a player to the lobby's level caps.
void Cap(Entrant& entrant, const MatchRecord& match);
/// The leader, and the effects of the chosen modifiers.
CustomPlay PlayOf(const MatchRecord& match);

}  // namespace CustomMatch
}  // namespace vm
