// The event's part of the match HUD: the clock of a timed event from the server's match time, its warnings,
// and the result with the reason of a failure.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class EventData;
class Label;
class TierMapSO;

class EventMatchUIController : public PCGSerializedBehaviour {
public:
    BetterEvent onEventMatch, onTimerMatch;
    Ref<Label> timerText;
    double countdownTimeRemainingValue = 10;
    BetterEvent onTimerCountdown;
    double countdownFinalTimeRemainingValue = 3;
    BetterEvent onTimerCountdownFinal;
    BetterEvent onWin, onLose, onLoseInParty;
    Ref<Label> lossReasonText, lossTipText;

    void Retry();
    void Exit();

    /// The fail reason's term, or empty for a reason that has none.
    static std::string_view FailReasonTerm(int reason);
    /// "mm:ss" of the time left, the minutes within the hour.
    static std::string FormatRemaining(double remainingMilliseconds);

private:
    void OnEnable() override;
    void OnDisable() override;
    void HandleRoomsLoaded(const EventData& data);
    void HandleEventMatchComplete();
    void HandleEventMatchFail(const EventData& data);
    void HandleTimerStart(const Dict& message);
    void HandleState(const Dict& message);

    Asset<TierMapSO> tierMap;
    double startTimeMS = 0;
    bool hasTriggeredCountdown = false;
    bool hasTriggeredCountdownFinal = false;
};

}  // namespace vm
