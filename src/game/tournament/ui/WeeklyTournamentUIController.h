// The weekly tournament's screen: the tier and the time left, a browser over the days with what each asks
// and changes, the player's points, rank and tokens, and the play button. Its looks are the scene's, through
// the callback lists below.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class AsyncSpriteAssigner;
class Image;
class Label;
class TournamentModifiersUIController;
class TournamentRequirementUIController;
class TournamentTierSO;
class WeeklyTournamentManager;

/// The weekly tournament screen.
class WeeklyTournamentUIController : public PCGBehaviour {
public:
    Ref<Label> tournamentTierLabel;
    Ref<Image> tournamentTierIcon;
    Ref<Label> tournamentIdLabel;
    Ref<Label> dayLabel;
    Ref<Label> totalDaysLabel;
    std::vector<Ref<Label>> dayTimeRemainingLabels;
    std::vector<Ref<Label>> tournamentTimeRemainingLabels;
    std::vector<Ref<Label>> tokenBalanceLabels;
    std::vector<Ref<Label>> tokenCostLabels;
    Ref<Label> daysPointsLabel;
    Ref<Label> totalPointsLabel;
    Ref<Label> currentRankLabel;
    std::vector<Ref<TournamentRequirementUIController>> requirementUIControllers;
    Ref<TournamentModifiersUIController> bonusModifierUIController;
    Ref<TournamentModifiersUIController> challengeModifierUIController;

    BetterEvent onTournamentNotYetEntered, onTournamentEntered, onTournamentOver;
    BetterEvent onTournamentCurrentDay, onTournamentFutureDay, onTournamentPastDay;
    BetterEvent onMatchIsFree, onMatchHasCost, onMatchCannotAfford;
    BetterEvent onNoRequirements, onOneRequirement, onTwoRequirements;
    BetterEvent onRequirement1NotMet, onRequirement1Met, onRequirement1Blank;
    BetterEvent onRequirement2NotMet, onRequirement2Met, onRequirement2Blank;
    BetterEvent onNoRequirementsMet, onSomeRequirementsMet;
    BetterEvent onHasBonus, onHasNoBonus, onHasChallenge, onHasNoChallenge;
    BetterEvent onPreviousEnabled, onPreviousDisabled, onNextEnabled, onNextDisabled;
    BetterEvent onShouldShowTokenSpendPopup;

    /// As the screen starts to show: marks the tournament seen and shows today.
    void OnWillShow();
    void PlayMatch();
    /// The token popup's confirmation. Plays only while tokens are left.
    void SpendTokenAndPlayMatch();
    void NextDay();
    void PreviousDay();

private:
    void OnCreate() override;
    void Update() override;

    void Rebuild();
    void ShowViewDay();
    void ShowRequirements(int day, bool isToday);
    void ShowDayTime();
    void Play();
    void OnOutOfDate(int dayPlayed);

    int viewDayNdx = 1;
    std::int64_t lastMinute = -1;
    int lastDay = -1;
    Ptr<AsyncSpriteAssigner> icons;
};

/// The tier, id and time left of the running tournament, for other screens.
class WeeklyTournamentInfoUIController : public PCGBehaviour {
public:
    Ref<Label> tournamentTierLabel;
    Ref<Image> tournamentTierIcon;
    Ref<Label> tournamentIdLabel;
    std::vector<Ref<Label>> tournamentTimeRemainingLabels;
    BetterEvent onTutorialUpsell, onTournamentActive, onTournamentOver;

    void OnWillShow();
    void OnWillShowForTutorial() { onTutorialUpsell.Invoke(); }

private:
    void OnCreate() override;

    Ptr<AsyncSpriteAssigner> icons;
};

/// Fills a tier's name and badge, keeping the badge's picture while it is shown.
void ShowTournamentTier(const Asset<TournamentTierSO>& tier, const Ref<Label>& label, const Ref<Image>& icon,
                        AsyncSpriteAssigner& icons);

}  // namespace vm
