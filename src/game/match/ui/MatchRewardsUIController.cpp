/*
 * Presents a match's rewards as a chain of timed reveals. Initialize only stores the message, and
 * OnWillShow later fills the labels and schedules the reveal events. The sections share
 * revealTime, which each one pushes on by its own delays, so their order in OnWillShow is the
 * order on screen and a hidden section takes up no time. The season pass comes last, because it
 * needs the tokens counted by the token pool and the quests and starts after their reveals.
 */
#include "game/match/ui/MatchRewardsUIController.h"

#include "core/Codec.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ProgressBar.h"
#include "game/economy/CurrencySO.h"
#include "game/economy/ui/DisplayableUIController.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/ui/OptionalWidgets.h"
#include "game/foundation/util/GameUtils.h"
#include "game/liveops/season/BattlePassManager.h"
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
    VM_FIELDS(TokensTexts, TokenDoublersTexts, TokenDoublerBalanceTexts, TotalTokensTexts, OnTokensExhausted,
              OnHaveTokenDoublers, OnNoTokenDoublers, BannerHeroImage, BannerBackgroundImage, TitleTexts,
              CurrentTokensTexts, TokensToNextTexts, NewLevelTexts, NextLevelTexts, CurrentLevelTexts,
              TokenProgressBars, TokensAwardedTexts, LevelsAwardedTexts, OnLoadMaxLevel, OnLoadSeasonOver,
              TokenPoolTokensAwardedDelay, OnAnimateShowTokenPoolTokensAwarded, TokenPoolDoublersAwardedDelay,
              OnAnimateShowTokenPoolDoublersAwarded, TokenPoolTotalAwardedDelay,
              OnAnimateShowTokenPoolTotalAwarded, TokenProgressDelay, OnAnimateShowTokenProgressTotal,
              LevelProgressDelay, OnAnimateShowLevelProgressTotal);
}

void MatchRewardsUIController::Initialize(const Dict& reward) {
    if (ApplicationConstants::DevelopmentBuild) {
        GameUtils::LogDev("Match Rewards:\n" + Json::Write(reward, Json::Layout::Indented));
    }
    // Kept whole, because the screen may be shown long after the message came.
    rewardData = reward;
}

void MatchRewardsUIController::OnWillShow() {
    if (!rewardData) {
        return Log::Error(
            "Showing the Match Rewards flow before we got the rewards from the server! Data will be "
            "undefined.");
    }
    // A failure skips the sections that follow it, while the reveals already scheduled still run.
    try {
        // The clock starts over at each showing. The trophies' delay is counted here, which is why
        // ShowTrophies adds 0, and it holds back the later sections even when trophies are hidden.
        revealTime = TrophiesAwardedDelay;
        ShowTrophies(*rewardData);
        ShowTournamentPoints((*rewardData)["tournament"]);
        ShowCurrency(*rewardData);
        const Dict pass = rewardData->At("pass").AsDict();
        // The pool comes before the quests, as both push revealTime on. Its total is kept in a
        // variable so that the quests' tokens can be added to it.
        const int poolTokens = ShowTokenPool(pass);
        const int tokensAwarded = poolTokens + ShowQuests(pass);
        ShowSeasonPass(pass, tokensAwarded);
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "Exception showing the match rewards");
    }
}

void MatchRewardsUIController::RevealAfter(float delay, BetterEvent MatchRewardsUIController::* reveal) {
    // Delays add up, though each timer counts from now: with revealTime at 1, delays of 0.5 and 2
    // reveal at 1.5 and 3.5. The event is passed as a pointer to member and looked up when the
    // timer ends.
    revealTime += delay;
    GameOperationsDirector::inst->DelayedAction(GetObject(), revealTime,
                                                {this, [this, reveal] { (this->*reveal).Invoke(); }});
}

void MatchRewardsUIController::ShowTrophies(const Dict& reward) {
    if (!reward.GetBool("showTrophies")) return OnTrophiesShouldHide.Invoke();
    OnTrophiesShouldShow.Invoke();
    const PlayerManager& player = *PlayerManager::inst;
    const int trophies = reward.GetInt("trophies");
    // Held in 64 bits, so that std::abs has a valid result even for the lowest int.
    const std::int64_t delta = reward.GetInt("trophyDelta");
    const int nextRequirement =
        player.GetTierSOFromTier(player.GetCurrentTier() + 1)->trophyRequirementForTier;
    if (player.IsMaxTier()) OnTierMax.Invoke();
    // The label has no sign; the event that follows tells the direction, and a change of 0 counts
    // as a gain.
    ShowNumber(DeltaTrophiesTexts, std::abs(delta));
    (delta < 0 ? OnTrophiesLost : OnTrophiesGained).Invoke();
    ShowNumber(CurrentTrophiesTexts, trophies);
    ShowNumber(TrophiesToNextTexts, nextRequirement);
    for (const Ref<ProgressBar>& bar : TrophiesProgressBars) {
        bar->SetMax(static_cast<float>(nextRequirement));
        bar->SetMin(static_cast<float>(player.GetCurrentTierSO()->trophyRequirementForTier));
        // After a gain the bar starts at the total that PlayerManager holds and moves to the
        // reward's. After a loss it starts at the new total, so the next line leaves it where it
        // is.
        bar->SetValueInstantly(static_cast<float>(delta < 0 ? trophies : player.GetTrophies()));
        bar->SetValue(static_cast<float>(trophies));
    }
    RevealAfter(0, &MatchRewardsUIController::OnAnimateShowTrophiesAwarded);
}

void MatchRewardsUIController::ShowTournamentPoints(const Value& tournament) {
    // A reward without tournament data hides the section and adds no delay.
    if (!tournament.IsDict()) return OnTournamentPointsShouldHide.Invoke();
    OnTournamentPointsShouldShow.Invoke();
    const int points = tournament.AsDict().GetInt("points");
    const std::int64_t delta = tournament.AsDict().GetInt("pointsDelta");
    ShowNumber(CurrentTournamentPointsTexts, points);
    ShowNumber(DeltaTournamentPointsTexts, std::abs(delta));
    // When the change equals the total, the player had 0 before: 40 points with a change of 40 are
    // the first ones.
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
    // A blank name or an amount below 1 hides the section before the currency is looked up.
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
    // Without quests, or without the container or template to show them, the section adds no
    // tokens and no delay.
    if (!entries.IsList() || entries.AsList().IsEmpty() || !QuestsContainer || !QuestElementTemplate)
        return 0;
    OnQuestProgressMade.Invoke();
    QuestsContainer->DestroyChildren();
    // Scheduled before the rows are made, so that the first row's start time already includes
    // QuestsDelay.
    RevealAfter(QuestsDelay, &MatchRewardsUIController::OnAnimateShowQuests);
    int tokens = 0;
    const QuestManager& quests = *PlayerManager::inst->GetQuestManager();
    for (const Value& entry : entries.AsList()) {
        // One that this client does not know is left out.
        const Asset<QuestConfigSO> quest = quests.GetQuestByName(entry["name"].ToString());
        if (!quest || !entry.IsDict()) continue;
        const Ref<QuestEntryUIController> row = Instantiate(QuestElementTemplate, QuestsContainer);
        row->Initialize(entry.AsDict(), revealTime, quest);
        // Each row starts when the one before it has finished. If the quests are revealed at 4 and
        // two rows take 1.5 and 1, they start at 4 and 5.5, and what follows counts from 6.5.
        revealTime += row->GetProgressAnimationTime();
        // Only a completed quest adds its tokens to the sum for the season pass.
        if (row->IsComplete()) tokens += row->GetTokenAward();
    }
    return tokens;
}

int MatchRewardsUIController::ShowTokenPool(const Dict& pass) {
    // A pass without token progress runs none of the token events and counts as 0 tokens.
    if (!pass["tokenProgress"].IsDict()) return 0;
    const Dict progress = pass.GetDict("tokenProgress");
    const int tokens = progress.GetInt("tokens");
    const int doublers = progress.GetInt("double");
    const int doublerBalance = progress.GetInt("doubleBalance");
    // The pool counts as exhausted only if nothing is left in it and this match drew nothing from
    // it. The next line recognizes that by a delay of 0, so TokenPoolTokensAwardedDelay has to be
    // above 0.
    const float poolDelay = progress.GetInt("tokenPool") > 0 || tokens > 0 ? TokenPoolTokensAwardedDelay : 0;
    if (poolDelay == 0) OnTokensExhausted.Invoke();
    (doublerBalance > 0 || doublers > 0 ? OnHaveTokenDoublers : OnNoTokenDoublers).Invoke();
    ShowNumber(TokensTexts, tokens);
    ShowNumber(TokenDoublersTexts, doublers);
    ShowNumber(TokenDoublerBalanceTexts, doublerBalance);
    // Doublers count as extra tokens: 30 tokens and 10 doublers make 40, which is also the value
    // returned.
    ShowNumber(TotalTokensTexts, tokens + doublers);
    RevealAfter(poolDelay, &MatchRewardsUIController::OnAnimateShowTokenPoolTokensAwarded);
    // Without doublers their reveal is skipped along with its delay, and the total follows sooner.
    if (doublers >= 1)
        RevealAfter(TokenPoolDoublersAwardedDelay,
                    &MatchRewardsUIController::OnAnimateShowTokenPoolDoublersAwarded);
    RevealAfter(TokenPoolTotalAwardedDelay, &MatchRewardsUIController::OnAnimateShowTokenPoolTotalAwarded);
    return tokens + doublers;
}

/// The document still holds the pass as it was before the match, and the reward the pass after it.
void MatchRewardsUIController::ShowSeasonPass(const Dict& pass, int tokensAwarded) {
    const BattlePassManager& season = *PlayerManager::inst->GetBattlePassManager();
    ShowSprite(BannerHeroImage, season.GetCurrentSeasonHeroSprite());
    ShowSprite(BannerBackgroundImage, season.GetCurrentSeasonBackgroundSprite());
    for (const Ref<Label>& text : TitleTexts) ShowText(text, season.GetCurrentSeasonTitle());
    const int oldTokens = season.GetTokens();
    const int oldTokensToNext = season.GetTokensToNext();
    const int oldLevel = season.GetLevel();
    const int newLevel = pass.GetInt("level");
    // Adds the growth in end rewards to the growth in level. Going from level 49 to 50, with end
    // rewards rising from 0 to 2, gives 2 - 0 + 50 - 49 = 3.
    const int levelsGained =
        pass.GetInt("endRewards") - season.GetNumEndRewardsToCollect() + newLevel - oldLevel;
    ShowNumber(CurrentTokensTexts, oldTokens);
    ShowNumber(TokensToNextTexts, oldTokensToNext);
    ShowNumber(NextLevelTexts, season.GetNextLevel());
    ShowNumber(CurrentLevelTexts, oldLevel);
    ShowNumber(NewLevelTexts, newLevel);
    ShowNumber(TokensAwardedTexts, tokensAwarded);
    ShowNumber(LevelsAwardedTexts, levelsGained);
    for (const Ref<ProgressBar>& bar : TokenProgressBars) {
        // The bars start at the state before the match, with the old level's requirement as their
        // maximum, so that RevealTokenProgress has something to move from.
        bar->SetMax(static_cast<float>(oldTokensToNext));
        bar->SetValueInstantly(static_cast<float>(oldTokens));
    }
    const int newTokens = pass.GetInt("tokens");
    // Bypasses RevealAfter because this call carries values. revealTime is left unchanged, as no
    // later section counts from it.
    GameOperationsDirector::inst->DelayedAction(
        GetObject(), revealTime + TokenProgressDelay,
        {this, [this, newTokens, levelsGained] { RevealTokenProgress(newTokens, levelsGained); }});
    if (season.IsMaxLevel()) OnLoadMaxLevel.Invoke();
    if (season.IsSeasonOver()) OnLoadSeasonOver.Invoke();
}

/// A bar that passed a level fills up, and the new level follows once it is full.
void MatchRewardsUIController::RevealTokenProgress(int newTokens, int levelsGained) {
    OnAnimateShowTokenProgressTotal.Invoke();
    // Stays 0 when there are no bars, so the new level then waits for LevelProgressDelay alone.
    float finalDelay = 0;
    for (const Ref<ProgressBar>& bar : TokenProgressBars) {
        if (levelsGained <= 0) {
            bar->SetValue(static_cast<float>(newTokens));
        } else {
            finalDelay = std::max(finalDelay, bar->Duration);
            // Fills to the old maximum instead of newTokens, which belongs to the level reached
            // and would not fit the old requirement.
            bar->SetValue(bar->GetMax());
        }
    }
    if (levelsGained <= 0) return;
    // Waits for the slowest bar, so that all of them are full before the new level appears.
    GameOperationsDirector::inst->DelayedAction(GetObject(), finalDelay + LevelProgressDelay,
                                                {this, [this] { OnAnimateShowLevelProgressTotal.Invoke(); }});
}

}  // namespace vm
