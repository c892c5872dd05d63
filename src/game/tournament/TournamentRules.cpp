/*
 * Turns sorted totals into ranks and ranks into reward bands, keeping no state.
 */
#include "game/tournament/TournamentRules.h"

#include <iterator>

namespace vm {

std::vector<int> TournamentRules::RanksOfSorted(const std::vector<int>& sortedPoints) {
    const auto size = static_cast<int>(sortedPoints.size());
    std::vector<int> ranks;
    int rank = 0;
    for (int position = 1; position <= size; ++position) {
        const int points = sortedPoints[position - 1];
        if (position == 1 || points != sortedPoints[position - 2]) rank = position;
        // A scoreless entry takes the size instead of its position: 80, 0, 0 ranks 1, 3, 3.
        ranks.push_back(points > 0 ? rank : size);
    }
    return ranks;
}

TournamentBand TournamentRules::BandForRank(int rank, int promotionRank, int demotionRank) {
    if (rank == 1) return TournamentBand::First;
    if (rank == 2) return TournamentBand::Second;
    if (rank == 3) return TournamentBand::Third;
    // With limits 5 and 25, rank 5 is promoted, 6 to 24 stay and 25 is demoted.
    if (rank <= promotionRank) return TournamentBand::Promote;
    if (rank < demotionRank) return TournamentBand::Maintain;
    return TournamentBand::Demote;
}

}  // namespace vm
