// The daily login reward popup with its day rows, the confirmation that buys a missed day through, and the
// menu's element that tells whether something waits. Their looks switch through their callback lists.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class DailyRewardManager;
class DailyRewardPurchaseConfirmUIController;
class DisplayableRewardUIController;
class EventData;
class ILoadedDisplayableReward;
class Image;
class Label;
class LoadedCurrency;
class Popup;
class Sprite;
class TalentDisplayableRewardUIController;

/// One day of the list: its reward, and whether it is locked, open, missed or collected.
class DailyRewardItemUIController : public PCGBehaviour {
public:
    Ref<TalentDisplayableRewardUIController> talentReward;
    Ref<DisplayableRewardUIController> otherReward;
    Ref<Image> buyThroughCostImage;
    Ref<Label> buyThroughCostLabel;
    /// Which day of the list it is, counted from 1.
    Ref<Label> dayText;
    BetterEvent disableAll, onLocked, onMissed, onCollectable, onCollected;

    int ItemNdx() const { return rewardNdx; }
    void Initialize(int ndx, const Ptr<LoadedCurrency>& buyThroughCurrency, int buyThroughCost,
                    Ptr<ILoadedDisplayableReward> loadedReward, int rewardQuantity,
                    Ref<DailyRewardPurchaseConfirmUIController> confirmation, Action collectedCallback,
                    Action goingToShopCallback);
    /// Shows another row's reward, for the confirmation.
    void Initialize(const DailyRewardItemUIController& sourceRow);
    void RefreshAvailability();
    bool IsCollected() const;
    bool IsMissed() const;
    bool IsAvailable() const;
    bool IsChest() const;
    void OnTap();

private:
    void SetupDisplays(const Ptr<ILoadedDisplayableReward>& shown, int count);
    void ConfirmPurchase();

    int rewardNdx = -1;
    Ptr<DailyRewardManager> rewardManager;
    Action onCollectedCallback;
    Action onGoingToShopCallback;
    Ref<DailyRewardPurchaseConfirmUIController> confirmationPopup;
    Ptr<ILoadedDisplayableReward> reward;
    int quantity = 0;
};

/// Asks before a missed day is bought through.
class DailyRewardPurchaseConfirmUIController : public PCGBehaviour {
public:
    Ref<vm::Popup> popup;
    Ref<DailyRewardItemUIController> dailyRewardItemUIController;
    Ref<Label> TitleText;
    Ref<Label> DescriptionText;
    Ref<Image> CostImage;
    Ref<Label> CostText;
    BetterEvent OnCanAffordAction, OnCanNotAffordAction, onConfirmAction;

    void Initialize(const DailyRewardItemUIController& referenceRow, const ILoadedDisplayableReward& shown,
                    const Asset<Sprite>& costIcon, Action confirmAction);
    void Show();
    void OnTap();

private:
    Action confirm;
};

/// The popup of the days, the reward for all of them and the times until the next day and the list's end.
class DailyRewardUIController : public PCGBehaviour {
public:
    Ref<vm::Popup> popup;
    Ref<Image> headerImage;
    Ref<GameObject> dailyRewardItemTemplate;
    Ref<GameObject> contentRoot;
    Ref<DailyRewardItemUIController> finalRewardController;
    Ref<Label> nextRewardTimeLabel;
    Ref<Label> rewardListResetTimeLabel;
    Ref<DailyRewardPurchaseConfirmUIController> confirmationPopupUIController;
    Ref<DisplayableRewardUIController> megaReward;
    std::vector<Ref<Label>> megaProgressCurrents;
    std::vector<Ref<Label>> megaProgressTotals;
    BetterEvent onShouldShowNextItemTime, onShouldHideNextItemTime, onMegaAvailable, onMegaUnavailable,
        onMegaCollectable, onMegaCollected;

    void OnWillShow();
    void OnHidden();
    void CollectMegaReward();
    void TryShowPopup();
    void DelayPopup();
    void ShowDelayedPopup();

private:
    void OnStart() override;
    Task<> LoadHeader(Ptr<DailyRewardManager> manager);
    Task<> LoadMega(Ptr<DailyRewardManager> manager);
    Routine BuildRows(Ptr<DailyRewardManager> manager);
    Routine EveryMinute();
    Ref<DailyRewardItemUIController> AddRow(int ndx, const Ptr<LoadedCurrency>& currency,
                                            Ptr<ILoadedDisplayableReward> shown);
    void RefreshDays();
    void UpdateMegaState();
    void OnRowCollected(int ndx);
    void HidePopup();

    std::vector<Ref<DailyRewardItemUIController>> rowUIControllers;
    bool listBuildStarted = false;
    bool listIsBuilt = false;
    std::vector<int> availableItemNdxs;
    bool isMegaCollectable = false;
    int tryToDelayPopupCount = 0;
    bool isDelayingPopup = false;
    RoutineHandle minuteRoutine;
};

/// The menu's element: something to collect, all collected, or no list.
class DailyRewardHUDUIController : public PCGBehaviour {
public:
    BetterEvent onRewardToCollect, onAllRewardsCollected, onInActive;

    void Rebuild();

private:
    void OnEnable() override;
    void OnDisable() override;
    void HandleUpdated(const EventData&) { Rebuild(); }
};

}  // namespace vm
