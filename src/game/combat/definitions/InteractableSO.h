#pragma once

#include "engine/assets/Localization.h"
#include "game/combat/definitions/effects/EffectConfig.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// One kind of trap, plate or switch. The match server runs its rules; times are seconds.
class InteractableSO : public PCGSerializedAsset {
public:
    /// What sets it off.
    enum class TriggerType { Interval, Pressure, Dependent, BrainTriggered };

    Term displayName;
    /// The address of its view's template.
    std::string templatePath;
    Template<GameObject> hitTemplate;
    // In map cells.
    int width = 1;
    int height = 1;
    bool isSwitch = false;
    bool isWallTrap = false;

    TriggerType activationType = TriggerType::Interval;
    std::string tag;
    std::vector<std::string> activationTags;
    std::vector<std::string> requiredTags;
    std::vector<std::string> permanentDisableTags;
    bool startActive = false;
    bool disableAfterActivation = false;
    float activateDelay = 0;
    float timeActive = 1;
    float timeInactive = 3;
    float initialTimeOffset = 0;
    float activationWarmupTime = 0;

    int damage = 1;
    float tickInterval = 1;
    EffectList effects;
    EffectList activationEffects;

    std::string displayTitle() const { return displayName.Translate(); }
};

}  // namespace vm
