/*
 * Simulates a rewarded-video service around one process-wide Service object. An ad unit goes from
 * Loading to Ready when its timer runs out, and a show takes it out of Ready and puts its ad in
 * Shown while the clip is on the screen. The clip component counts down, reports the reward and
 * clears Shown when it closes. Results reach the game through the signals in Listeners, mostly
 * from timers, so a caller has returned before it hears the outcome. The one-shot switches for
 * tests are read and reset by the next load or show they affect.
 */
#include "online/RewardedVideos.h"

#include <set>

#include "core/Describe.h"
#include "core/Log.h"
#include "core/ProcessState.h"
#include "core/Schedule.h"
#include "core/Time.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Localization.h"
#include "engine/device/Device.h"
#include "engine/device/Preferences.h"
#include "engine/input/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/View.h"

namespace vm {
namespace {

constexpr const char* kClipTemplate = "ui/ads/RewardedVideo";
constexpr const char* kConsentTemplate = "ui/ads/RewardedVideoConsent";
constexpr const char* kConsentPreference = "RewardedVideoConsent";
constexpr std::size_t kSdkKeyLength = 86;
constexpr std::size_t kAdUnitLength = 16;
/// How long a load takes, in unscaled seconds.
constexpr double kLoadSeconds = 1;
constexpr int kForcedLoadFailureCode = 204;
constexpr double kRevenuePerVideo = 0.012;

/// Where consent to personalised ads must be asked for.
const std::set<std::string, std::less<>> kConsentCountries{
    "AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB", "GR", "HR", "HU", "IE",
    "IS", "IT", "LI", "LT", "LU", "LV", "MT", "NL", "NO", "PL", "PT", "RO", "SE", "SI", "SK"};

/// The service's whole state.
struct Service {
    RewardedVideos::Listeners Rewarded;
    Signal<> Initialized;
    std::string SdkKey;
    std::string UserId;
    bool IsVerbose = false;
    bool IsInitialized = false;
    std::optional<std::string> Country;
    // A unit is in at most one of these two sets: LoadRewardedAd refuses one that is ready, and
    // FinishLoad takes it out of Loading before adding it here.
    std::set<std::string, std::less<>> Ready;
    std::set<std::string, std::less<>> Loading;
    bool FailsNextLoad = false;
    std::optional<int> NextShowFailure;
    bool ClosesNextEarly = false;
    /// The ad whose clip is on the screen.
    std::optional<RewardedVideos::AdInfo> Shown;
    Action OnConsentDismissed;
    int CreativeCount = 0;
};

ProcessState<Service> service;

bool IsWordCharacter(char character) {
    // The cast matters because std::isalnum is undefined for negative values, which a plain char
    // can hold outside ASCII.
    return std::isalnum(static_cast<unsigned char>(character)) || character == '_';
}

bool IsValidAdUnit(std::string_view id) {
    return id.size() == kAdUnitLength &&
           std::ranges::all_of(id, [](char c) { return std::isdigit(c) || (c >= 'a' && c <= 'f'); });
}

void Verbose(std::string_view line) {
    if (service->IsVerbose) Log::Info("Rewarded videos: {}", line);
}

// Each call takes a new creative number, failed shows included. If the first load reports clip-1,
// showing that video next reports clip-2, so CreativeId does not link a load to its show.
RewardedVideos::AdInfo NewAd(std::string_view adUnitId, std::string_view placement) {
    return {.AdUnitId = std::string(adUnitId),
            .AdFormat = "REWARDED",
            .NetworkName = "Vaultmarch House",
            .NetworkPlacement = "house-rewarded",
            .Placement = std::string(placement),
            .CreativeId = fmt::format("clip-{}", ++service->CreativeCount),
            .Revenue = kRevenuePerVideo,
            .RevenuePrecision = "estimated"};
}

void FinishLoad(std::string adUnitId) {
    // Cleared before any signal, so that a LoadFailed listener can ask for the same unit again
    // straight away.
    service->Loading.erase(adUnitId);
    // The exchange stands first so that the armed failure is used up by this load even when the ad
    // unit is also invalid.
    if (std::exchange(service->FailsNextLoad, false) || !IsValidAdUnit(adUnitId)) {
        Verbose(fmt::format("no fill for {}", adUnitId));
        return service->Rewarded.LoadFailed.Invoke(adUnitId, {kForcedLoadFailureCode, "No fill"});
    }
    service->Ready.insert(adUnitId);
    Verbose(fmt::format("loaded {}", adUnitId));
    service->Rewarded.Loaded.Invoke(adUnitId, NewAd(adUnitId, ""));
}

void FailShow(RewardedVideos::AdInfo ad, int code) {
    // The delay lets ShowRewardedAd return before the failure is heard. The ad is captured by
    // value because the caller's copy is gone by then.
    Timers::NextFrame(Unowned([ad, code] {
        service->Rewarded.DisplayFailed.Invoke(ad.AdUnitId, {code, "The video could not be shown"}, ad);
    }));
}

void StartClip(RewardedVideos::AdInfo ad) {
    const Ref<GameObject> clip = Instantiate(Assets::Get<GameObject>(kClipTemplate));
    DontDestroyOnLoad(clip);
    if (std::exchange(service->ClosesNextEarly, false)) {
        const Ref<RewardedVideoClip> player = clip->GetComponent<RewardedVideoClip>();
        // With the default Duration of 6 this closes the clip after 3 seconds, before the
        // countdown can earn the reward. The player may have closed it by then, hence the test of
        // the reference.
        Timers::AfterUnscaled(player->Duration / 2, Unowned([player] {
                                  if (player) player->Close();
                              }));
    }
    // Set at once, not with the Displayed signal, so that a second show in the same frame is
    // already refused.
    service->Shown = ad;
    Timers::NextFrame(Unowned([ad] {
        service->Rewarded.Displayed.Invoke(ad.AdUnitId, ad);
        service->Rewarded.RevenuePaid.Invoke(ad.AdUnitId, ad);
    }));
}

}  // namespace

RewardedVideos::Listeners& RewardedVideos::Rewarded() {
    return service->Rewarded;
}

Signal<>& RewardedVideos::Initialized() {
    return service->Initialized;
}

void RewardedVideos::SetSdkKey(std::string_view key) {
    service->SdkKey = key;
}

void RewardedVideos::SetUserId(std::string_view id) {
    service->UserId = id;
}

void RewardedVideos::SetVerboseLogging(bool isVerbose) {
    service->IsVerbose = isVerbose;
}

void RewardedVideos::Initialize() {
    const std::string& key = service->SdkKey;
    if (key.size() != kSdkKeyLength || !std::ranges::all_of(key, IsWordCharacter)) {
        return Log::Error("The rewarded-video service needs an SDK key of {} letters, digits and underscores",
                          kSdkKeyLength);
    }
    Verbose(fmt::format("starting for user {}", service->UserId));
    Timers::NextFrame([] {
        // Set before the signal, so that its listeners already find IsInitialized true.
        service->IsInitialized = true;
        service->Initialized.Invoke();
    });
}

bool RewardedVideos::IsInitialized() {
    return service->IsInitialized;
}

RewardedVideos::Configuration RewardedVideos::GetConfiguration() {
    // A country given through SetCountry wins over the device's and also decides whether the
    // consent dialog applies.
    const std::string country = service->Country.value_or(Device::CountryCode());
    return {.ConsentDialogApplies = kConsentCountries.contains(country), .CountryCode = country};
}

bool RewardedVideos::IsUserConsentSet() {
    // Tests that an answer exists, not what it was: Decline stores 0 under the same key, so a
    // refusal also counts as set.
    return Preferences::HasKey(kConsentPreference);
}

void RewardedVideos::ShowConsentDialog(Action onDismissed) {
    // Kept here until the dialog's Answer takes it out and calls it.
    service->OnConsentDismissed = std::move(onDismissed);
    const Ref<GameObject> dialog = Instantiate(Assets::Get<GameObject>(kConsentTemplate));
    DontDestroyOnLoad(dialog);
    dialog->GetComponent<View>()->Show();
}

void RewardedVideos::LoadRewardedAd(std::string_view adUnitId) {
    // The insert fails when the unit is already loading, so repeated calls start one timer and
    // lead to one result.
    if (service->Ready.contains(adUnitId) || !service->Loading.insert(std::string(adUnitId)).second) return;
    Timers::AfterUnscaled(kLoadSeconds, Unowned([id = std::string(adUnitId)] { FinishLoad(id); }));
}

bool RewardedVideos::IsRewardedAdReady(std::string_view adUnitId) {
    return service->Ready.contains(adUnitId);
}

void RewardedVideos::ShowRewardedAd(std::string_view adUnitId, std::string_view placement) {
    AdInfo ad = NewAd(adUnitId, placement);
    // An armed failure comes before the readiness check, so it is used up even when no video is
    // loaded. It also uses up a loaded video, as a real show would.
    if (const std::optional<int> code = std::exchange(service->NextShowFailure, std::nullopt)) {
        service->Ready.erase(ad.AdUnitId);
        return FailShow(ad, *code);
    }
    // A show refused because another clip is on the screen leaves this unit ready, so it can be
    // shown later without a new load.
    if (!service->Ready.contains(adUnitId) || service->Shown) return FailShow(ad, kNotReadyCode);
    service->Ready.erase(ad.AdUnitId);
    StartClip(ad);
}

void RewardedVideos::ShowDebugger() {
    const std::string ready = fmt::format("{}", fmt::join(service->Ready, ", "));
    const std::string loading = fmt::format("{}", fmt::join(service->Loading, ", "));
    Log::Info("Rewarded videos: initialised {}, country {}, ready [{}], loading [{}]", service->IsInitialized,
              GetConfiguration().CountryCode, ready, loading);
}

void RewardedVideos::FailNextLoad() {
    service->FailsNextLoad = true;
}

void RewardedVideos::FailNextShow(int errorCode) {
    service->NextShowFailure = errorCode;
}

void RewardedVideos::CloseNextEarly() {
    service->ClosesNextEarly = true;
}

void RewardedVideos::SetCountry(std::string_view countryCode) {
    service->Country = std::string(countryCode);
}

bool RewardedVideos::IsShowing() {
    return service->Shown.has_value();
}

VM_DESCRIBE(RewardedVideoClip, Component) {
    VM_REQUIRED(CountdownText, EarnedView);
    VM_FIELDS(Duration);
    VM_ACTIONS(Close);
}

void RewardedVideoClip::Update() {
    // The back key closes the video, as a phone's does: the shell's own notices lie under it.
    if (Input::WasPressed(Key::Escape)) return Close();
    // Once the reward is given the countdown stands still, and the clip stays up until it is
    // closed.
    if (isRewarded || !service->Shown) return;
    elapsed += Time::UnscaledDelta();
    // Rounding up keeps the last second visible: with a Duration of 6, 5.2 seconds elapsed shows
    // 1, and 0 appears only when the time is up. The maximum stops a long frame from showing a
    // negative number.
    const int secondsLeft = static_cast<int>(std::ceil(std::max(Duration - elapsed, 0.0f)));
    CountdownText->SetText(Localization::Format("Ads_Reward_In", secondsLeft));
    if (elapsed < Duration) return;
    isRewarded = true;
    CountdownText->GetObject()->SetActive(false);
    EarnedView->SetActive(true);
    // A copy, since a listener may close the clip and so empty Shown while the signal is still
    // running.
    const RewardedVideos::AdInfo ad = *service->Shown;
    service->Rewarded.RewardReceived.Invoke(ad.AdUnitId, {"coins", 1}, ad);
}

void RewardedVideoClip::Close() {
    // The button, the back key and the early-close timer can all lead here, and the flag lets only
    // the first report Hidden.
    if (std::exchange(isClosed, true) || !service->Shown) return;
    // Shown is emptied now but Hidden comes a frame later, so IsShowing is already false when
    // listeners hear it.
    const RewardedVideos::AdInfo ad = *std::exchange(service->Shown, std::nullopt);
    Destroy(GetObject());
    Timers::NextFrame(Unowned([ad] { service->Rewarded.Hidden.Invoke(ad.AdUnitId, ad); }));
}

VM_DESCRIBE(RewardedVideoConsent, Component) {
    VM_ACTIONS(Accept, Decline);
}

void RewardedVideoConsent::Answer(bool hasConsent) {
    Preferences::SetInt(kConsentPreference, hasConsent ? 1 : 0);
    Preferences::Save();
    Destroy(GetObject());
    // The exchange empties the stored callback, so that one dialog's callback is not kept for the
    // next.
    Timers::NextFrame(
        Unowned([onDismissed = std::exchange(service->OnConsentDismissed, {})] { onDismissed(); }));
}

}  // namespace vm
