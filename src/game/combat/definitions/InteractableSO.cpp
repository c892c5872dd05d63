/*
 * Lists the trigger types and the fields of InteractableSO for the describe macros, grouped into
 * appearance and size, activation with its tags and times, and damage with effects.
 */
#include "game/combat/definitions/InteractableSO.h"

namespace vm {

VM_ENUM(InteractableSO::TriggerType, Interval, Pressure, Dependent, BrainTriggered);

VM_DESCRIBE(InteractableSO, PCGSerializedAsset) {
    VM_FIELDS(displayName, templatePath, hitTemplate, width, height, isSwitch, isWallTrap);
    VM_FIELDS(activationType, tag, activationTags, requiredTags, permanentDisableTags, startActive,
              disableAfterActivation, activateDelay, timeActive, timeInactive, initialTimeOffset,
              activationWarmupTime);
    VM_FIELDS(damage, tickInterval, effects, activationEffects);
}

}  // namespace vm
