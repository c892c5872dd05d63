#pragma once

#include "local/match/Battle.h"

namespace vm {

class Store;

/// How a match ended for one player.
enum class MatchOutcome { Win, Tie, Loss, Deserted };

/// Counts the match on the hero's player and pays for it. Gives the "reward" of the message of that name.
Dict SettleMatch(Store& db, const Battle& battle, const Hero& hero, MatchOutcome outcome);
/// A custom match is played among friends, so it pays nothing and counts neither toward the ladder, the
/// season pass nor the quests, however it ends: else two friends and bots could farm wins. Gives its
/// "reward".
Dict SettleCustomMatch(Store& db, const Battle& battle, const Hero& hero, MatchOutcome outcome);

}  // namespace vm
