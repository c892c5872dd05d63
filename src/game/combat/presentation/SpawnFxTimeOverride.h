#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// Keeps a one-shot effect for at least this long, whatever its particle systems say.
class SpawnFxTimeOverride : public PCGBehaviour {
public:
    float DelaySeconds = 0;
};

}  // namespace vm
