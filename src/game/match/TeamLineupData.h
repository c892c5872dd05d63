#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// On a map's lineup template: where the players stand before the match, and the camera that shows them.
class TeamLineupData : public PCGSerializedBehaviour {
public:
    /// Three for the local player's team, then three for the other.
    std::vector<Ref<GameObject>> PlayerLocators;
    Ref<GameObject> VirtualCamera;
};

}  // namespace vm
