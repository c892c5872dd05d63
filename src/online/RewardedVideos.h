// The rewarded-video mediation service, as the game sees it. Here it is a stand-in: a video is a clip of our
// own (ui/ads/RewardedVideo) that fills the screen with a countdown and a close button.
// - Every callback comes on a later frame than the call that caused it, in the service's order: loaded or
// load
//   failed; then displayed, revenue paid, reward received (only when the countdown ran out) and hidden; or
//   display failed alone.
// - A shown video is used up: the next show needs another load.
// - Consent applies in the countries of the European Economic Area and the United Kingdom.
// All of it is process state.
#pragma once

#include "core/Signal.h"
#include "engine/scene/Component.h"

namespace vm {

class Label;

namespace RewardedVideos {

/// What the service reports about one ad.
struct AdInfo {
    std::string AdUnitId;
    std::string AdFormat;
    std::string NetworkName;
    std::string NetworkPlacement;
    std::string Placement;
    std::string CreativeId;
    /// In US dollars.
    double Revenue = 0;
    std::string RevenuePrecision;
};

struct ErrorInfo {
    int Code = 0;
    std::string Message;
};

struct Reward {
    std::string Label;
    int Amount = 0;
};

/// What the service learnt while it started.
struct Configuration {
    bool ConsentDialogApplies = false;
    std::string CountryCode;
};

/// A show that fails because no video is loaded.
constexpr int kNotReadyCode = -24;

/// The rewarded-video callbacks, each with the ad unit first.
struct Listeners {
    Signal<std::string, AdInfo> Loaded;
    Signal<std::string, ErrorInfo> LoadFailed;
    Signal<std::string, AdInfo> Displayed;
    Signal<std::string, AdInfo> RevenuePaid;
    Signal<std::string, AdInfo> Hidden;
    Signal<std::string, ErrorInfo, AdInfo> DisplayFailed;
    Signal<std::string, Reward, AdInfo> RewardReceived;
};

Listeners& Rewarded();
/// Comes on the frame after Initialize.
Signal<>& Initialized();

void SetSdkKey(std::string_view key);
void SetUserId(std::string_view id);
void SetVerboseLogging(bool isVerbose);
/// Logs an error, and never reports itself initialised, for a key that is not 86 letters, digits or
/// underscores.
void Initialize();
bool IsInitialized();
Configuration GetConfiguration();

bool IsUserConsentSet();
/// Asks the player, and remembers the answer on the device.
void ShowConsentDialog(Action onDismissed);

/// An ad unit is 16 lower-case hexadecimal digits; any other fails to load.
void LoadRewardedAd(std::string_view adUnitId);
bool IsRewardedAdReady(std::string_view adUnitId);
void ShowRewardedAd(std::string_view adUnitId, std::string_view placement = {});
/// Lists what the service holds, in the log.
void ShowDebugger();

// What the driver and tests can arrange. Each holds for the next attempt only.
void FailNextLoad();
void FailNextShow(int errorCode);
/// The next video is closed halfway through, before its reward.
void CloseNextEarly();
/// The country that the configuration reports; by default the device's.
void SetCountry(std::string_view countryCode);

/// Whether a clip is on the screen now.
bool IsShowing();

}  // namespace RewardedVideos

/// The clip that a shown video plays.
class RewardedVideoClip : public Component {
public:
    /// In unscaled seconds.
    float Duration = 6;
    Ref<Label> CountdownText;
    /// Shown once the reward is earned.
    Ref<GameObject> EarnedView;

    /// The close button, and the back key: before the countdown ends the reward is lost.
    void Close();

private:
    void Update() override;

    float elapsed = 0;
    bool isRewarded = false;
    bool isClosed = false;
};

/// The service's own question about consent.
class RewardedVideoConsent : public Component {
public:
    void Accept() { Answer(true); }
    void Decline() { Answer(false); }

private:
    void Answer(bool hasConsent);
};

}  // namespace vm
