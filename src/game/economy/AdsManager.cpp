/*
 * Runs the rewarded-video service for its callers and, once that service has started, the
 * attribution and social services too. InitializeAndVerifyConsent leads to HandleInitialized,
 * which starts attribution and social, subscribes to the video notices and loads the first video,
 * after a consent dialog where one is due. A show hides the caller's canvases, takes a keep-awake
 * handle and stores the two callbacks in fields. The service's notices then empty those fields a
 * frame later, so whichever ending comes first decides what the caller hears. Attribution results
 * are turned into analytics events.
 */
#include "game/economy/AdsManager.h"

#include <cmath>

#include "core/Codec.h"
#include "core/Schedule.h"
#include "engine/device/Device.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/AnalyticsManager.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/EventManager.h"
#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerManager.h"
#include "online/RewardedVideos.h"

namespace vm {
namespace {

constexpr const char* kMediationPlatform = "house_mediation";
// Caps the exponent and not the number of tries: the wait stops growing at 2^6 = 64 seconds while
// retryAttempt counts on.
constexpr int kLongestRetryExponent = 6;
// These are localization keys, so they go through TryGetTranslation before a caller sees them.
constexpr const char* kUnfinishedTerm = "Error_RV_Unfinished";
constexpr const char* kNoAdLoadedTerm = "Error_RV_No_Ad_Loaded";

// The attribution events that go to analytics only.
constexpr const char* kInstallEvent = "attribution_install";
// Logged for every set of conversion data, so a first launch sends it right after the install
// event.
constexpr const char* kConversionUpdateEvent = "attribution_conversion_update";
constexpr const char* kReengagementEvent = "attribution_reengagement";

// The string is built on the first call and shared by reference afterwards. Both kinds of show use
// this one unit.
const std::string& AdUnit() {
    static const std::string adUnit = ApplicationConstants::ProgressiveAdUnitId;
    return adUnit;
}

/// Conversion data as a dictionary; an empty one for text that is not a JSON object.
Dict ParseAttribution(const std::string& json) {
    // Parsing and the conversion to a dictionary are both inside the try, so broken text and valid
    // JSON of another shape end the same way, and callers need no check of their own.
    try {
        return Json::Parse(json).AsDict();
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "Attribution: unreadable data");
        return {};
    }
}

/// Analytics takes numbers and text only.
Dict ForAnalytics(const Dict& data) {
    Dict parameters;
    for (const auto& [key, value] : data) {
        // Numbers and strings pass unchanged and anything else is sent as its text, so a flag such
        // as is_first_launch arrives as a string.
        parameters.Set(key, value.IsNumber() || value.IsString() ? value : Value(value.ToString()));
    }
    return parameters;
}

// A flag that cannot be read counts as false, so bad data never produces an install event.
bool ReadFirstLaunch(const Dict& data) {
    try {
        return data.GetBool("is_first_launch");
    } catch (const std::exception& failure) {
        GameUtils::LogException(failure, "Attribution: unreadable is_first_launch");
        return false;
    }
}

}  // namespace

// The old timeout is read in the initializer list, before the body overwrites it. A handle made
// while another is still active would record NeverSleep as the original, so the earlier one has to
// be disposed first.
AdsManager::ScreenKeepAwakeHandle::ScreenKeepAwakeHandle() : originalTimeout(Screen::SleepTimeout()) {
    GameUtils::LogDev("Disabling screen sleep timeout");
    Screen::SetSleepTimeout(Screen::NeverSleep);
}

// Only the first call restores the timeout. A repeat returns early and so cannot undo a setting
// made in between.
void AdsManager::ScreenKeepAwakeHandle::Dispose() {
    if (std::exchange(disposed, true)) return;
    GameUtils::LogDev(fmt::format("Restoring screen sleep timeout to {0}", originalTimeout));
    Screen::SetSleepTimeout(originalTimeout);
}

VM_DESCRIBE(AdsManager, PCGBehaviour) {}

void AdsManager::OnCreate() {
    // A later instance leaves inst alone and is not marked to survive scene changes.
    if (inst) return;
    inst = this;
    DontDestroyOnLoad(GetObject());
}

// The key, the user id and the logging switch are set before Initialize, and so is the
// subscription that waits for its result. Removing the handler before adding it keeps a repeated
// call from subscribing twice. A repeated call also replaces a completion action that has not run
// yet.
void AdsManager::InitializeAndVerifyConsent(Action onComplete) {
    onInitialized = std::move(onComplete);
    RewardedVideos::Initialized().Remove({this, &AdsManager::HandleInitialized});
    RewardedVideos::Initialized().Add({this, &AdsManager::HandleInitialized});
    RewardedVideos::SetSdkKey(ApplicationConstants::AdsSdkKey);
    // The id is empty when no PlayerManager exists yet.
    RewardedVideos::SetUserId(PlayerManager::inst ? PlayerManager::inst->GetUID() : "");
    if (ApplicationConstants::DevelopmentBuild) RewardedVideos::SetVerboseLogging(true);
    RewardedVideos::Initialize();
}

void AdsManager::HandleInitialized() {
    isStarted = true;
    // The action leaves the field before it runs, so one stored by a nested
    // InitializeAndVerifyConsent call is not wiped out. isStarted is already true by then.
    std::exchange(onInitialized, {})();
    StartAttribution();
    ActivateSocial();
    PrepareAds();
}

// Old subscriptions are dropped first, because a second start would otherwise handle every notice
// twice, for example counting one failed load as two. The subscriptions are in place before any
// load begins, so the first result is not missed.
void AdsManager::PrepareAds() {
    RewardedVideos::Listeners& service = RewardedVideos::Rewarded();
    service.Loaded.RemoveAllOf(this);
    service.LoadFailed.RemoveAllOf(this);
    service.Displayed.RemoveAllOf(this);
    service.RevenuePaid.RemoveAllOf(this);
    service.Hidden.RemoveAllOf(this);
    service.DisplayFailed.RemoveAllOf(this);
    service.RewardReceived.RemoveAllOf(this);
    service.Loaded.Add({this, &AdsManager::OnLoaded});
    service.LoadFailed.Add({this, &AdsManager::OnLoadFailed});
    service.Displayed.Add({this, &AdsManager::OnDisplayed});
    service.RevenuePaid.Add({this, &AdsManager::OnRevenuePaid});
    service.Hidden.Add({this, &AdsManager::OnHidden});
    service.DisplayFailed.Add({this, &AdsManager::OnDisplayFailed});
    service.RewardReceived.Add({this, &AdsManager::OnRewardReceived});

    // Where the dialog applies and no answer is stored, the first load waits for the dialog to
    // call LoadAd. Otherwise loading starts at once.
    if (RewardedVideos::GetConfiguration().ConsentDialogApplies && !RewardedVideos::IsUserConsentSet()) {
        RewardedVideos::ShowConsentDialog({this, &AdsManager::LoadAd});
    } else {
        LoadAd();
    }
}

void AdsManager::LoadAd() {
    CreateAndLoadProgressiveRewardedAd();
}

bool AdsManager::ProgressiveRewardedAdAvailable() const {
    return RewardedVideos::IsRewardedAdReady(AdUnit());
}

// Asks about the same unit as ProgressiveRewardedAdAvailable, so the two answers agree.
bool AdsManager::VictoryRewardedAdAvailable() const {
    return RewardedVideos::IsRewardedAdReady(AdUnit());
}

void AdsManager::CreateAndLoadProgressiveRewardedAd() {
    RewardedVideos::LoadRewardedAd(AdUnit());
}

void AdsManager::ShowDebugger() {
    RewardedVideos::ShowDebugger();
}

void AdsManager::ShowProgressiveRewardedAd(std::vector<Ref<Canvas>> canvas, BetterEvent actions,
                                           SuccessCallback success, FailureCallback failure,
                                           Action noAdAvailable) {
    ShowRewardedAd(std::move(canvas), std::move(actions), std::move(success), std::move(failure),
                   std::move(noAdAvailable));
}

void AdsManager::ShowVictoryRewardedAd(std::vector<Ref<Canvas>> canvas, BetterEvent actions,
                                       SuccessCallback success, FailureCallback failure) {
    ShowRewardedAd(std::move(canvas), std::move(actions), std::move(success), std::move(failure), {});
}

void AdsManager::ShowRewardedAd(std::vector<Ref<Canvas>> canvas, BetterEvent actions, SuccessCallback success,
                                FailureCallback failure, Action noAdAvailable) {
    // The canvases go off before readiness is tested, so the path without a video has to switch
    // them on again through Unhide. Null entries are skipped.
    canvasesToHide = std::move(canvas);
    actionsToTakeOnShow = std::move(actions);
    for (const Ref<Canvas>& each : canvasesToHide) {
        if (each) each->SetEnabled(false);
    }
    // No video is ready, so a load is started for a later try. The success and failure callbacks
    // of this call are not stored, and neither will be called.
    if (!RewardedVideos::IsRewardedAdReady(AdUnit())) {
        CreateAndLoadProgressiveRewardedAd();
        Unhide();
        noAdAvailable();
        return;
    }
    // Must come before the new handle is made. If the old handle had replaced a timeout of 30, the
    // new one would otherwise save NeverSleep and later restore that instead of 30.
    ReleaseKeepAwake();
    currentScreenKeepAwakeHandle = New<ScreenKeepAwakeHandle>();
    RewardedVideos::ShowRewardedAd(AdUnit());
    rewardSuccessful = std::move(success);
    rewardFailed = std::move(failure);
}

// The list is emptied as it is taken, so a second ending finds no canvases to touch. Their earlier
// state is not remembered, so callers should pass only canvases that are meant to be on
// afterwards.
void AdsManager::Unhide() {
    for (const Ref<Canvas>& each : std::exchange(canvasesToHide, {})) {
        if (each) each->SetEnabled(true);
    }
    actionsToTakeOnShow.Invoke();
}

// Does nothing without a handle, so every ending may call it, even when a reward and a hidden
// notice both arrive.
void AdsManager::ReleaseKeepAwake() {
    if (const Ptr<ScreenKeepAwakeHandle> handle = std::exchange(currentScreenKeepAwakeHandle, {})) {
        handle->Dispose();
    }
}

// The timer stands in while no director exists, so notices that come early are still put off by a
// frame.
void AdsManager::OnNextFrame(Action action) {
    if (GameOperationsDirector::inst) {
        GameOperationsDirector::inst->DelayedAction(GetObject(), 0, std::move(action));
    } else {
        Timers::NextFrame(std::move(action));
    }
}

void AdsManager::OnLoaded(const std::string& adUnitId, const RewardedVideos::AdInfo&) {
    // A success starts the waits over: the next failed load is tried again after 2 seconds,
    // however long the last wait was.
    retryAttempt = 0;
    GameUtils::LogDev("Rewarded ad loaded: " + adUnitId);
    OnNextFrame([] { EventManager::TriggerEvent("RewardedAdLoaded"); });
}

void AdsManager::OnLoadFailed(const std::string& adUnitId, const RewardedVideos::ErrorInfo&) {
    ++retryAttempt;
    // The count is raised first, so the first failure waits 2^1 = 2 seconds, the third 8, and the
    // sixth and all later ones 64.
    const float delay = std::exp2(static_cast<float>(std::min(kLongestRetryExponent, retryAttempt)));
    GameUtils::LogDev(fmt::format("Rewarded ad failed to load; trying again in {} s", delay));
    // The unit id is copied into the action, which runs long after the argument's lifetime.
    const Action retry{this, [adUnitId] { RewardedVideos::LoadRewardedAd(adUnitId); }};
    if (GameOperationsDirector::inst) {
        GameOperationsDirector::inst->DelayedAction(GetObject(), delay, retry);
    } else {
        Timers::After(delay, retry);
    }
}

// Nothing is left to do here, since ShowRewardedAd hides the canvases and takes the keep-awake
// handle before the video appears.
void AdsManager::OnDisplayed(const std::string&, const RewardedVideos::AdInfo&) {}

void AdsManager::OnRevenuePaid(const std::string& adUnitId, const RewardedVideos::AdInfo& ad) {
    GameUtils::LogDev(fmt::format("AdInfo: unit {}, format {}, network {}, placement {}, revenue {} ({})",
                                  adUnitId, ad.AdFormat, ad.NetworkName, ad.NetworkPlacement, ad.Revenue,
                                  ad.RevenuePrecision));
    // Amount and currency are entered under AnalyticsManager's parameter names and again under
    // those of Analytics. The currency is fixed here and not read from the ad.
    AnalyticsManager::LogEvent("ad_revenue", {{"ad_platform", kMediationPlatform},
                                              {"ad_country", RewardedVideos::GetConfiguration().CountryCode},
                                              {AnalyticsManager::PARAM_CURRENCY, "USD"},
                                              {"precision", ad.RevenuePrecision},
                                              {"ad_network", ad.NetworkName},
                                              {"ad_network_placement", ad.NetworkPlacement},
                                              {AnalyticsManager::PARAM_REVENUE, ad.Revenue},
                                              {Analytics::kCurrencyParameter, "USD"},
                                              {Analytics::kValueParameter, ad.Revenue},
                                              {"ad_creative_id", ad.CreativeId},
                                              {"ad_unit_format", ad.AdFormat},
                                              {"ad_unit_id", ad.AdUnitId},
                                              {"ad_placement", ad.Placement}});
}

void AdsManager::OnRewardReceived(const std::string&, const RewardedVideos::Reward& reward,
                                  const RewardedVideos::AdInfo&) {
    // A hidden notice that comes with the reward must not report a failure.
    rewardFailed = {};
    // If the hidden notice came earlier in the same frame, its action finds rewardFailed already
    // empty and leaves rewardSuccessful alone, so the reward still reaches the caller here. The
    // reward is copied because the argument is only a reference.
    OnNextFrame({this, [this, reward] {
                     Unhide();
                     if (const SuccessCallback success = std::exchange(rewardSuccessful, {})) {
                         rewardFailed = {};
                         success(reward.Label, reward.Amount);
                     }
                     ReleaseKeepAwake();
                 }});
}

void AdsManager::OnHidden(const std::string& adUnitId, const RewardedVideos::AdInfo&) {
    OnNextFrame({this, [this] {
                     Unhide();
                     // A failure callback still present means that no reward has come. Clearing
                     // rewardSuccessful with it keeps a later notice from reporting a second
                     // outcome.
                     if (const FailureCallback failure = std::exchange(rewardFailed, {})) {
                         rewardSuccessful = {};
                         failure(LocalizationUtilities::TryGetTranslation(kUnfinishedTerm));
                     }
                     ReleaseKeepAwake();
                 }});
    // The next video is requested at once, without waiting for the deferred action.
    if (adUnitId == AdUnit()) CreateAndLoadProgressiveRewardedAd();
}

void AdsManager::OnDisplayFailed(const std::string&, const RewardedVideos::ErrorInfo& error,
                                 const RewardedVideos::AdInfo&) {
    if (!GameOperationsDirector::inst) return;
    OnNextFrame(
        {this, [this, code = error.Code] {
             Unhide();
             // Both callbacks are taken out before the call, so a hidden notice that follows has
             // nothing left to report.
             const FailureCallback failure = std::exchange(rewardFailed, {});
             rewardSuccessful = {};
             // The caller gets the translated text, a space and the service's error code.
             failure(fmt::format("{} {}", LocalizationUtilities::TryGetTranslation(kNoAdLoadedTerm), code));
             ReleaseKeepAwake();
         }});
}

void AdsManager::StartAttribution() {
    Attribution::Initialize(ApplicationConstants::AttributionDevKey, ApplicationConstants::AttributionAppId,
                            {.ConversionDataReceived = {this, &AdsManager::OnConversionDataReceived},
                             .ConversionDataFailed = {this, &AdsManager::OnConversionDataFailed},
                             .AppOpened = {this, &AdsManager::OnAppOpenAttribution},
                             .AppOpenFailed = {this, &AdsManager::OnAppOpenAttributionFailed}});
    // The four callbacks are handed over in Initialize, so they are known before the service
    // starts reporting.
    Attribution::Start();
    Push::TokenReceived().Remove({this, &AdsManager::HandlePushToken});
    Push::TokenReceived().Add({this, &AdsManager::HandlePushToken});
}

void AdsManager::HandlePushToken(const std::string& token) {
    Attribution::SetUninstallToken(token);
}

void AdsManager::ActivateSocial() {
    // The first activation may have to wait for initialization, in which case the callback makes
    // it.
    if (SocialActivation::IsInitialized()) return SocialActivation::ActivateApp();
    SocialActivation::Initialize([] { SocialActivation::ActivateApp(); });
}

void AdsManager::OnApplicationPause(bool isPaused) {
    // Each return to the app counts as a new activation, but not before HandleInitialized has made
    // the first one.
    if (!isPaused && isStarted) ActivateSocial();
}

void AdsManager::OnConversionDataReceived(const std::string& json) {
    GameUtils::LogDev("Attribution: conversion data received " + json);
    Attribution::Log("conversion data received: " + json);
    const Dict data = ParseAttribution(json);
    const bool isFirstLaunch = ReadFirstLaunch(data);
    // Writes the flag back as it was read, so both events carry the value that chose the branch,
    // even if the data held something unreadable.
    data.Set("is_first_launch", isFirstLaunch);
    if (isFirstLaunch) {
        GameUtils::LogDev("Attribution: First Launch");
        AnalyticsManager::LogAnalyticsOnlyEvent(kInstallEvent, ForAnalytics(data));
    } else {
        GameUtils::LogDev("Attribution: Not first launch");
    }
    AnalyticsManager::LogAnalyticsOnlyEvent(kConversionUpdateEvent, ForAnalytics(data));
}

void AdsManager::OnConversionDataFailed(const std::string& error) {
    GameUtils::LogDev("Attribution: conversion data failed " + error);
    Attribution::Log("conversion data failed: " + error);
}

void AdsManager::OnAppOpenAttribution(const std::string& json) {
    GameUtils::LogDev("Attribution: app opened " + json);
    Attribution::Log("app opened: " + json);
    // Unreadable data still logs the event, only without parameters.
    AnalyticsManager::LogAnalyticsOnlyEvent(kReengagementEvent, ForAnalytics(ParseAttribution(json)));
}

void AdsManager::OnAppOpenAttributionFailed(const std::string& error) {
    GameUtils::LogDev("Attribution: app open failed " + error);
    Attribution::Log("app open failed: " + error);
}

}  // namespace vm
