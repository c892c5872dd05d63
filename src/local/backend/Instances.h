// The realtime instances that clients may name: those that a client picks from the copies that the start-up
// document announces, and the one that holds the guild chat rooms. A client's read, write or watch in any
// other is refused as the access rules refuse, so that what one player can store is bounded by the
// instances that there are and not by the names that it makes up.
#pragma once

#include "game/match/connection/ConfigResponse.h"

namespace vm::Instances {

/// The copies of the databases and of the functions that the start-up document announces: one of each.
const ConfigResponse& Announced();
/// Whether a client's tree request may name the instance.
bool IsNamed(std::string_view instance);

}  // namespace vm::Instances
