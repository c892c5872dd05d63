#pragma once

#include "local/match/Battle.h"

/// The interactables: traps that go off by the clock or when a hero steps on them. They are on the monsters'
/// side.
namespace vm::Traps {

Trap& Set(Battle& battle, const Chamber::Placed<InteractableSO>& placed, int layer, float damageFactor);
void Advance(Battle& battle, Trap& trap);

bool CanRun(const InteractableSO& config);

}  // namespace vm::Traps
