/*
 * Drives the tournament screen from the player's tournament manager, firing scene events for each
 * state and filling the labels. OnWillShow picks today as the viewed day and runs Rebuild, which
 * draws the parts common to all days and hands the rest to ShowViewDay. From then on Update
 * redraws when the day or the minute changes, while NextDay and PreviousDay move the viewed day.
 * PlayMatch and SpendTokenAndPlayMatch both end in Play, which starts a match for the viewed day.
 * A smaller info view shows the tier, id and time left through the same helpers.
 */
#include "game/tournament/ui/WeeklyTournamentUIController.h"

#include "engine/assets/Localization.h"
#include "engine/ui/Graphic.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/assets/AsyncSpriteAssigner.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/connection/GameController.h"
#include "game/player/PlayerManager.h"
#include "game/social/PartyManager.h"
#include "game/tournament/WeeklyTournamentManager.h"
#include "game/tournament/ui/TournamentWidgets.h"

namespace vm {
namespace {

// The manager must exist before this is called. OnWillShow, Rebuild and Update test the pointer
// themselves, because they can run without one.
WeeklyTournamentManager& Tournament() {
    return *PlayerManager::inst->GetWeeklyTournamentManager();
}

// Floors rather than truncates, so 119.9 seconds is minute 1, 120 is minute 2, and -30 is minute
// -1 instead of sharing minute 0 with +30.
std::int64_t MinuteOf(double seconds) {
    return static_cast<std::int64_t>(std::floor(seconds / 60));
}

// A player without points gets a dash, whatever rank the data holds.
void ShowRank(const Ref<Label>& label, int rank, int points) {
    if (points != 0) return ShowNumber(label, rank);
    ShowText(label, "-");
}

}  // namespace

void ShowTournamentTier(const Asset<TournamentTierSO>& tier, const Ref<Label>& label, const Ref<Image>& icon,
                        AsyncSpriteAssigner& icons) {
    // With no tier, the label and the badge keep what they last showed.
    if (!tier) return;
    ShowText(label, tier->Title());
    // Nothing waits for the picture: the texts appear at once and the badge follows when its load
    // ends.
    if (icon) icons.AssignAsync(icon, tier->IconRef().LoadOrDefaultAsync()).FireAndForget();
}

// The screen.

VM_DESCRIBE(WeeklyTournamentUIController, PCGBehaviour) {
    VM_FIELDS(tournamentTierLabel, tournamentTierIcon, tournamentIdLabel, dayLabel, totalDaysLabel,
              dayTimeRemainingLabels, tournamentTimeRemainingLabels, tokenBalanceLabels, tokenCostLabels,
              daysPointsLabel, totalPointsLabel, currentRankLabel, requirementUIControllers,
              bonusModifierUIController, challengeModifierUIController);
    VM_FIELDS(onTournamentNotYetEntered, onTournamentEntered, onTournamentOver, onTournamentCurrentDay,
              onTournamentFutureDay, onTournamentPastDay, onMatchIsFree, onMatchHasCost, onMatchCannotAfford,
              onNoRequirements, onOneRequirement, onTwoRequirements, onRequirement1NotMet, onRequirement1Met,
              onRequirement1Blank, onRequirement2NotMet, onRequirement2Met, onRequirement2Blank,
              onNoRequirementsMet, onSomeRequirementsMet, onHasBonus, onHasNoBonus, onHasChallenge,
              onHasNoChallenge, onPreviousEnabled, onPreviousDisabled, onNextEnabled, onNextDisabled,
              onShouldShowTokenSpendPopup);
    VM_ACTIONS(OnWillShow, PlayMatch, SpendTokenAndPlayMatch, NextDay, PreviousDay);
}

void WeeklyTournamentUIController::OnCreate() {
    icons = New<AsyncSpriteAssigner>();
}

void WeeklyTournamentUIController::OnWillShow() {
    if (PartyManager::inst) PartyManager::inst->SetReady(false);
    // Rebuild dereferences the assigner, so it has to be there even if the screen is shown before
    // OnCreate has run.
    if (!icons) OnCreate();
    if (PlayerManager::inst->GetWeeklyTournamentManager()) {
        Tournament().MarkSeen();
        // Each showing starts at today again, wherever the player had browsed to before. This must
        // come before Rebuild, which draws the viewed day.
        viewDayNdx = Tournament().GetCurrentDay();
    }
    Rebuild();
}

void WeeklyTournamentUIController::Rebuild() {
    const WeeklyTournamentManager* manager = PlayerManager::inst->GetWeeklyTournamentManager().Get();
    if (!manager || !manager->IsActive()) {
        GameUtils::LogProduction("Viewing tournament when not active");
        // A negative day makes Update return early until ShowViewDay stores a real one, so a
        // screen that is over stays as it is.
        lastDay = -1;
        return onTournamentOver.Invoke();
    }
    const WeeklyTournamentData& instance = *manager->GetCurrentTournamentData();
    (instance.LastFreePlayDay <= 0 ? onTournamentNotYetEntered : onTournamentEntered).Invoke();
    // Also stores the day that Update compares against, which sets the periodic refresh going.
    ShowViewDay();
    ShowText(tournamentIdLabel, "#" + instance.DisplayId());
    ShowTournamentTier(manager->GetCurrentTournamentTierConfig(), tournamentTierLabel, tournamentTierIcon,
                       *icons);
    ShowTexts(tournamentTimeRemainingLabels,
              GameUtils::SpanToTimeStringWithSoon(manager->GetTournamentTimeRemaining()));
    ShowNumber(totalPointsLabel, instance.Points);
    ShowRank(currentRankLabel, instance.Rank, instance.Points);
    ShowNumber(tokenCostLabels, manager->GetTokenCost());
    ShowNumber(tokenBalanceLabels, instance.Tokens);
}

// Redraws what depends on the viewed day: for Rebuild, for the two browse buttons, and for Update
// when a new day begins.
void WeeklyTournamentUIController::ShowViewDay() {
    const WeeklyTournamentManager& manager = Tournament();
    const WeeklyTournamentData& instance = *manager.GetCurrentTournamentData();
    // Days count from 1 up to and including the total. With 5 days, day 1 disables the previous
    // button and day 5 the next one.
    const int day = viewDayNdx;
    const int today = manager.GetCurrentDay();
    const int days = manager.GetTotalDays();
    ShowText(dayLabel, Localization::Format("tournament_day{0}_title_label", day));
    // Remembers today, not the viewed day: browsing day 2 on day 4 stores 4, so browsing alone
    // never looks like a change of day to Update.
    lastDay = today;
    ShowNumber(totalDaysLabel, days);
    if (day == today) {
        onTournamentCurrentDay.Invoke();
        // Stored along with the text drawn here, so that Update leaves it alone until the minute
        // changes.
        lastMinute = MinuteOf(manager.GetDayTimeRemaining());
        ShowDayTime();
    } else if (day < today) {
        onTournamentPastDay.Invoke();
        ShowTexts(dayTimeRemainingLabels, Localization::Translate("tournament_day_ended_label"));
    } else {
        onTournamentFutureDay.Invoke();
        ShowTexts(dayTimeRemainingLabels, Localization::Translate("tournament_day_upcoming_label"));
    }
    (day == 1 ? onPreviousDisabled : onPreviousEnabled).Invoke();
    (day == days ? onNextDisabled : onNextEnabled).Invoke();
    ShowRequirements(day, day == today);

    // Without a record for the day, none of the modifier, points and cost events below fire.
    const TournamentDayData* record = manager.GetTournamentDay(day);
    if (!record) return;
    if (record->BonusModifier) {
        onHasBonus.Invoke();
        if (bonusModifierUIController) bonusModifierUIController->Initialize(record->BonusModifier);
    } else {
        onHasNoBonus.Invoke();
    }
    if (record->ChallengeModifier) {
        onHasChallenge.Invoke();
        if (challengeModifierUIController)
            challengeModifierUIController->Initialize(record->ChallengeModifier);
    } else {
        onHasNoChallenge.Invoke();
    }
    ShowNumber(daysPointsLabel, record->Points);
    // Only today can cost a token, and only once its free match is gone. On day 3 with
    // LastFreePlayDay 3, 2 tokens fire onMatchHasCost and 0 tokens onMatchCannotAfford, while
    // viewing day 4 fires onMatchIsFree.
    const bool hasUsedFreeMatch = day == today && instance.LastFreePlayDay == today;
    if (!hasUsedFreeMatch) return onMatchIsFree.Invoke();
    (instance.Tokens > 0 ? onMatchHasCost : onMatchCannotAfford).Invoke();
}

void WeeklyTournamentUIController::ShowRequirements(int day, bool isToday) {
    const TournamentDayData* record = Tournament().GetTournamentDay(day);
    if (!record) return;
    // Empty entries name no definition that the content has, and are left out.
    std::vector<Asset<TournamentRequirementSO>> requirements;
    // The order is kept and the gaps close: an empty entry followed by a real one makes the real
    // one requirement 1, with a count of 1.
    std::ranges::copy_if(
        record->Requirements, std::back_inserter(requirements),
        [](const Asset<TournamentRequirementSO>& requirement) { return static_cast<bool>(requirement); });
    const auto count = std::ssize(requirements);
    if (count == 2) onTwoRequirements.Invoke();
    if (count == 1) onOneRequirement.Invoke();
    if (count == 0) onNoRequirements.Invoke();

    // The requirements are alternatives: one met is enough.
    bool isSomeMet = requirements.empty();
    // Runs parallel to the requirements, one entry for each, so an index valid in one is valid in
    // the other.
    std::vector<bool> met;
    for (int i = 0; i < count; ++i) {
        // There may be fewer widgets than requirements, or unset ones. Such a requirement is not
        // drawn but still counts towards the result.
        if (i < std::ssize(requirementUIControllers) && requirementUIControllers[i])
            requirementUIControllers[i]->Initialize(requirements[i]);
        met.push_back(requirements[i]->IsRequirementMet());
        if (isToday) isSomeMet = isSomeMet || met.back();
    }
    // Met or not met is a statement about today, so other days list their requirements without
    // these events.
    if (!isToday) return;
    // Each row holds the position of a requirement and its events in the order met, blank, not
    // met.
    const std::pair<int, std::array<BetterEvent*, 3>> hooks[] = {
        {0, {&onRequirement1Met, &onRequirement1Blank, &onRequirement1NotMet}},
        {1, {&onRequirement2Met, &onRequirement2Blank, &onRequirement2NotMet}}};
    // An unmet requirement goes blank once the other is met, as it no longer matters. With the
    // first met and the second not, onRequirement1Met and onRequirement2Blank fire; with neither
    // met, both NotMet events do.
    for (const auto& [index, states] : hooks) {
        // Keeps the lookup in met within bounds when the day has one requirement or none.
        if (index >= count) continue;
        if (met[index]) {
            states[0]->Invoke();
        } else {
            (isSomeMet ? states[1] : states[2])->Invoke();
        }
    }
    (isSomeMet ? onSomeRequirementsMet : onNoRequirementsMet).Invoke();
}

void WeeklyTournamentUIController::ShowDayTime() {
    ShowTexts(dayTimeRemainingLabels,
              GameUtils::SpanToTimeStringWithSoon(Tournament().GetDayTimeRemaining()));
}

void WeeklyTournamentUIController::Update() {
    const Ptr<WeeklyTournamentManager>& manager = PlayerManager::inst->GetWeeklyTournamentManager();
    if (!manager || !manager->IsActive() || lastDay < 0) return;
    const int today = manager->GetCurrentDay();
    // ShowViewDay stores the new day, so this runs once for each change. The viewed day stays put:
    // someone looking at day 3 when day 4 begins sees it turn into a past day.
    if (today != lastDay) ShowViewDay();
    // Past and future days show a fixed text in place of a countdown.
    if (today != viewDayNdx) return;
    const std::int64_t minute = MinuteOf(manager->GetDayTimeRemaining());
    // Update runs continually, but the times are formatted and set only when the minute differs.
    if (minute == lastMinute) return;
    lastMinute = minute;
    ShowDayTime();
    ShowTexts(tournamentTimeRemainingLabels,
              GameUtils::SpanToTimeStringWithSoon(manager->GetTournamentTimeRemaining()));
}

void WeeklyTournamentUIController::NextDay() {
    // The button events only change looks; this check is what keeps the viewed day within the
    // total.
    if (viewDayNdx >= Tournament().GetTotalDays()) return;
    ++viewDayNdx;
    ShowViewDay();
}

void WeeklyTournamentUIController::PreviousDay() {
    if (viewDayNdx <= 1) return;
    --viewDayNdx;
    ShowViewDay();
}

void WeeklyTournamentUIController::PlayMatch() {
    // Tested before the token question, so a party member is not asked to pay for a match that
    // would be refused.
    if (PartyManager::inst && PartyManager::inst->IsInParty())
        return ApplicationManager::inst->ShowSimpleMessage("solo_only_no_party_allowed");
    // The match waits for the popup, whose confirmation comes back through SpendTokenAndPlayMatch.
    if (Tournament().HasUsedFreePlay()) return onShouldShowTokenSpendPopup.Invoke();
    Play();
}

void WeeklyTournamentUIController::SpendTokenAndPlayMatch() {
    if (Tournament().HasTokensToPlay()) Play();
}

void WeeklyTournamentUIController::Play() {
    // Both ways to play pass through here, so neither can start a match on data that needs a
    // reload.
    if (Tournament().NeedsDataRefresh())
        return ApplicationManager::inst->ShowSimpleError("weekly_tournament_needs_reload", true);
    // Copied because the callback may run after the player has browsed to another day.
    const int dayPlayed = viewDayNdx;
    // The match call takes days from 0, so day 3 goes out as 2.
    GameController::inst->HandleTournamentPlay(dayPlayed - 1,
                                               {this, [this, dayPlayed] { OnOutOfDate(dayPlayed); }});
}

void WeeklyTournamentUIController::OnOutOfDate(int dayPlayed) {
    const WeeklyTournamentManager& manager = Tournament();
    // A match asked for on day 3 and turned down on day 4 asks for a reload. If the data is
    // current and the day unchanged, the connection is blamed instead.
    const bool isStale = manager.NeedsDataRefresh() || manager.GetCurrentDay() != dayPlayed;
    ApplicationManager::inst->ShowSimpleError(
        isStale ? "weekly_tournament_needs_reload" : "Party_GenericConnectionError", true);
}

// The info view.

VM_DESCRIBE(WeeklyTournamentInfoUIController, PCGBehaviour) {
    VM_FIELDS(tournamentTierLabel, tournamentTierIcon, tournamentIdLabel, tournamentTimeRemainingLabels,
              onTutorialUpsell, onTournamentActive, onTournamentOver);
    VM_ACTIONS(OnWillShow, OnWillShowForTutorial);
}

void WeeklyTournamentInfoUIController::OnCreate() {
    icons = New<AsyncSpriteAssigner>();
}

// This view has no Update, so the time left stays as it was at the moment of showing.
void WeeklyTournamentInfoUIController::OnWillShow() {
    if (!icons) OnCreate();
    const Ptr<WeeklyTournamentManager>& manager = PlayerManager::inst->GetWeeklyTournamentManager();
    if (!manager || !manager->IsActive()) {
        GameUtils::LogProduction("Viewing tournament when not active");
        return onTournamentOver.Invoke();
    }
    onTournamentActive.Invoke();
    ShowText(tournamentIdLabel, "#" + manager->GetTournamentDisplayId());
    ShowTournamentTier(manager->GetCurrentTournamentTierConfig(), tournamentTierLabel, tournamentTierIcon,
                       *icons);
    ShowTexts(tournamentTimeRemainingLabels,
              GameUtils::SpanToTimeStringWithSoon(manager->GetTournamentTimeRemaining()));
}

}  // namespace vm
