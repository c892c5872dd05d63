#include "game/match/ui/MatchRewardsUIController.h"

#include "core/Codec.h"
#include "engine/ui/ProgressBar.h"
#include "game/economy/CurrencySO.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/util/GameUtils.h"
#include "game/liveops/season/QuestManager.h"
#include "game/liveops/season/ui/QuestEntryUIController.h"
#include "game/player/PlayerManager.h"
#include "game/progression/TierSO.h"

namespace vm {

VM_DESCRIBE(MatchRewardsUIController, PCGBehaviour) {
    VM_FIELDS(DeltaTrophiesTexts, CurrentTrophiesTexts, TrophiesToNextTexts, TrophiesProgressBars,
              OnTrophiesShouldShow, OnTrophiesShouldHide, OnTrophiesGained, OnTrophiesLost, OnTierMax,
              DeltaTournamentPointsTexts, CurrentTournamentPointsTexts, OnTournamentPointsShouldShow,
              OnTournamentPointsShouldHide, OnTournamentPointsGained, OnTournamentPointsLost,
              OnTournamentPointsFirst, RewardUIControllers, onRewardShouldShow, onRewardShouldHide,
              onRewardGained, onRewardLimitReached, TrophiesAwardedDelay, OnAnimateShowTrophiesAwarded,
              TournamentPointsAwardedDelay, OnAnimateShowTournamentPointsAwarded, RewardAwardedDelay,
              OnAnimateShowRewardAwarded, QuestsContainer, QuestElementTemplate, OnQuestProgressMade,
              QuestsDelay, OnAnimateShowQuests);
}

void MatchRewardsUIController::Initialize(const Dict& reward) {
    if (ApplicationConstants::DevelopmentBuild) {
        GameUtils::LogDev("Match Rewards:\n" + Json::Write(reward, Json::Layout::Indented));
    }
    rewardData = reward;
}

void MatchRewardsUIController::OnWillShow() {
    if (!rewardData) {
        return Log::Error(
            "Showing the Match Rewards flow before we got the rewards from the server! Data will be "
            "undefined.");
    }
    try {
        revealTime = TrophiesAwardedDelay;
        ShowTrophies(*rewardData);
        ShowTournamentPoints((*rewardData)["tournament"]);
        ShowCurrency(*rewardData);
        ShowQuests((*rewardData)["pass"]);
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "Exception showing the match rewards");
    }
}

void MatchRewardsUIController::RevealAfter(float delay, BetterEvent MatchRewardsUIController::* reveal) {
    revealTime += delay;
    GameOperationsDirector::inst->DelayedAction(GetObject(), revealTime,
                                                {this, [this, reveal] { (this->*reveal).Invoke(); }});
}

void MatchRewardsUIController::ShowTrophies(const Dict& reward) {
    if (!reward.GetBool("showTrophies")) return OnTrophiesShouldHide.Invoke();
    OnTrophiesShouldShow.Invoke();
    const PlayerManager& player = *PlayerManager::inst;
    const int trophies = reward.GetInt("trophies");
    const std::int64_t delta = reward.GetInt("trophyDelta");
    const int nextRequirement =
        player.GetTierSOFromTier(player.GetCurrentTier() + 1)->trophyRequirementForTier;
    if (player.IsMaxTier()) OnTierMax.Invoke();
    ShowNumber(DeltaTrophiesTexts, std::abs(delta));
    (delta < 0 ? OnTrophiesLost : OnTrophiesGained).Invoke();
    ShowNumber(CurrentTrophiesTexts, trophies);
    ShowNumber(TrophiesToNextTexts, nextRequirement);
    for (const Ref<ProgressBar>& bar : TrophiesProgressBars) {
        bar->SetMax(static_cast<float>(nextRequirement));
        bar->SetMin(static_cast<float>(player.GetCurrentTierSO()->trophyRequirementForTier));
        bar->SetValueInstantly(static_cast<float>(delta < 0 ? trophies : player.GetTrophies()));
        bar->SetValue(static_cast<float>(trophies));
    }
    RevealAfter(0, &MatchRewardsUIController::OnAnimateShowTrophiesAwarded);
}

void MatchRewardsUIController::ShowTournamentPoints(const Value& tournament) {
    if (!tournament.IsDict()) return OnTournamentPointsShouldHide.Invoke();
    OnTournamentPointsShouldShow.Invoke();
    const int points = tournament.AsDict().GetInt("points");
    const std::int64_t delta = tournament.AsDict().GetInt("pointsDelta");
    ShowNumber(CurrentTournamentPointsTexts, points);
    ShowNumber(DeltaTournamentPointsTexts, std::abs(delta));
    if (points == delta) {
        OnTournamentPointsFirst.Invoke();
    } else {
        (delta >= 1 ? OnTournamentPointsGained : OnTournamentPointsLost).Invoke();
    }
    RevealAfter(TournamentPointsAwardedDelay,
                &MatchRewardsUIController::OnAnimateShowTournamentPointsAwarded);
}

void MatchRewardsUIController::ShowCurrency(const Dict& reward) {
    const std::string name = reward.GetString("rewardType");
    const int amount = reward.GetInt("rewardAmount");
    if (Text::Trim(name).empty() || amount < 1) return onRewardShouldHide.Invoke();
    const Asset<CurrencySO> currency = PlayerManager::inst->GetCurrencyByName(name);
    for (const Ref<DisplayableRewardUIController>& cell : RewardUIControllers)
        cell->Initialize(currency.Share(), amount);
    onRewardShouldShow.Invoke();
    (reward.GetBool("rewardMax") ? onRewardLimitReached : onRewardGained).Invoke();
    RevealAfter(RewardAwardedDelay, &MatchRewardsUIController::OnAnimateShowRewardAwarded);
}

int MatchRewardsUIController::ShowQuests(const Value& pass) {
    const Value& entries = pass["quests"];
    if (!entries.IsList() || entries.AsList().IsEmpty() || !QuestsContainer || !QuestElementTemplate)
        return 0;
    OnQuestProgressMade.Invoke();
    QuestsContainer->DestroyChildren();
    RevealAfter(QuestsDelay, &MatchRewardsUIController::OnAnimateShowQuests);
    int tokens = 0;
    const QuestManager& quests = *PlayerManager::inst->GetQuestManager();
    for (const Value& entry : entries.AsList()) {
        // One that this client does not know is left out.
        const Asset<QuestConfigSO> quest = quests.GetQuestByName(entry["name"].ToString());
        if (!quest || !entry.IsDict()) continue;
        const Ref<QuestEntryUIController> row = Instantiate(QuestElementTemplate, QuestsContainer);
        row->Initialize(entry.AsDict(), revealTime, quest);
        revealTime += row->GetProgressAnimationTime();
        if (row->IsComplete()) tokens += row->GetTokenAward();
    }
    return tokens;
}

}  // namespace vm
