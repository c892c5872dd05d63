/*
 * Watches the connection with one ping at a time and samples the frame rate alongside. Check
 * drives both: it sends a ping when the timer has run out, or measures how long the open one has
 * waited, and HandlePong closes it. Restart must come before the first Check of a match. A replay
 * skips the pings but still counts frames.
 */
#include "game/match/MatchWatchdog.h"

#include "game/foundation/AnalyticsManager.h"
#include "game/match/GameSettings.h"
#include "game/match/connection/InternalReplay.h"
#include "game/match/connection/RaidNetworkController.h"
#include "online/Online.h"

namespace vm {
namespace {

/// The length of the warm-up and of the first window, and of each later one, in seconds.
constexpr double kFpsInitialMeasurePeriod = 7;
constexpr double kFpsMeasurePeriod = 45;
constexpr int kLowFrameRate = 27;
constexpr int kToleratedBadPings = 3;

}  // namespace

void FrameRateSampler::Start() {
    fpsNextPeriod = Time::Real() + kFpsInitialMeasurePeriod;
}

void FrameRateSampler::CountFrame(float ping) {
    ++fpsAccumulator;
    if (Time::Real() <= fpsNextPeriod) return;

    // The warm-up at -1 is not sent. Index 0 then covers 7 seconds and the later ones 45, so the
    // divisor has to match the period that was set below.
    if (fpsMeasuresSent >= 0) {
        const bool isFirst = fpsMeasuresSent == 0;
        const int fps =
            static_cast<int>(fpsAccumulator / (isFirst ? kFpsInitialMeasurePeriod : kFpsMeasurePeriod));
        if (isFirst) DetectBatterySave(fps);
        AnalyticsManager::LogEvent("perf", Dict{{"ndx", fpsMeasuresSent},
                                                {"save", GameSettings::BATTERY_SAVE.IsOn() ? 1 : 0},
                                                {"fps", fps},
                                                {"ping", static_cast<int>(ping * 1000)}});
    }
    ++fpsMeasuresSent;
    fpsAccumulator = 0;
    fpsNextPeriod = Time::Real() + (fpsMeasuresSent == 0 ? kFpsInitialMeasurePeriod : kFpsMeasurePeriod);
}

void FrameRateSampler::DetectBatterySave(int fps) {
    if (GameSettings::BATTER_SAVE_DETECT_PERFORMED.IsOn()) return;
    // Set before the frame rate is judged, so a good result also ends the detection and a later
    // choice by the player stands.
    GameSettings::BATTER_SAVE_DETECT_PERFORMED.Set(true);
    // 195 frames in 7 seconds are cut to 27 and turn it on; 196 make 28 and do not.
    if (fps > kLowFrameRate) return;
    GameSettings::BATTERY_SAVE.Set(true);
    GameSettings::ApplyBatterySave();
}

VM_DESCRIBE(MatchWatchdog, PCGBehaviour) {
    VM_FIELDS(OnShowBadNetwork, OnHideBadNetwork);
}

void MatchWatchdog::OnEnable() {
    lastReachability = Online::GetReachability();
}

void MatchWatchdog::Configure(const Dict& joinInfo) {
    // Each current value is its own fallback, so an absent key changes nothing.
    PingMaxTries = joinInfo.GetInt("pt", PingMaxTries);
    PingInterval = joinInfo.GetFloat("pi", PingInterval);
    PingBadNetwork = joinInfo.GetFloat("pb", PingBadNetwork);
    PingSingleBadNetworkTime = joinInfo.GetFloat("pbm", PingSingleBadNetworkTime);
    PingMaxSingleTime = joinInfo.GetFloat("pm", PingMaxSingleTime);
}

void MatchWatchdog::Restart() {
    pingCount = 0;
    pingTimer = 0;
    pingActive = false;
    frameRate.Start();
}

MatchWatchdog::Verdict MatchWatchdog::Check() {
    const Verdict verdict =
        InternalReplayNetworkController::IsReplaying() ? Verdict::Connected : CheckConnection();
    if (verdict == Verdict::Connected) frameRate.CountFrame(lastPingTime);
    return verdict;
}

MatchWatchdog::Verdict MatchWatchdog::CheckConnection() {
    // The timer runs on while a ping is open. With 3 seconds between pings, an answer after 5 lets
    // the next go out with the next check.
    pingTimer -= Time::UnscaledDelta();
    if (!pingActive) return pingTimer <= 0 ? SendPing() : Verdict::Connected;

    const double waited = Time::Real() - pingSentTime;
    if (waited <= PingSingleBadNetworkTime) return Verdict::Connected;
    SetBadNetwork(true);
    return waited > PingMaxSingleTime ? Verdict::Lost : Verdict::Connected;
}

MatchWatchdog::Verdict MatchWatchdog::SendPing() {
    pingTimer = PingInterval;
    // A change of network since OnEnable counts as a loss at once, without waiting for a ping to
    // time out.
    if (Online::GetReachability() != lastReachability) {
        Log::Error("Reachability changed, disconnecting");
        return Verdict::Lost;
    }
    if (pingCount >= PingMaxTries) {
        Log::Error("No ping response, disconnecting");
        return Verdict::Lost;
    }
    ++pingCount;
    pingActive = true;
    pingSentTime = Time::Real();
    RaidNetworkController::inst->Send("p");
    return Verdict::Connected;
}

void MatchWatchdog::HandlePong() {
    if (InternalReplayNetworkController::IsReplaying()) return;
    pingCount = 0;
    pingActive = false;
    lastPingTime = static_cast<float>(Time::Real() - pingSentTime);
    // The fourth slow answer shows the banner. A quick one in between does not reset the count, as
    // SetBadNetwork returns early when nothing changes.
    if (lastPingTime <= PingBadNetwork) {
        SetBadNetwork(false);
    } else if (++badPingCount > kToleratedBadPings) {
        SetBadNetwork(true);
    }
}

void MatchWatchdog::SetBadNetwork(bool isBad) {
    // CheckConnection calls this each frame while an answer is overdue, so only a change may log
    // and raise an event.
    if (std::exchange(badNetwork, isBad) == isBad) return;
    if (!isBad) badPingCount = 0;
    AnalyticsManager::LogEvent("bad_network", "visible", isBad ? "true" : "false");
    (isBad ? OnShowBadNetwork : OnHideBadNetwork).Invoke();
}

}  // namespace vm
