#pragma once

#include "core/Value.h"

namespace vm {

class Store;

/// The player's document, made from Design/NewPlayer at the first call. With the switch "pastTutorial" on, a
/// new player has played the tutorial already.
Dict EnsurePlayer(Store& db, const std::string& uid);

}  // namespace vm
