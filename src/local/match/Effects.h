#pragma once

#include "local/match/Battle.h"

/// Runs abilities and their effects, and what those leave behind: wind-ups, shots, statuses and orbitals.
namespace vm::Effects {

/// Starts an ability at once; charges and cooldowns are the caller's affair. Without a point it is aimed at
/// the target, and without either, straight ahead.
void UseAbility(Battle& battle, Fighter& caster, int abilityNdx, Fighter* target,
                std::optional<Vec2> point = {});
void Run(Battle& battle, const Cast& cast, const EffectList& effects);
/// Runs the holder's triggers of one kind, such as OnHitBuffEffect::kType.
void Trigger(Battle& battle, Fighter& holder, std::string_view kind, Fighter* other);
/// One tick of everything that is under way.
void Advance(Battle& battle);

bool CanRun(const EffectConfig& effect);

}  // namespace vm::Effects
