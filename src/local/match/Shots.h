#pragma once

#include "local/match/Battle.h"

namespace vm {

class LeapEffect;
class LungeEffect;
class ProjectileEffect;

/// Projectiles, lunges and leaps.
namespace Shots {

/// It flies as far as the cast's point.
void Fire(Battle& battle, const Cast& line, const ProjectileEffect& effect);
void Lunge(Battle& battle, const Cast& cast, const LungeEffect& effect);
void Leap(Battle& battle, const Cast& landing, const LeapEffect& effect);
void Advance(Battle& battle);

}  // namespace Shots
}  // namespace vm
