#pragma once

#include "core/Ref.h"

namespace vm {

class AudioMixer;

/// The player's switches, which are preferences of the device. Whoever depends on one asks for it when
/// needed.
namespace GameSettings {

/// A preference that is stored as 1 or 0.
struct Switch {
    const char* Key;
    bool Default;

    bool IsOn() const;
    /// Saves at once.
    void Set(bool isOn) const;
};

constexpr Switch HAPTIC_ENABLED{"SettingHapticEnabled", true};
constexpr Switch BATTERY_SAVE{"BatterySave", false};
/// The one look at the frame rate that may turn battery save on has been taken.
constexpr Switch BATTER_SAVE_DETECT_PERFORMED{"BatterSaveDetectPerformed", false};
constexpr Switch SFX_ENABLED{"SfxEnabled", true};
constexpr Switch MUSIC_ENABLED{"MusicEnabled", true};
constexpr Switch COLORBLIND_ENABLED{"ColorBlindEnabled", false};
constexpr Switch CHAT_TEXT_SIZE_ENABLED{"ChatTextSizeEnabled", false};
constexpr Switch CHAT_PROFANITY_FILTER_ENABLED{"ChatProfanityFilterEnabled", true};

// The mixer's parameters.
constexpr const char* MUSIC_VOLUME_PARAM = "MusicVolumeParam";
constexpr const char* SFX_VOLUME_PARAM = "SfxVolumeParam";

/// Sets the frame rate and the quality level that battery save asks for.
void ApplyBatterySave();
/// Silences the music and the effects that are switched off.
void ApplyVolumes(const AudioMixer& mixer);

}  // namespace GameSettings
}  // namespace vm
