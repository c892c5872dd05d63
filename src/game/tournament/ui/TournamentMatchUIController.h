// The part of the match HUD that a tournament match shows: its countdown from the server's clock, two
// warnings as time runs out, and the outcome with retry and exit. The server decides everything.
#pragma once

#include "game/match/ui/MatchTimerUIController.h"

namespace vm {

class EventData;
class Label;

/// The tournament panel of the match HUD.
class TournamentMatchUIController : public MatchTimerUIController {
public:
    BetterEvent onTournamentMatch;
    BetterEvent onWin;
    BetterEvent onTimesUp;

private:
    void OnEnable() override;
    void OnDisable() override;

    void HandleTournamentStart(const EventData& data);
    void HandleTimerStart(const Dict& message);
    void HandleState(const Dict& message);
    void HandleComplete(const EventData& data) { onWin.Invoke(); }
    void HandleTimesUp(const EventData& data) { onTimesUp.Invoke(); }

    double durationTimeS = 0;
    double startTimeMS = 0;
};

}  // namespace vm
