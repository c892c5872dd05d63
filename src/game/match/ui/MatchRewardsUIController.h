#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class DisplayableRewardUIController;
class Image;
class Label;
class ProgressBar;
class QuestEntryUIController;

/// What the match earned, revealed section by section. The player document is still the one from before the
/// match, so it gives the old values and the server's "reward" message the new ones.
class MatchRewardsUIController : public PCGBehaviour {
public:
    using Labels = std::vector<Ref<Label>>;

    Labels DeltaTrophiesTexts;
    Labels CurrentTrophiesTexts;
    Labels TrophiesToNextTexts;
    std::vector<Ref<ProgressBar>> TrophiesProgressBars;
    BetterEvent OnTrophiesShouldShow;
    BetterEvent OnTrophiesShouldHide;
    BetterEvent OnTrophiesGained;
    BetterEvent OnTrophiesLost;
    BetterEvent OnTierMax;

    Labels DeltaTournamentPointsTexts;
    Labels CurrentTournamentPointsTexts;
    BetterEvent OnTournamentPointsShouldShow;
    BetterEvent OnTournamentPointsShouldHide;
    BetterEvent OnTournamentPointsGained;
    BetterEvent OnTournamentPointsLost;
    /// All of the player's points came from this match.
    BetterEvent OnTournamentPointsFirst;

    std::vector<Ref<DisplayableRewardUIController>> RewardUIControllers;
    BetterEvent onRewardShouldShow;
    BetterEvent onRewardShouldHide;
    BetterEvent onRewardGained;
    BetterEvent onRewardLimitReached;

    Labels TokensTexts;
    Labels TokenDoublersTexts;
    Labels TokenDoublerBalanceTexts;
    Labels TotalTokensTexts;
    BetterEvent OnTokensExhausted;
    BetterEvent OnHaveTokenDoublers;
    BetterEvent OnNoTokenDoublers;

    // The season pass: what it was before the match, and the level it reached.
    Ref<Image> BannerHeroImage;
    Ref<Image> BannerBackgroundImage;
    Labels TitleTexts;
    Labels CurrentTokensTexts;
    Labels TokensToNextTexts;
    Labels NewLevelTexts;
    Labels NextLevelTexts;
    Labels CurrentLevelTexts;
    std::vector<Ref<ProgressBar>> TokenProgressBars;
    Labels TokensAwardedTexts;
    Labels LevelsAwardedTexts;
    BetterEvent OnLoadMaxLevel;
    BetterEvent OnLoadSeasonOver;

    // Each reveal comes its delay, in seconds, after the one before.
    float TrophiesAwardedDelay = 0.5f;
    BetterEvent OnAnimateShowTrophiesAwarded;
    float TournamentPointsAwardedDelay = 0.25f;
    BetterEvent OnAnimateShowTournamentPointsAwarded;
    float RewardAwardedDelay = 0.25f;
    BetterEvent OnAnimateShowRewardAwarded;
    float TokenPoolTokensAwardedDelay = 0.5f;
    BetterEvent OnAnimateShowTokenPoolTokensAwarded;
    float TokenPoolDoublersAwardedDelay = 0.5f;
    BetterEvent OnAnimateShowTokenPoolDoublersAwarded;
    float TokenPoolTotalAwardedDelay = 0.5f;
    BetterEvent OnAnimateShowTokenPoolTotalAwarded;
    float TokenProgressDelay = 0.5f;
    BetterEvent OnAnimateShowTokenProgressTotal;
    float LevelProgressDelay = 0.2f;
    BetterEvent OnAnimateShowLevelProgressTotal;

    // The quests that the match moved on, whose bars fill one after another.
    Ref<GameObject> QuestsContainer;
    Template<QuestEntryUIController> QuestElementTemplate;
    BetterEvent OnQuestProgressMade;
    float QuestsDelay = 0.5f;
    BetterEvent OnAnimateShowQuests;

    /// Only keeps the reward, until the player comes to this screen.
    void Initialize(const Dict& reward);
    /// Fills the screen and starts the reveals.
    void OnWillShow();

private:
    void ShowTrophies(const Dict& reward);
    void ShowTournamentPoints(const Value& tournament);
    void ShowCurrency(const Dict& reward);
    /// Gives the tokens of the quests that the match completed.
    int ShowQuests(const Value& pass);
    /// Gives the tokens awarded, doublers included.
    int ShowTokenPool(const Dict& pass);
    void ShowSeasonPass(const Dict& pass, int tokensAwarded);
    void RevealTokenProgress(int newTokens, int levelsGained);
    void RevealAfter(float delay, BetterEvent MatchRewardsUIController::* reveal);

    std::optional<Dict> rewardData;
    /// When the last reveal so far is due, counted from OnWillShow.
    float revealTime = 0;
};

}  // namespace vm
