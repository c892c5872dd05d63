/*
 * Chooses what the tile shows and keeps its countdown going. OnEnable calls RebuildTournamentState
 * when there is data of a current or previous tournament, and otherwise shows the wait for the
 * next. The rebuild picks the current or the previous view and records lastDay, lastMinute and
 * inProcessingState as they apply; Update compares these with the manager's state on later frames.
 * Collecting a reward leads back to the rebuild, which may then pick the other view. Icons come in
 * later, through asynchronous loads.
 */
#include "game/events/ui/TournamentEventEntryUIController.h"

#include <cmath>

#include "engine/assets/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "game/economy/RewardSO.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/ui/UIEventAsset.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerManager.h"
#include "game/tournament/TournamentConfigSO.h"
#include "game/tournament/WeeklyTournamentManager.h"

namespace vm {
namespace {

// Null until there is a player manager with a tournament manager, so OnEnable, Update and
// CollectReward test the result before they go on.
WeeklyTournamentManager* Tournament() {
    return PlayerManager::inst ? PlayerManager::inst->GetWeeklyTournamentManager().Get() : nullptr;
}

// The minute within the hour, used to notice that a countdown's text is due for a change: 3725
// seconds are 62 whole minutes and give 2. Negative time counts as 0.
int MinutesOf(double seconds) {
    return static_cast<int>(std::floor(std::max(seconds, 0.0) / 60)) % 60;
}

}  // namespace

VM_DESCRIBE(TournamentEventEntryUIController, PCGBehaviour) {
    VM_FIELDS(tournamentTierLabel, tournamentTierIcon, tournamentKeyArtImage, defaultKeyArtSprite,
              rewardIcons, currentDayLabel, nextTournamentTimeRemainingLabel, dayTimeRemainingLabel,
              totalPointsLabel, currentRankLabel, previousTotalPointsLabel, previousRankLabel,
              onHasPlayedDaily, onHasNotPlayedDaily, onTournamentNotYetEntered, onTournamentEntered,
              onShowPrevious, onShowCurrent, onShowNoTournamentActive, onWithinProcessingWindow,
              onRewardToCollect, onRewardCollected, eventShowPreviousLeaderboard,
              eventShowCurrentLeaderboard);
    VM_ACTIONS(ShowLeaderboard, CollectReward);
}

void TournamentEventEntryUIController::OnEnable() {
    const WeeklyTournamentManager* tournament = Tournament();
    if (!tournament) return;
    if (tournament->HasCurrentTournamentData() || tournament->HasPreviousTournamentData()) {
        (tournament->HasUsedFreePlay() ? onHasPlayedDaily : onHasNotPlayedDaily).Invoke();
        return RebuildTournamentState();
    }
    ShowText(nextTournamentTimeRemainingLabel,
             GameUtils::SpanToTimeStringWithSoon(tournament->NextTournamentTimeRemaining()));
    onShowNoTournamentActive.Invoke();
    ShowTier(tournament->GetCurrentTournamentTierConfig(), tournament->GetCurrentTournamentKeyArtOverride());
}

void TournamentEventEntryUIController::ShowTier(const Asset<TournamentTierSO>& tier,
                                                const Asset<Sprite>& keyArt) {
    // Set before the check of the tier, so that a missing tier still leaves the tile with its
    // override or default art.
    ShowSprite(tournamentKeyArtImage, keyArt ? keyArt : defaultKeyArtSprite);
    if (!tier) return;
    ShowText(tournamentTierLabel, tier->title.Translate());
    tier->iconRef.LoadOrDefaultAsync().Then({this, [this](const Task<AssetHandle<const Sprite>>& load) {
                                                 // A failed load keeps the icon that is already
                                                 // shown.
                                                 if (!load.IsSucceeded()) return;
                                                 tierIcon = load.Result();
                                                 ShowSprite(tournamentTierIcon, tierIcon.Asset());
                                             }});
}

// Needs the tournament manager to exist, as OnEnable and Update make sure before they call.
void TournamentEventEntryUIController::RebuildTournamentState() {
    const WeeklyTournamentManager& tournament = *Tournament();
    // An uncollected reward keeps the previous tournament on the tile even while a new one runs.
    // With an active tournament and previous data, this is false until HasCollectedReward turns
    // true, and the next rebuild then shows the current one.
    const bool showsCurrent =
        tournament.IsActive() && (!tournament.HasPreviousTournamentData() || tournament.HasCollectedReward());
    if (showsCurrent) {
        showingCurrentTournament = true;
        onShowCurrent.Invoke();
        const int points = tournament.GetTournamentPoints();
        ShowNumber(totalPointsLabel, points);
        // With 0 points the rank is not asked for, and a dash takes its place.
        if (points == 0) {
            ShowText(currentRankLabel, "-");
        } else {
            ShowNumber(currentRankLabel, tournament.GetTournamentRank());
        }
        // lastDay and lastMinute are taken together with the labels they belong to, so Update does
        // not write the same text again on the next frame.
        lastDay = tournament.GetCurrentDay();
        ShowText(currentDayLabel, Localization::Format("tournament_day{0}_title_label", lastDay));
        lastMinute = MinutesOf(tournament.GetDayTimeRemaining());
        ShowText(dayTimeRemainingLabel,
                 GameUtils::SpanToTimeStringWithSoon(tournament.GetDayTimeRemaining()));
        ShowTier(tournament.GetCurrentTournamentTierConfig(),
                 tournament.GetCurrentTournamentKeyArtOverride());
        (tournament.HasEnteredTournament() ? onTournamentEntered : onTournamentNotYetEntered).Invoke();
        return;
    }

    showingCurrentTournament = false;
    onShowPrevious.Invoke();
    ShowNumber(previousTotalPointsLabel, tournament.GetLastTournamentPoints());
    ShowNumber(previousRankLabel, tournament.GetLastTournamentRank());
    // When the next tournament already runs there is no wait to count down, so a fixed text
    // replaces the time.
    if (tournament.IsActive()) {
        ShowText(nextTournamentTimeRemainingLabel,
                 Localization::Translate("tournament_timer_active_now_label"));
    } else {
        lastMinute = MinutesOf(tournament.NextTournamentTimeRemaining());
        ShowText(nextTournamentTimeRemainingLabel,
                 GameUtils::SpanToTimeStringWithSoon(tournament.NextTournamentTimeRemaining()));
    }
    ShowTier(tournament.GetPreviousTournamentTierConfig(), tournament.GetPreviousTournamentKeyArtOverride());
    // Once entered, the processing state holds through later rebuilds, even after the window has
    // closed. The reward events are then not raised; instead Update uses the flag to see that the
    // window is over and asks for a reload.
    if (tournament.IsWithinProcessingWindow() || inProcessingState) {
        inProcessingState = true;
        onWithinProcessingWindow.Invoke();
    } else {
        (tournament.HasCollectedReward() ? onRewardCollected : onRewardToCollect).Invoke();
    }
    ShowRewardIcons();
}

void TournamentEventEntryUIController::ShowRewardIcons() {
    const Asset<RewardSO> reward = Tournament()->GetRewardToCollect();
    // Without images, a reward or a valid icon reference, what is shown stays untouched.
    if (rewardIcons.empty() || !reward || reward->iconRef.IsNullOrInvalid()) return;
    reward->iconRef.LoadOrDefaultAsync().Then({this, [this](const Task<AssetHandle<const Sprite>>& load) {
                                                   // Unlike in ShowTier, a failed load is stored too,
                                                   // as an empty handle, so rewardIcon does not go on
                                                   // holding the sprite of an earlier reward.
                                                   rewardIcon = load.IsSucceeded()
                                                                    ? load.Result()
                                                                    : AssetHandle<const Sprite>();
                                                   for (const Ref<Image>& icon : rewardIcons)
                                                       ShowSprite(icon, rewardIcon.Asset());
                                               }});
}

void TournamentEventEntryUIController::Update() {
    const WeeklyTournamentManager* tournament = Tournament();
    if (!tournament) return;
    const bool processingEnded = inProcessingState && !tournament->IsWithinProcessingWindow();
    // The flag is not cleared again, so this object prompts once and not on every frame while the
    // condition lasts. The true passed to ShowSimpleError makes the game reload after the popup is
    // closed.
    if (!refreshPromptShown && (tournament->NeedsDataRefresh() || processingEnded)) {
        refreshPromptShown = true;
        ApplicationManager::inst->ShowSimpleError(Localization::Translate("weekly_tournament_needs_reload"),
                                                  true);
    }
    if (tournament->HasCurrentTournamentData()) {
        // The previous view leaves lastDay alone. Without this test, a day that differs would
        // rebuild the tile on every frame until the reward is collected.
        const bool holdsLastReward =
            tournament->HasPreviousTournamentData() && !tournament->HasCollectedReward();
        if (tournament->GetCurrentDay() != lastDay && !holdsLastReward) RebuildTournamentState();
        const double left = tournament->GetDayTimeRemaining();
        // The text is formatted again only when the minute changes: 3725 and 3720 seconds both
        // give 2 and stop here, while 3719 gives 1 and goes on.
        if (MinutesOf(left) == lastMinute) return;
        lastMinute = MinutesOf(left);
        return ShowText(dayTimeRemainingLabel, GameUtils::SpanToTimeStringWithSoon(left));
    }
    const double untilNext = tournament->NextTournamentTimeRemaining();
    if (MinutesOf(untilNext) == lastMinute) return;
    lastMinute = MinutesOf(untilNext);
    ShowText(nextTournamentTimeRemainingLabel, GameUtils::SpanToTimeStringWithSoon(untilNext));
}

void TournamentEventEntryUIController::ShowLeaderboard() {
    // Follows the view that the last rebuild chose, so the board opened belongs to the tournament
    // on the tile.
    const Asset<UIEventAsset>& event =
        showingCurrentTournament ? eventShowCurrentLeaderboard : eventShowPreviousLeaderboard;
    if (event) event->Raise();
}

void TournamentEventEntryUIController::CollectReward() {
    // The rebuild waits for the manager's callback, so that it reads the state after the
    // collection and not before it.
    if (WeeklyTournamentManager* tournament = Tournament())
        tournament->CollectReward({this, [this] { RebuildTournamentState(); }});
}

}  // namespace vm
