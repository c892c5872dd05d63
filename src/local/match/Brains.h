#pragma once

#include "local/match/Battle.h"

/// One tick of thinking and acting, for all that no client steers.
namespace vm::Brains {

void Think(Battle& battle, Monster& monster);
void Think(Battle& battle, Hero& bot);
/// Keeps monsters and bots from standing in one another.
void Spread(Battle& battle);

}  // namespace vm::Brains
