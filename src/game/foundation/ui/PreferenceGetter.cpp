/*
 * Keeps a boolean in the device preferences as 1 or 0, with a fallback for a setting not stored
 * yet.
 */
#include "game/foundation/ui/PreferenceGetter.h"

#include "engine/device/Preferences.h"
#include "game/foundation/RemoteConfigManager.h"
#include "game/player/PlayerManager.h"

namespace vm {

bool PreferenceGetter::GetValue() const {
    const bool isOn = Peek();
    Store(isOn);
    return isOn;
}

bool PreferenceGetter::Peek() const {
    const bool initial =
        splitTestInitialVariable.empty()
            ? defaultValue
            : PlayerManager::inst->GetRemoteConfigManager()->GetBool(splitTestInitialVariable);
    // The fallback counts only while nothing is stored: a stored 0 reads as false even if initial
    // is true.
    return Preferences::GetInt(variableName, initial ? 1 : 0) > 0;
}

void PreferenceGetter::Store(bool isOn) const {
    Preferences::SetInt(variableName, isOn ? 1 : 0);
    Preferences::Save();
}

}  // namespace vm
