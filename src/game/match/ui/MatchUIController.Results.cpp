/*
 * Handles the end of a match in two stages. The completion and reward messages are taken in as
 * they arrive: the first announces the outcome and brings the HUD to its final progress, the
 * second stores the reward and reports it to analytics. ShowStats and ShowRewards then bring up
 * the screens, and ShowRewards relies on the reward message having been handled, because it reads
 * the noReward flag kept from it.
 */
#include "game/match/ui/MatchUIController.h"

#include "game/economy/CurrencySO.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationManager.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/match/MatchController.h"
#include "game/match/TierMapSO.h"
#include "game/match/connection/RaidNetworkController.h"
#include "game/match/ui/MatchCompleteUIController.h"
#include "game/match/ui/MatchRewardsUIController.h"
#include "game/player/PlayerManager.h"

namespace vm {
namespace {

/// It has no results screens, and is left by itself.
constexpr std::string_view kTutorialMap = "Tutorial_Map1";
// Only this negative value is announced as a tie; another negative winner raises no outcome event
// unless the match was concluded.
constexpr int kNoWinner = -1;

}  // namespace

void MatchUIController::OnMatchComplete(const EventData& data) {
    const Dict message = data.GetValue().AsDict();
    RaidNetworkController::inst->ClearReconnectInfo(false);
    if (matchCompleteUIController) matchCompleteUIController->Initialize(message);
    onMatchCompleteActions.Invoke();
    // Raised in addition to the general completion event and the win, loss or tie that follows.
    if (MatchController::inst->IsTournamentMatch) onTournamentCompleteAction.Invoke();
    AnnounceOutcome(message);
    ShowFinalProgress(message);
    ReportScreen("Complete");

    if (tierMap->Name() == kTutorialMap) {
        GameOperationsDirector::inst->DelayedAction(GetObject(), TutorialVictoryDelay,
                                                    {MatchController::inst, &MatchController::HandleOnExit});
    }
}

void MatchUIController::AnnounceOutcome(const Dict& message) const {
    const MatchController& match = *MatchController::inst;
    const int winner = message.GetInt("winner");
    // The reason is tested before the winner, so a concluded match never announces a win or a
    // loss, even if the message names a winning team.
    if (message.GetInt("reason") == static_cast<int>(MatchEndReason::Conclude)) {
        (match.IsCustomMatch ? onCustomMatchConcludedActions : onMatchTieActions).Invoke();
    } else if (winner == kNoWinner) {
        onMatchTieActions.Invoke();
    } else if (winner >= 0) {
        (match.IsMyTeam(winner) ? onMatchWinActions : onMatchLoseActions).Invoke();
    }
}

void MatchUIController::ShowFinalProgress(const Dict& message) const {
    // Both lists are needed. Without them the HUD keeps the progress it last showed.
    if (!message.Contains("t") || !message.Contains("p")) return;
    const List tiers = message.GetList("t");
    const List fractions = message.GetList("p");  // Unlike each tick's, these are not in hundredths.
    const int ours = MatchController::inst->GetTeam();
    const int theirs = MatchController::inst->GetOtherTeam();

    MatchProgress progress;
    // Both lists are indexed by team number, so they must reach as far as the higher of the two
    // teams.
    progress.Tier = tiers[ours].AsInt();
    progress.TierProgress = fractions[ours].AsFloat();
    progress.OtherTier = tiers[theirs].AsInt();
    progress.OtherTierProgress = fractions[theirs].AsFloat();
    progress.ReadPlayerFacingProgress(message, ours);
    // ShowProgress does not record the style it shows, so these calls still compare with the style
    // of the last completed tick.
    ShowProgress(progress, true);
    ShowProgress(progress, false);
}

void MatchUIController::OnMatchReward(const EventData& data) {
    const Dict reward = data.GetValue().AsDict();
    if (matchRewardsUIController) matchRewardsUIController->Initialize(reward);
    if (reward.GetBool("endOfContent")) PlayerManager::inst->MarkShowEndOfContentOnNextRetrieve = true;
    // Kept for ShowRewards, which chooses its screen by it.
    noReward = reward.GetBool("noReward");
    reward.TryGetBool("videoOffer", ApplicationManager::inst->shouldShowVideoPopup);
    ReportRewards(reward);
    ReportScreen("Reward");
    // Comes last, so that listeners find the reward stored and noReward up to date.
    onRewardsReadyAction.Invoke();
}

void MatchUIController::ReportRewards(const Dict& reward) const {
    AnalyticsManager::SetUserProperty("tier", std::to_string(reward.GetInt("tier")));
    AnalyticsManager::SetUserProperty("trophies", std::to_string(reward.GetInt("trophies")));
    // One id is shared by the analytics event and the resource event, so that the two can be
    // matched.
    const std::string transactionId = PlayerManager::NewTransactionId();
    const bool isCapped = reward.GetBool("rewardMax");
    AnalyticsManager::LogEvent("match_rewards2", Dict{{"trans_id", transactionId},
                                                      {"trophy_delta", reward.GetInt("trophyDelta")},
                                                      {"uptier", reward.GetBool("uptier") ? 1 : 0},
                                                      {"win", reward.GetBool("win") ? 1 : 0},
                                                      {"reward_max", isCapped ? 1 : 0}});

    const int amount = reward.GetInt("rewardAmount");
    const std::string currencyName = reward.GetString("rewardType");
    // Only a real gain counts as a resource change. A capped reward, an amount of zero or less, or
    // an unnamed currency stops here, after the analytics event has already been logged.
    if (isCapped || amount <= 0 || currencyName.empty()) return;
    if (const Asset<CurrencySO> currency = PlayerManager::inst->GetCurrencyByName(currencyName)) {
        PlayerManager::RaiseResourceUpdatedEvent({transactionId, "match_reward", "", tierMap->Name(), ""},
                                                 *currency, amount);
    }
}

void MatchUIController::ShowStats() {
    ReportScreen("ShowStats");
    (tierMap->singlePlayer ? onShowNoStatsAction : onShowStatsAction).Invoke();
    // Follows the event, so the bars start to refill after the chosen screen has been announced.
    RefreshProgress();
}

void MatchUIController::ShowRewards() {
    ReportScreen("ShowRewards");
    // This path never touches the rewards controller. Past it the controller must exist, although
    // OnMatchReward treats it as optional.
    if (noReward) return onShowNoRewardAction.Invoke();
    matchRewardsUIController->OnWillShow();
    onShowRewardsAction.Invoke();
}

}  // namespace vm
