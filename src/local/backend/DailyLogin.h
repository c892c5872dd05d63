// The backend's side of the daily login rewards: which list a player has.
#pragma once

#include "core/Value.h"

namespace vm {

class Store;

namespace DailyLogin {

/// Gives the player a list when they have none, or the next list once theirs is over.
void EnsureList(const Store& db, const Dict& player);

}  // namespace DailyLogin

}  // namespace vm
