// The rules of the trophy ladder and its reward roads, on definitions and a player document alone.
// Tiers are numbered from 1.
#pragma once

#include "game/economy/RewardRowListSO.h"

namespace vm {

class GlobalConfigSO;
class TierSO;

namespace Ladder {

/// The first or last tier for a number off the ladder.
Asset<TierSO> TierAt(const GlobalConfigSO& config, int tier);
/// None for a tier that is not on the ladder.
std::optional<int> NumberOf(const GlobalConfigSO& config, const Asset<TierSO>& tier);
/// The number of the tier whose road it is.
std::optional<int> NumberOfRoad(const GlobalConfigSO& config, const Asset<RewardRowListSO>& road);
/// The highest tier that so many trophies reach, of those that are measured in trophies.
int TierForTrophies(const GlobalConfigSO& config, int trophies);
/// The last tier, or a number above the ladder.
bool IsLastTier(const GlobalConfigSO& config, int tier);

/// The player's progress towards a step on the road of that tier.
int ProgressForStep(const Dict& player, const RewardRowListSO& road, const RewardStep& step, int tier);
bool IsStepComplete(const Dict& player, const RewardRowListSO& road, const RewardStep& step, int tier);
bool HasCollectedStep(const Dict& player, const RewardRowListSO& road, const RewardStep& step);
void MarkStepCollected(const Dict& player, const RewardRowListSO& road, const RewardStep& step);
/// The player's entry for a road, made if it is missing.
Dict EnsureRoadRecord(const Dict& player, const RewardRowListSO& road);

// Only the backend moves a player on the ladder.
/// Counts a match on the current tier's road, then adds the trophies.
void RecordMatch(const GlobalConfigSO& config, const Dict& player, bool isWin, int trophyChange);
/// Changes the trophies, never below 0, and settles the tier and the highest values reached.
void AddTrophies(const GlobalConfigSO& config, const Dict& player, int change);

}  // namespace Ladder
}  // namespace vm
