// The rules of the weekly tournament that the client and the backend share.
#pragma once

#include <vector>

namespace vm {

/// The rank bands of a group, each with its chest.
enum class TournamentBand { First, Second, Third, Promote, Maintain, Demote };

namespace TournamentRules {

/// The ranks of totals sorted from the highest: equal totals share a rank, the next one skips (100, 80, 80,
/// 50 rank 1, 2, 2, 4), and one without points ranks last, as the group's size.
std::vector<int> RanksOfSorted(const std::vector<int>& sortedPoints);
/// The first three ranks have their own bands whatever the promotion rank is.
TournamentBand BandForRank(int rank, int promotionRank, int demotionRank);

}  // namespace TournamentRules
}  // namespace vm
