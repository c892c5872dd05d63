#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "game/foundation/assets/AsyncSpriteAssigner.h"

namespace vm {

class GearItemUIController;
class Image;
class Label;
class MatchStatsPerkUIController;
class MatchStatsUIController;
class PerkSO;
class WeaponSO;

/// The first results screen: the outcome, both teams' statistics and the local player's card. It shows only
/// what the server's "complete" message says.
class MatchCompleteUIController : public PCGBehaviour {
public:
    using Labels = std::vector<Ref<Label>>;

    std::vector<Ref<GameObject>> VictoryEnabledObjects;
    std::vector<Ref<GameObject>> DefeatEnabledObjects;
    std::vector<Ref<GameObject>> TieEnabledObjects;
    BetterEvent onTournamentVictory;
    BetterEvent onTournamentTimesUp;
    Labels CompleteTimeTexts;

    /// Repeats the local player's row; optional.
    Ref<MatchStatsUIController> LocalPlayerMatchStatsUIController;
    Labels YourTeamTotalDamageTexts;
    Labels OpponentTeamTotalDamageTexts;
    Ref<GameObject> YourTeamStatsContainer;
    Ref<GameObject> OpponentTeamStatsContainer;
    Template<MatchStatsUIController> StatItemTemplate;
    Template<MatchStatsUIController> EmptyItemTemplate;
    int MinimumItemsPerTeam = 3;
    /// The player's tier does not count trophies yet.
    BetterEvent onShouldShowTutorialStats;

    // The local player's card.
    Labels YourNameTexts;
    Labels YourGuildTexts;
    Labels YourLevelTexts;
    std::vector<Ref<Image>> YourWeaponIcons;
    Labels YourWeaponLevelTexts;
    std::vector<Ref<GearItemUIController>> YourGearItemControllers;
    Labels YourTrophyTexts;
    std::vector<Ref<Image>> YourTierIcons;
    Labels YourTierTexts;
    Labels YourTotalDamageTexts;
    Labels YourTotalHealingTexts;
    Labels YourTotalKillsTexts;
    Labels YourTotalPlayerKillsTexts;
    Ref<GameObject> YourPerkChoicesContainer;
    Template<MatchStatsPerkUIController> PerkItemTemplate;
    // The statistic beats the player's previous best.
    BetterEvent onDamageBest;
    BetterEvent onHealingBest;
    BetterEvent onKillsBest;
    BetterEvent onPlayerKillsBest;

    void Initialize(const Dict& payload);
    void InitializeIndividualStats(const Dict& entry);

private:
    void ShowOutcome(int winner);
    /// Gives the rows of the team's players.
    std::vector<Ref<MatchStatsUIController>> ShowTeam(const List& entries, bool isLocalTeam);
    void ShowWeapon(const Asset<WeaponSO>& weapon);
    void LoadPerks(const std::vector<std::string>& addresses);
    void ShowPerk(const Asset<PerkSO>& perk, int position, int stackCount);
    void ShowStatistics(const Dict& entry);

    AsyncSpriteAssigner spriteAssigner;
};

}  // namespace vm
