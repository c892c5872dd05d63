// Components that tie a screen to an on/off setting of the device or of a split test. They read it once, when
// they are created.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class PreferenceGetter;
class Toggle;

/// What the bindings share: the name of a switch, and a list for each of its states.
class SwitchBinding : public PCGBehaviour {
public:
    std::string VariableName;
    BetterEvent OnVariableTrue;
    BetterEvent OnVariableFalse;

protected:
    SwitchBinding() = default;
    void Raise(bool isOn) const { (isOn ? OnVariableTrue : OnVariableFalse).Invoke(); }
};

/// Switches parts of a screen by a remote boolean.
class SplitTestEnabler : public SwitchBinding {
private:
    void OnCreate() override;
};

/// A binding to a stored setting.
class PreferenceBinding : public SwitchBinding {
public:
    /// The remote boolean that gives a device its first value, in place of DefaultValue.
    std::string SplitTestInitialVariable;
    bool DefaultValue = false;

protected:
    PreferenceBinding() = default;
    PreferenceGetter Setting() const;
};

/// Switches parts of a screen by a setting, and stores nothing.
class PreferenceEnabler : public PreferenceBinding {
private:
    void OnCreate() override;
};

/// Shows a setting on a toggle, whose callback lists call SetVariableEnabled.
class PreferenceSetter : public PreferenceBinding {
public:
    Ref<Toggle> VariableToggle;

    void SetVariableEnabled(bool isOn);

private:
    void OnCreate() override;
};

}  // namespace vm
