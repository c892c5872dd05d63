#pragma once

#include "local/match/Battle.h"

/// Resolves the targeting of effects.
namespace vm::Shapes {

/// The living fighters that a shape picks. Without a shape, the direct target.
std::vector<Fighter*> Pawns(const Battle& battle, const Cast& cast, const TargetingConfig* shape);
/// The cast once for each point or line of a shape; a line ends at the cast's point. Without one, the cast.
std::vector<Cast> Spots(Battle& battle, const Cast& cast, const TargetingConfig* shape);
bool CanResolve(const TargetingConfig& shape);

Vec2 NearestOnSegment(Vec2 from, Vec2 to, Vec2 point);
/// Clockwise, seen from above.
Vec2 Turned(Vec2 direction, float degrees);

}  // namespace vm::Shapes
