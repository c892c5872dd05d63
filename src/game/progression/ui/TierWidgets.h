#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Image;
class Label;

/// A small badge of the player's current tier.
class CurrentTierUIController : public PCGBehaviour {
public:
    Ref<Image> icon;
    Ref<Label> title;
    Ref<Label> subtitle;

private:
    void OnEnable() override;
};

}  // namespace vm
