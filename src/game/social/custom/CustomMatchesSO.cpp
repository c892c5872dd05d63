/*
 * Looks up the modifiers and recommended levels that a custom match offers, and computes where a
 * tap moves a level cap.
 */
#include "game/social/custom/CustomMatchesSO.h"

#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/tournament/TournamentConfigSO.h"

namespace vm {

VM_DESCRIBE(CustomMatchesSO, PCGSerializedAsset) {
    VM_FIELDS(tierNumMin, tierNumMax, playerLevelMin, playerLevelMax, playerLevelIncrement, weaponLevelMin,
              weaponLevelMax, weaponLevelIncrement, talentLevelMin, talentLevelMax, talentLevelIncrement,
              tierRecommendedLevels, bonusModifiers, challengeModifiers);
}

Asset<TournamentModifierSO> CustomMatchesSO::GetBonusModifierSOByName(std::string_view name) const {
    return FindByName(bonusModifiers, name);
}

Asset<TournamentModifierSO> CustomMatchesSO::GetChallengeModifierSOByName(std::string_view name) const {
    return FindByName(challengeModifiers, name);
}

// The tier is the index with no offset from tierNumMin, so the list also needs entries for the
// tiers below the minimum.
std::optional<int> CustomMatchesSO::RecommendedLevel(int tierNum) const {
    if (tierNum < 0 || tierNum >= std::ssize(tierRecommendedLevels)) return std::nullopt;
    return tierRecommendedLevels[tierNum];
}

// Counting from 0 keeps the caps on multiples of the step: 1, 5, 10 rather than 1, 6, 11. With
// step 1 a cap of 1 goes to 2.
int CapRules::Raise(int current, int step, int maximum) {
    const int base = current == 1 && step >= 2 ? 0 : current;
    return std::min(base + step, maximum);
}

// With step 5 and minimum 1, a cap of 5 goes to 1, not 0, and Raise takes it back to 5.
int CapRules::Lower(int current, int step, int minimum) {
    return std::max(current - step, minimum);
}

}  // namespace vm
