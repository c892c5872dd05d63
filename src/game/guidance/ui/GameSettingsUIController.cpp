#include "game/guidance/ui/GameSettingsUIController.h"

#include "engine/assets/Localization.h"
#include "engine/audio/Audio.h"
#include "engine/device/Preferences.h"
#include "engine/ui/Button.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/GameSettings.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

void ShowOn(const Ref<Toggle>& toggle, bool isOn) {
    if (toggle) toggle->SetOnWithoutNotify(isOn);
}

}  // namespace

VM_DESCRIBE(GameSettingsUIController, PCGBehaviour) {
    VM_FIELDS(audioMixer, musicToggle, sfxToggle, hapticToggle, cbmToggle, chatTextSizeToggle,
              chatProfanityFilterToggle, batterSaveToggle, hapticSettingVariable, developerSettings);
    VM_ACTIONS(SetMusicVolumeEnabled, SetSfxVolumeEnabled, SetHapticEnabled, SetBatterySaveEnabled,
               SetColorBlindEnabled, SetChatTextSizeEnabled, SetChatProfanityFilterEnabled,
               SetLanguageEnglish, SetLanguageFrench, SetLanguageItalian, SetLanguageGerman,
               SetLanguageSpanish, SetLanguagePortuguese, SetLanguageRussian, SetLanguageJapanese,
               SetLanguageKorean, ClearUserData, MarkUserForDeletion);
}

void GameSettingsUIController::OnStart() {
    using namespace GameSettings;
    const bool isHapticOn = HAPTIC_ENABLED.IsOn();
    ShowOn(hapticToggle, isHapticOn);
    if (hapticSettingVariable) hapticSettingVariable->Set(isHapticOn);
    const std::pair<Ref<Toggle>, void (GameSettingsUIController::*)(bool)> stored[] = {
        {batterSaveToggle, &GameSettingsUIController::SetBatterySaveEnabled},
        {musicToggle, &GameSettingsUIController::SetMusicVolumeEnabled},
        {sfxToggle, &GameSettingsUIController::SetSfxVolumeEnabled},
        {cbmToggle, &GameSettingsUIController::SetColorBlindEnabled},
        {chatTextSizeToggle, &GameSettingsUIController::SetChatTextSizeEnabled},
        {chatProfanityFilterToggle, &GameSettingsUIController::SetChatProfanityFilterEnabled}};
    const Switch switches[] = {BATTERY_SAVE,       MUSIC_ENABLED,          SFX_ENABLED,
                               COLORBLIND_ENABLED, CHAT_TEXT_SIZE_ENABLED, CHAT_PROFANITY_FILTER_ENABLED};
    for (int index = 0; index < std::ssize(switches); ++index) {
        const bool isOn = switches[index].IsOn();
        ShowOn(stored[index].first, isOn);
        (this->*stored[index].second)(isOn);
    }
    if (developerSettings) developerSettings->SetActive(ApplicationConstants::DevelopmentBuild);
}

void GameSettingsUIController::ApplyVolumes() const {
    if (audioMixer) GameSettings::ApplyVolumes(*audioMixer);
}

void GameSettingsUIController::SetMusicVolumeEnabled(bool isEnabled) {
    GameSettings::MUSIC_ENABLED.Set(isEnabled);
    ApplyVolumes();
}

void GameSettingsUIController::SetSfxVolumeEnabled(bool isEnabled) {
    GameSettings::SFX_ENABLED.Set(isEnabled);
    ApplyVolumes();
}

void GameSettingsUIController::SetHapticEnabled(bool isEnabled) {
    if (hapticSettingVariable) hapticSettingVariable->Set(isEnabled);
    GameSettings::HAPTIC_ENABLED.Set(isEnabled);
}

void GameSettingsUIController::SetBatterySaveEnabled(bool isEnabled) {
    GameSettings::BATTERY_SAVE.Set(isEnabled);
    GameSettings::ApplyBatterySave();
}

void GameSettingsUIController::SetColorBlindEnabled(bool isEnabled) {
    GameSettings::COLORBLIND_ENABLED.Set(isEnabled);
    const int stored = Preferences::GetInt(GameSettings::COLORBLIND_ENABLED.Key, 1);
    GameUtils::LogDev(fmt::format("Colorblind mode set to : {} With enabled set to {}", stored, isEnabled));
}

void GameSettingsUIController::SetChatTextSizeEnabled(bool isEnabled) {
    GameSettings::CHAT_TEXT_SIZE_ENABLED.Set(isEnabled);
}

void GameSettingsUIController::SetChatProfanityFilterEnabled(bool isEnabled) {
    GameSettings::CHAT_PROFANITY_FILTER_ENABLED.Set(isEnabled);
}

void GameSettingsUIController::SetLanguage(std::string_view code) {
    Localization::SetLanguageCode(code);
    ApplicationManager::inst->ReloadGame();
}

void GameSettingsUIController::ClearUserData() {
    PlayerManager::inst->DeleteUser();
}

void GameSettingsUIController::MarkUserForDeletion() {
    PlayerManager::inst->MarkUserForDeletion({PlayerManager::inst, &PlayerManager::DeleteUser});
}

}  // namespace vm
