// The video rewards screen: a list of rewards that videos earn one at a time, in order, until the backend
// replaces the list at its refresh time.
// - The player document's "shop"."lastVideoNdx" counts the slots earned; slot i is earned when i is below it.
// - Only slots that have both a widget and a record can be earned: the smaller of the two counts is the
// limit.
// - The list is fetched when the screen first becomes active, and again 120 s after its refresh time once
//   the screen has been seen, unless a fetch or a video is under way.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Canvas;
class IAwardable;
class IDisplayableRewardLoadable;
class ILoadedDisplayableReward;
class Label;
class RewardUIController;

/// One slot of the list: its reward, and whether it was earned.
class VideoRewardItemUIController : public PCGBehaviour {
public:
    std::vector<Ref<RewardUIController>> DisplayableRewardControllers;
    BetterEvent OnAlreadyRecievedEvent;
    BetterEvent OnYetToRecieveEvent;
    BetterEvent OnAwardedEvent;
    BetterEvent OnNewItemEvent;
    BetterEvent OnNotNewItemEvent;

    /// Throws for a record that names no known reward, and then keeps what it showed.
    void Initialize(Dict record, int slotIndex, bool isEarned);
    void Rebuild();
    void HandleAwarded();

    /// None until a record names a known reward.
    const Asset<IAwardable>& RewardConfig() const { return rewardConfig; }
    const Ptr<ILoadedDisplayableReward>& LoadedReward() const { return loadedReward; }
    int RewardAmount() const { return rewardAmount; }

private:
    void OnCreate() override;
    void OnDestroy() override;
    Task<> Load(Asset<IDisplayableRewardLoadable> loadable);

    Dict itemData;
    int rewardAmount = 0;
    int slotId = 0;
    bool earned = false;
    const BetterEvent* currentAwardEvent = nullptr;
    Asset<IAwardable> rewardConfig;
    Ptr<ILoadedDisplayableReward> loadedReward;
};

/// The screen and its entry button.
class VideoRewardUIController : public PCGBehaviour {
public:
    /// How long after the refresh time a new list is fetched, in seconds.
    static constexpr double kRefetchDelaySeconds = 120;

    std::vector<Ref<VideoRewardItemUIController>> RewardOrderedSlots;
    std::vector<Ref<Label>> CountdownTimers;
    std::vector<Ref<Canvas>> CanvasesToHideOnShow;
    BetterEvent ActionsToTakeOnUnhideOfCanvases;
    Ref<Label> BadgeNumberText;
    Ref<GameObject> BadgeAdCount;
    Ref<GameObject> ButtonWhenNewAds;
    Ref<GameObject> ButtonWhenDefault;
    BetterEvent OnLoadingStart;
    BetterEvent OnLoadingFinished;
    BetterEvent OnRewardGiven;
    Ref<RewardUIController> RewardController;
    BetterEvent OnWeHaveNoAdsToShow;
    BetterEvent OnShowForInitialWatch;
    BetterEvent OnShowForRepeatWatch;
    BetterEvent OnAllAdsWatched;
    BetterEvent OnFreshRewardList;
    BetterEvent OnRewardListSeen;
    BetterEvent AfterAdShown;
    BetterEvent AfterFinalAdShown;

    /// "Soon", "{0}M", "{0}H" or "{0}H {1}M", by the hours (of the day) and the minutes left.
    static std::string CountdownText(double secondsLeft);

    /// The watch button.
    void WatchVideoIfAvailable();
    /// When the screen is shown.
    void MarkViewAsShown();
    /// Asks for a video to be ready by the time the player wants one.
    void PreloadVideo();

private:
    void OnCreate() override;
    void OnEnable() override;
    void Update() override;

    void FetchRewardData();
    void ApplyRewardData(const Dict& reply);
    void Rebuild();
    void RefreshState();
    void ShowCountdown(double now);
    /// Slots that have a widget and a record.
    int SlotCount() const;
    int EarnedCount() const;
    void HandleVideoSuccess(int slotIndex);
    void GrantSlot(int slotIndex);
    void HandleVideoFailure(const std::string& message);
    void HandleNoVideo();

    Dict rewardData;
    double refreshTime = 0;
    int lastMinute = -1;
    bool fetchingRewardData = false;
    bool freshRewardList = true;
    bool shopHasBeenSeen = false;
    bool viewingAd = false;
};

}  // namespace vm
