/*
 * Fills the panel with the player's name and the level, damage, health and armor before and after,
 * all read from PlayerManager. The "after" values are the player's current ones, so Initialize has
 * to run once the new level is in place there. ShowGain writes the old value, the new value and
 * the difference for each stat.
 */
#include "game/match/ui/LevelUpUIController.h"

#include "game/foundation/ui/OptionalWidgets.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

void ShowGain(const Ref<Label>& oldText, const Ref<Label>& newText, const Ref<Label>& deltaText, int before,
              int after) {
    ShowNumber(oldText, before);
    ShowNumber(newText, after);
    ShowNumber(deltaText, after - before);
    // The gain stands on a badge of its own, which a stat that stays as it was leaves out, where it read
    // "+0".
    if (deltaText) ShowIf(deltaText->GetObject()->Parent(), after != before);
}

}  // namespace

VM_DESCRIBE(LevelUpUIController, PCGBehaviour) {
    VM_FIELDS(PlayerNameText, OldLevelText, OldLevelDamageText, OldLevelHealthText, OldLevelArmorText,
              LevelText, LevelDamageText, LevelHealthText, LevelArmorText, LevelDamageDeltaText,
              LevelHealthDeltaText, LevelArmorDeltaText);
}

void LevelUpUIController::Initialize() {
    const PlayerManager& player = *PlayerManager::inst;
    // Level 7 is compared with 6. Level 1 is compared with itself, as there is no level 0, and a
    // rise of several levels shows only the last step.
    const int oldLevel = std::max(player.GetPlayerLevel() - 1, 1);
    ShowPlainText(PlayerNameText, player.GetNickname());
    ShowNumber(OldLevelText, oldLevel);
    ShowNumber(LevelText, player.GetPlayerLevel());
    ShowGain(OldLevelDamageText, LevelDamageText, LevelDamageDeltaText,
             player.GetPlayerBaseDamageForLevel(oldLevel), player.GetPlayerBaseDamage());
    ShowGain(OldLevelHealthText, LevelHealthText, LevelHealthDeltaText,
             player.GetPlayerBaseHealthForLevel(oldLevel), player.GetPlayerBaseHealth());
    ShowGain(OldLevelArmorText, LevelArmorText, LevelArmorDeltaText,
             player.GetPlayerBaseArmorForLevel(oldLevel), player.GetPlayerBaseArmor());
}

}  // namespace vm
