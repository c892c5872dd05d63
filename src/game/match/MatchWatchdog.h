#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "online/Network.h"

namespace vm {

/// Reports the frame rate to analytics, and once on each device turns battery save on if it is low.
class FrameRateSampler {
public:
    /// Begins with a warm-up, which is not measured.
    void Start();
    /// The ping is the last one measured, in seconds.
    void CountFrame(float ping);

private:
    static void DetectBatterySave(int fps);

    int fpsAccumulator = 0;
    /// When the window ends, on the real clock.
    double fpsNextPeriod = 0;
    /// -1 during the warm-up.
    int fpsMeasuresSent = -1;
};

/// Pings the game server during a match, shows a banner while it is slow, and tells when it is lost. It goes
/// by the real clock, so slow motion delays no ping.
class MatchWatchdog : public PCGBehaviour {
public:
    enum class Verdict { Connected, Lost };

    BetterEvent OnShowBadNetwork;
    BetterEvent OnHideBadNetwork;

    /// Takes the limits that the join information sets.
    void Configure(const Dict& joinInfo);
    /// The first ping goes out with the next check.
    void Restart();
    /// Once a frame while the match is active.
    Verdict Check();
    void HandlePong();

private:
    void OnEnable() override;
    Verdict CheckConnection();
    Verdict SendPing();
    void SetBadNetwork(bool isBad);

    // In seconds: between pings; an answer that is slow; no answer yet, for the banner and for giving up.
    float PingInterval = 3;
    float PingBadNetwork = 0.7f;
    float PingSingleBadNetworkTime = 3;
    float PingMaxSingleTime = 19;
    int PingMaxTries = 3;

    float pingTimer = 0;
    /// Sent since the last answer.
    int pingCount = 0;
    bool pingActive = false;
    double pingSentTime = 0;
    float lastPingTime = -1;
    /// Slow answers since the banner was last hidden.
    int badPingCount = 0;
    bool badNetwork = false;
    Reachability lastReachability{};
    FrameRateSampler frameRate;
};

}  // namespace vm
