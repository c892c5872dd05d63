/*
 * Runs one of two callback lists according to a boolean, taken from the remote configuration or
 * from a stored preference. The enablers raise it once on creation; the setter puts it on a toggle
 * and writes changes back.
 */
#include "game/foundation/ui/PreferenceBindings.h"

#include "engine/ui/Button.h"
#include "game/foundation/RemoteConfigManager.h"
#include "game/foundation/ui/PreferenceGetter.h"
#include "game/player/PlayerManager.h"

namespace vm {

VM_DESCRIBE(SwitchBinding, PCGBehaviour) {
    VM_REQUIRED(VariableName);
    VM_FIELDS(OnVariableTrue, OnVariableFalse);
}

VM_DESCRIBE(SplitTestEnabler, SwitchBinding) {}

void SplitTestEnabler::OnCreate() {
    Raise(PlayerManager::inst->GetRemoteConfigManager()->GetBool(VariableName));
}

VM_DESCRIBE(PreferenceBinding, SwitchBinding) {
    VM_FIELDS(SplitTestInitialVariable, DefaultValue);
}

PreferenceGetter PreferenceBinding::Setting() const {
    return {VariableName, SplitTestInitialVariable, DefaultValue};
}

VM_DESCRIBE(PreferenceEnabler, PreferenceBinding) {}

void PreferenceEnabler::OnCreate() {
    Raise(Setting().Peek());
}

VM_DESCRIBE(PreferenceSetter, PreferenceBinding) {
    VM_REQUIRED(VariableToggle);
    VM_ACTIONS(SetVariableEnabled);
}

void PreferenceSetter::OnCreate() {
    // GetValue also writes the setting, so opening this screen fixes the first value on the
    // device.
    VariableToggle->SetOn(Setting().GetValue());
}

void PreferenceSetter::SetVariableEnabled(bool isOn) {
    // Stored before the callbacks run, so one that reads the setting gets the new value.
    Setting().Store(isOn);
    Raise(isOn);
}

}  // namespace vm
