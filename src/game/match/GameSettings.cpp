/*
 * Reads and stores the device's switches, and translates them into engine settings when one of the
 * Apply functions is called; Set by itself applies nothing.
 */
#include "game/match/GameSettings.h"

#include "engine/audio/Audio.h"
#include "engine/device/Device.h"
#include "engine/device/Preferences.h"

namespace vm::GameSettings {

bool Switch::IsOn() const {
    // A key that was never stored reads as the switch's default.
    return Preferences::GetInt(Key, Default ? 1 : 0) > 0;
}

void Switch::Set(bool isOn) const {
    Preferences::SetInt(Key, isOn ? 1 : 0);
    Preferences::Save();
}

void ApplyBatterySave() {
    const bool isSaving = BATTERY_SAVE.IsOn();
    Application::SetTargetFrameRate(isSaving ? 30 : 60);
    Application::SetQualityLevel(isSaving ? 2 : 4);
}

void ApplyVolumes(const AudioMixer& mixer) {
    constexpr float kSilentDecibels = -80;
    // The values are decibels, so 0 leaves the level unchanged.
    mixer.SetFloat(MUSIC_VOLUME_PARAM, MUSIC_ENABLED.IsOn() ? 0 : kSilentDecibels);
    mixer.SetFloat(SFX_VOLUME_PARAM, SFX_ENABLED.IsOn() ? 0 : kSilentDecibels);
}

}  // namespace vm::GameSettings
