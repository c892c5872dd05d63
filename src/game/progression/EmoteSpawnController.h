#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// Shows the emotes of the player whose pawn it is on.
class EmoteSpawnController : public PCGBehaviour {
public:
    /// While it is set, emotes play there instead of over the pawn.
    Ref<GameObject> overrideAttachTransform;
};

}  // namespace vm
