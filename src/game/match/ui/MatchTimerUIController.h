// What the event and tournament panels of the match HUD share: the clock of a timed match from the server's
// match time, its two warnings as time runs out, and the retry and exit of the outcome.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Label;

/// The base of the HUD panels of timed matches.
class MatchTimerUIController : public PCGSerializedBehaviour {
public:
    BetterEvent onTimerMatch;
    Ref<Label> timerText;
    double countdownTimeRemainingValue = 10;
    BetterEvent onTimerCountdown;
    double countdownFinalTimeRemainingValue = 3;
    BetterEvent onTimerCountdownFinal;

    void Retry();
    void Exit();

    /// "mm:ss" of the time left, the minutes within the hour.
    static std::string FormatRemaining(double milliseconds);

protected:
    MatchTimerUIController() = default;
    /// Shows the time left and raises each warning once, when its time is reached.
    void ShowRemaining(double milliseconds);

private:
    bool hasTriggeredCountdown = false;
    bool hasTriggeredCountdownFinal = false;
};

}  // namespace vm
