// The season pass as the backend keeps it: which season is on, each player's record of it and the token pool
// that matches draw their pass tokens from. The client's predictions follow the same rules.
#pragma once

#include "core/Value.h"

namespace vm {

class BattlePassConfigSO;
class Store;

namespace SeasonPass {

/// The currency that doubles a match's tokens, one doubler for each token.
constexpr const char* kDoublers = "TokenDoublers";

/// The season that is on at that time: the first whose end is still to come, or else the last, which has
/// ended and sells nothing.
const BattlePassConfigSO& SeasonAt(double epochSeconds);
/// Whether the season that is on for the player has ended, which only the last one does: it then takes no
/// more tokens and sells nothing until another season begins.
bool HasEnded(const Store& db, const Dict& player);
/// Moves the player on to the season that is on, with a record of it whose level is one of its rows, and
/// fills the token pool.
void Refresh(Store& db, const Dict& player);
/// The player's record of the season that "cSeason" names.
Dict CurrentRecord(const Dict& player);
/// Adds tokens to the record, going up levels and then earning end rewards past the last one.
void AddTokens(const BattlePassConfigSO& season, const Dict& record, int tokens);
/// Takes a match's tokens from the pool, doubles as many as the player has doublers for, adds them to the
/// pass and gives the "pass" of the match's reward, which says nothing of tokens for a match that earns none.
/// The tokens of the quests that the match completed come on top, neither from the pool nor doubled. A season
/// that has ended takes none of them, and its pool and doublers stay as they are.
Dict PayMatch(Store& db, const Dict& player, int tokens, int questTokens = 0);

}  // namespace SeasonPass
}  // namespace vm
