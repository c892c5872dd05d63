#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "game/foundation/content/Tunable.h"

namespace vm {

class AudioMixer;
class Toggle;

/// The settings screen: the player's switches, which are preferences of the device, the game's language and
/// the two account actions. Sound and the frame rate change at once; the rest is read where it is used.
class GameSettingsUIController : public PCGBehaviour {
public:
    Asset<AudioMixer> audioMixer;
    Ref<Toggle> musicToggle, sfxToggle, hapticToggle, cbmToggle, chatTextSizeToggle,
        chatProfanityFilterToggle, batterSaveToggle;
    /// What the haptics code watches, if there is one.
    Asset<BoolVariable> hapticSettingVariable;
    /// The way to the development menu.
    Ref<GameObject> developerSettings;

    void SetMusicVolumeEnabled(bool isEnabled);
    void SetSfxVolumeEnabled(bool isEnabled);
    void SetHapticEnabled(bool isEnabled);
    void SetBatterySaveEnabled(bool isEnabled);
    void SetColorBlindEnabled(bool isEnabled);
    void SetChatTextSizeEnabled(bool isEnabled);
    void SetChatProfanityFilterEnabled(bool isEnabled);

    void SetLanguageEnglish() { SetLanguage("en-US"); }
    void SetLanguageFrench() { SetLanguage("fr"); }
    void SetLanguageItalian() { SetLanguage("it"); }
    void SetLanguageGerman() { SetLanguage("de"); }
    void SetLanguageSpanish() { SetLanguage("es"); }
    void SetLanguagePortuguese() { SetLanguage("pt"); }
    void SetLanguageRussian() { SetLanguage("ru"); }
    void SetLanguageJapanese() { SetLanguage("ja"); }
    void SetLanguageKorean() { SetLanguage("ko"); }

    /// Starts over as a new guest.
    void ClearUserData();
    /// Has the backend delete the account, then starts over as a new guest.
    void MarkUserForDeletion();

private:
    void OnStart() override;
    void ApplyVolumes() const;
    /// Reloads the game in the new language, even when it is the current one.
    static void SetLanguage(std::string_view code);
};

}  // namespace vm
