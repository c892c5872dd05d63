// The backend's side of the daily login rewards: which list a player has, and the developer's shortcuts.
#pragma once

#include "core/Value.h"

namespace vm {

class Store;

namespace DailyLogin {

/// Gives the player a list when they have none, or the next list once theirs is over.
void EnsureList(const Store& db, const Dict& player);
/// Carries out one of the developer's daily login actions. False for an action of another feature.
bool DebugAction(const Store& db, const Dict& player, std::string_view action);

}  // namespace DailyLogin

}  // namespace vm
