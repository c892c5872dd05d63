// The season pass on screen: the pass screen with its level rows and their reward cells, the buy-level popup
// and the banner of the menus. Each fills lists of texts, pictures and bars, and raises a callback list for
// every state, which the scene turns into what shows.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class BattlePassManager;
class BattlePassRowUIController;
class Button;
class CanvasGroup;
class ChestInfoUIController;
class DisplayableRewardUIController;
class IDisplayableRewardLoadable;
class Image;
class Label;
class ProgressBar;
class RectTransform;
class ScrollJump;
class ScrollView;
class View;

using Labels = std::vector<Ref<Label>>;
using Images = std::vector<Ref<Image>>;

/// The season pass screen: the season, the player's tokens and level, the end rewards, the premium price,
/// and every level as a row. Rows are made a few a frame, on the director, so the build goes on while the
/// screen is hidden.
class BattlePassUIController : public PCGBehaviour {
public:
    Labels TitleTexts, SubtitleTexts, SeasonTimeRemaining, CurrentTokensTexts, TokensToNextTexts,
        NextLevelTexts, CurrentLevelTexts, CountOfEndRewardsToCollect, PremiumPassCostText;
    Images BannerHeroImages, BannerBackgroundImages, PremiumPassCostImage;
    std::vector<Ref<ProgressBar>> TokenProgressBars;
    std::vector<Ref<GameObject>> EndRewardBadges;
    Ref<ChestInfoUIController> ChestInfoPopup;
    Ref<RectTransform> RewardListContainer;
    Ref<RectTransform> EarnedContainer;
    Ref<RectTransform> UnearnedContainer;
    Ref<GameObject> EndRewardObject;
    Ref<ScrollJump> RewardsScrollJump;
    /// Where the first unearned level comes to rest, from the top of the list.
    float RewardsScrollOffset = 300;
    Ref<Button> CollectEndRewardButton;
    Template<GameObject> EarnedTransitionTemplate;
    Template<GameObject> UnearnedTransitionTemplate;
    Template<BattlePassRowUIController> RewardRowTemplate;
    BetterEvent OnLoadFreeModeAction, OnLoadPremiumModeAction, OnLoadMaxLevelAction, OnLoadSeasonOverAction,
        OnFirstOpenAction, OnShowUpsellAction, OnPremiumPassPurchasedAction, OnLevelPurchasedAction,
        OnEndRewardsToCollect, OnNoEndRewardsToCollect, OnCanAffordPassAction, OnCanNotAffordPassAction,
        OnGoingToShopAction;

    void PurchasePremiumBattlePass();
    void PurchaseNextLevel();
    void MarkUpsellSeen();
    void OnWillShow();
    void OnDidShow();
    void Rebuild();

private:
    /// Rows made before the list's layout is forced, and between frames.
    static constexpr int kRowsPerFrame = 7;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void ShowHeader(const BattlePassManager& pass);
    void ShowEndRewardCount(int count);
    void ShowPrice(const BattlePassManager& pass);
    void UpdateTimeLeft();
    Routine BuildRows();
    void AddRow(const BattlePassManager& pass, int level);
    /// Of the whole list, so that the containers' places are known.
    void ForceLayout();
    void ApplyVisibility(Vec2 scrolled = {});
    void ScrollToUnearned();
    void TapEndReward();
    void PreviewEndReward(const Asset<class RewardSO>& chest);
    void ShowNotEnoughCurrency(Asset<class CurrencySO> currency, int amount);

    std::int64_t lastMinute = -1;
    std::vector<Ref<BattlePassRowUIController>> rowUIControllers;
    bool isBuilt = false;
    RoutineHandle rowBuilder;
};

/// One level of the pass: its free and premium cells.
class BattlePassRowUIController : public PCGBehaviour {
public:
    Labels LevelTexts;
    Ref<GameObject> FreeObject;
    Ref<class BattlePassRewardUIController> FreeController;
    Ref<GameObject> PremiumObject;
    Ref<class BattlePassRewardUIController> PremiumController;
    BetterEvent OnEarned, OnUnearned, OnEarnedUE, OnUnearnedUE;

    /// Both items may be none.
    void Initialize(const Ref<BattlePassUIController>& screen, const Ref<ChestInfoUIController>& chestPopup,
                    int level, bool earned, bool premiumOwned,
                    const Asset<IDisplayableRewardLoadable>& freeItem, int freeQuantity,
                    const Asset<IDisplayableRewardLoadable>& premiumItem, int premiumQuantity);
    /// Shown or faded out by the screen's culling.
    void SetVisible(bool isVisible);
    Ref<RectTransform> Rect() const;

private:
    void OnCreate() override;

    Ref<CanvasGroup> fadeGroup;
};

/// One reward of a level: shows it and its state, collects it when it is earned, and otherwise says why not.
class BattlePassRewardUIController : public PCGBehaviour {
public:
    Ref<DisplayableRewardUIController> DisplayableRewardUIController;
    Ref<Button> CollectButton;
    BetterEvent OnEarned, OnUnearned, OnCollected, OnPremiumLocked, OnPremiumUnlocked, OnUnearnedTapPlayMore,
        OnUnearnedTapUnlockPremium, OnTapAlreadyCollected;
    BetterEvent OnEarnedUE, OnUnearnedUE, OnCollectedUE, OnPremiumLockedUE, OnPremiumUnlockedUE,
        OnUnearnedTapPlayMoreUE, OnUnearnedTapUnlockPremiumUE, OnTapAlreadyCollectedUE;

    void Initialize(const Ref<BattlePassUIController>& screen, const Ref<ChestInfoUIController>& chestPopup,
                    const Asset<IDisplayableRewardLoadable>& reward, int quantity, int level, bool earned,
                    bool isPremium, bool premiumOwned);

private:
    void OnCreate() override;
    void Tap();
    void AfterCollection();
    /// What a chest that is not earned yet holds. Its footer says so, and has nothing to confirm.
    void PreviewChest(const Asset<class RewardSO>& chest);
    void ShowReward(int quantity);
    void Fire(BetterEvent BattlePassRewardUIController::* event,
              BetterEvent BattlePassRewardUIController::* twin);

    int level = 0;
    bool isPremium = false;
    bool isEarned = false;
    Asset<IDisplayableRewardLoadable> reward;
    Ref<ChestInfoUIController> chestInfoPopup;
    Ref<BattlePassUIController> battlePassUIController;
};

/// What the buy-level popup shows: the level bought, its price and whether the player can pay it.
class BattlePassPurchaseNextUIController : public PCGBehaviour {
public:
    Labels NextLevelTexts, CurrentLevelTexts;
    Ref<Image> CostImage;
    Ref<Label> CostText;
    BetterEvent OnCanAffordAction, OnCanNotAffordAction;

    void MarkViewAsShown();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void Rebuild();
};

/// The season pass banner of the menus, with the count of rewards waiting.
class BattlePassHUDUIController : public PCGBehaviour {
public:
    Labels TitleTexts, SubtitleTexts, SeasonTimeRemaining;
    Images BannerHeroImages, BannerBackgroundImages;
    Labels CurrentTokensTexts, TokensToNextTexts, NextLevelTexts, CurrentLevelTexts;
    std::vector<Ref<ProgressBar>> TokenProgressBars;
    Labels CountOfRewardsToCollect;
    std::vector<Ref<GameObject>> RewardBadges;
    Images PremiumPassCostImage;
    Labels PremiumPassCostText;
    BetterEvent OnLoadFreeModeAction, OnLoadPremiumModeAction, OnLoadMaxLevelAction, OnLoadSeasonOverAction,
        OnRewardsToCollect, OnNoRewardsToCollect;

private:
    void OnEnable() override;
    void OnDisable() override;
    void Rebuild();
};

}  // namespace vm
