#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// Shows a rarity as that many stars.
class StarUIController : public PCGBehaviour {
public:
    std::vector<Ref<GameObject>> StarObjects;

    void SetValue(int rarity);
};

}  // namespace vm
