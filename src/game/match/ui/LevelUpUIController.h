#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Label;

/// The menu's panel for a new player level: the base stats before and after. Every label is optional.
class LevelUpUIController : public PCGBehaviour {
public:
    Ref<Label> PlayerNameText;
    Ref<Label> OldLevelText, OldLevelDamageText, OldLevelHealthText, OldLevelArmorText;
    Ref<Label> LevelText, LevelDamageText, LevelHealthText, LevelArmorText;
    Ref<Label> LevelDamageDeltaText, LevelHealthDeltaText, LevelArmorDeltaText;

    void Initialize();
};

}  // namespace vm
