// Rewarded videos for the video rewards screen and the offer after a match, and the attribution and social
// services that start with them.
// - The first instance keeps the role for the whole run; a later one is never used.
// - One rewarded video is kept loaded; failed loads are tried again after 2, 4 ... 64 seconds, for ever.
// - A show ends in exactly one of: reward, hidden without reward, display failed. Each ending switches the
//   caller's canvases back on, runs its actions and lets the screen sleep again; the caller hears of it once.
// - The service's outcomes are handled on the frame after they come.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Canvas;
namespace RewardedVideos {
struct AdInfo;
struct ErrorInfo;
struct Reward;
}  // namespace RewardedVideos

/// The rewarded-video service, as both places that show videos use it.
class AdsManager : public PCGBehaviour {
public:
    /// The reward's label and amount, which callers ignore.
    using SuccessCallback = Callback<void(std::string, double)>;
    /// A translated text to show.
    using FailureCallback = Callback<void(std::string)>;

    /// Keeps the screen lit from its creation to its first disposal.
    class ScreenKeepAwakeHandle {
    public:
        ScreenKeepAwakeHandle();
        ScreenKeepAwakeHandle(const ScreenKeepAwakeHandle&) = delete;
        void Dispose();

    private:
        int originalTimeout = 0;
        bool disposed = false;
    };

    static inline Ref<AdsManager> inst;

    /// Calls back once the service reports that it has started.
    void InitializeAndVerifyConsent(Action onComplete);
    bool ProgressiveRewardedAdAvailable() const;
    bool VictoryRewardedAdAvailable() const;
    void CreateAndLoadProgressiveRewardedAd();
    /// Without a video to show, restores at once and calls `noAdAvailable` instead.
    void ShowProgressiveRewardedAd(std::vector<Ref<Canvas>> canvas, BetterEvent actions,
                                   SuccessCallback success, FailureCallback failure, Action noAdAvailable);
    void ShowVictoryRewardedAd(std::vector<Ref<Canvas>> canvas, BetterEvent actions, SuccessCallback success,
                               FailureCallback failure);
    void ShowDebugger();

private:
    void OnCreate() override;
    void OnApplicationPause(bool isPaused) override;

    void HandleInitialized();
    void PrepareAds();
    void LoadAd();
    void StartAttribution();
    void ActivateSocial();
    void HandlePushToken(const std::string& token);
    void ShowRewardedAd(std::vector<Ref<Canvas>> canvas, BetterEvent actions, SuccessCallback success,
                        FailureCallback failure, Action noAdAvailable);
    /// Switches the canvases back on and runs the caller's actions.
    void Unhide();
    void ReleaseKeepAwake();
    void OnNextFrame(Action action);

    // The service's rewarded-video callbacks.
    void OnLoaded(const std::string& adUnitId, const RewardedVideos::AdInfo& ad);
    void OnLoadFailed(const std::string& adUnitId, const RewardedVideos::ErrorInfo& error);
    void OnDisplayed(const std::string& adUnitId, const RewardedVideos::AdInfo& ad);
    void OnRevenuePaid(const std::string& adUnitId, const RewardedVideos::AdInfo& ad);
    void OnHidden(const std::string& adUnitId, const RewardedVideos::AdInfo& ad);
    void OnDisplayFailed(const std::string& adUnitId, const RewardedVideos::ErrorInfo& error,
                         const RewardedVideos::AdInfo& ad);
    void OnRewardReceived(const std::string& adUnitId, const RewardedVideos::Reward& reward,
                          const RewardedVideos::AdInfo& ad);

    // The attribution service's callbacks.
    void OnConversionDataReceived(const std::string& json);
    void OnConversionDataFailed(const std::string& error);
    void OnAppOpenAttribution(const std::string& json);
    void OnAppOpenAttributionFailed(const std::string& error);

    Action onInitialized;
    SuccessCallback rewardSuccessful;
    FailureCallback rewardFailed;
    std::vector<Ref<Canvas>> canvasesToHide;
    BetterEvent actionsToTakeOnShow;
    Ptr<ScreenKeepAwakeHandle> currentScreenKeepAwakeHandle;
    int retryAttempt = 0;
    bool isStarted = false;
};

}  // namespace vm
