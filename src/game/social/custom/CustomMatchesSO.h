#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class TournamentModifierSO;

/// The bounds of a custom match's settings: the tiers that the leader may choose, the three level caps with
/// their steps, the level recommended for each tier and the modifiers on offer. A modifier is named
/// everywhere by its asset's name, and "" is none.
class CustomMatchesSO : public PCGSerializedAsset {
public:
    int tierNumMin = 4;
    int tierNumMax = 28;
    int playerLevelMin = 1;
    /// A new lobby starts at each maximum.
    int playerLevelMax = 50;
    int playerLevelIncrement = 5;
    int weaponLevelMin = 1;
    int weaponLevelMax = 50;
    int weaponLevelIncrement = 5;
    int talentLevelMin = 1;
    int talentLevelMax = 10;
    int talentLevelIncrement = 1;
    /// Indexed by the tier number itself.
    std::vector<int> tierRecommendedLevels;
    std::vector<Asset<TournamentModifierSO>> bonusModifiers;
    std::vector<Asset<TournamentModifierSO>> challengeModifiers;

    /// None for a name that no modifier of the list has.
    Asset<TournamentModifierSO> GetBonusModifierSOByName(std::string_view name) const;
    Asset<TournamentModifierSO> GetChallengeModifierSOByName(std::string_view name) const;

    int ClampTier(int tierNum) const { return std::clamp(tierNum, tierNumMin, tierNumMax); }
    /// None for a tier beyond the list.
    std::optional<int> RecommendedLevel(int tierNum) const;
};

/// How a tap moves a level cap: up by its step to at most the maximum, from 1 as if from 0 for steps above
/// one, so that a cap of 1 with step 5 goes to 5; and down by its step to at least the minimum.
namespace CapRules {

int Raise(int current, int step, int maximum);
int Lower(int current, int step, int minimum);

}  // namespace CapRules
}  // namespace vm
