// The part of the match HUD that a tournament match shows: its countdown from the server's clock, two
// warnings as time runs out, and the outcome with retry and exit. The server decides everything.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class EventData;
class Label;

/// The tournament panel of the match HUD.
class TournamentMatchUIController : public PCGSerializedBehaviour {
public:
    BetterEvent onTournamentMatch;
    BetterEvent onTimerMatch;
    Ref<Label> timerText;
    double countdownTimeRemainingValue = 10;
    BetterEvent onTimerCountdown;
    double countdownFinalTimeRemainingValue = 3;
    BetterEvent onTimerCountdownFinal;
    BetterEvent onWin;
    BetterEvent onTimesUp;

    void Retry();
    void Exit();

    /// "mm:ss" of the minutes within the hour.
    static std::string FormatRemaining(double milliseconds);

private:
    void OnEnable() override;
    void OnDisable() override;

    void HandleTournamentStart(const EventData& data);
    void HandleTimerStart(const Dict& message);
    void HandleState(const Dict& message);
    void HandleComplete(const EventData& data) { onWin.Invoke(); }
    void HandleTimesUp(const EventData& data) { onTimesUp.Invoke(); }

    bool hasTriggeredCountdown = false;
    bool hasTriggeredCountdownFinal = false;
    double durationTimeS = 0;
    double startTimeMS = 0;
};

}  // namespace vm
