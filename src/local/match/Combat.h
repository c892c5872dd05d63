#pragma once

#include "local/match/Battle.h"

namespace vm {

class DamageEffect;

/// Hurting, healing, dying and statuses.
namespace Combat {

bool CanBeHurt(const Battle& battle, const Fighter& fighter);
bool IsRooted(const Fighter& fighter);
/// Its run speed as its statuses leave it.
float Speed(const Fighter& fighter);
/// The opponents that a body of that radius touches on its way, the first met first.
std::vector<Fighter*> OpponentsAlong(const Battle& battle, const Fighter& attacker, Vec2 from, Vec2 to,
                                     float radius);

void Strike(Battle& battle, const Cast& cast, Fighter& victim, const DamageEffect& effect);
/// By a fraction of the patient's maximum.
void Heal(const Cast& cast, Fighter& patient, float fraction);

/// Adds a stack and restarts the time, which is the status's own unless one is given.
void ApplyStatus(Battle& battle, Fighter& holder, const Asset<StatusEffectSO>& status, Fighter& applier,
                 std::optional<float> seconds = {});
void RemoveStatus(Fighter& holder, const Asset<StatusEffectSO>& status);

}  // namespace Combat
}  // namespace vm
