#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class PlayerPawn;

/// Where both teams pose after a match, under the result screens. Those call the transitions.
class VictoryStage : public PCGBehaviour {
public:
    using Team = std::vector<Ref<PlayerPawn>>;
    using Points = std::vector<Ref<GameObject>>;

    /// One for each player, who is named on every label under it. The local player's team, then the other.
    Points victorySpawns;
    Points victorySpawnsEnemies;
    Ref<GameObject> victoryCamera;
    /// Where emotes play in each view: the other team takes the first points, the local team those after.
    Points VictoryEmoteAttachPoints;
    Points VictoryStatsEmoteAttachPoints;
    BetterEvent OnShowVictory;
    BetterEvent OnShowVictoryStats;

    /// How the match ended for the local team.
    enum class Outcome { Won, Lost, Tie };

    /// Players for whom there is no point stay as they are. The losers hang their heads; the others cheer.
    void Show(Team ownTeam, Team otherTeam, Outcome outcome);

    void TransitionToVictory() { OnShowVictory.Invoke(); }
    void TransitionToVictoryStats() { OnShowVictoryStats.Invoke(); }
    void TransitionToVictoryEmoteLocations() { TransitionEmoteLocations(VictoryEmoteAttachPoints); }
    void TransitionToVictoryStatsEmoteLocations() { TransitionEmoteLocations(VictoryStatsEmoteAttachPoints); }

private:
    void TransitionEmoteLocations(const Points& points) const;

    Team victoryPlayerTeam;
    Team victoryEnemyTeam;
};

}  // namespace vm
