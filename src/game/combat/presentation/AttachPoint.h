#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// Marks the place in a weapon's model where the effects of its abilities attach.
class AttachPoint : public PCGBehaviour {};

}  // namespace vm
