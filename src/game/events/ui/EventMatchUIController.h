// The event's part of the match HUD: the clock of a timed event from the server's match time, its warnings,
// and the result with the reason of a failure.
#pragma once

#include "game/match/ui/MatchTimerUIController.h"

namespace vm {

class EventData;
class Label;
class TierMapSO;

class EventMatchUIController : public MatchTimerUIController {
public:
    BetterEvent onEventMatch;
    BetterEvent onWin, onLose, onLoseInParty;
    Ref<Label> lossReasonText, lossTipText;

    /// The fail reason's term, or empty for a reason that has none.
    static std::string_view FailReasonTerm(int reason);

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
};

}  // namespace vm
