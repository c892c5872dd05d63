#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class BasePawn;
class DynamicPawn;

/// A pooled effect that flies to a pawn or to a point, with no entity behind it.
class BulletFx : public PCGBehaviour {
public:
    /// To a pawn, which takes the hit when it arrives. The source may be none.
    void Initialize(const Ref<BasePawn>& source, const Ref<GameObject>& origin,
                    const Ref<DynamicPawn>& target, Color teamColor, int healthDelta, bool kill, bool isCrit);
    /// To a point, without a hit.
    void Initialize(const Ref<GameObject>& origin, Vec3 destination, Color teamColor, int layer);
    /// Before Initialize: its pawn keeps it, and despawns it.
    void MarkAsCastFx();
};

}  // namespace vm
