#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Label;
class ProgressBar;

/// The banners and timers of invasions, in both directions. It sits beside the HUD, which tells it all.
class InvasionBannerUIController : public PCGBehaviour {
public:
    // The local player's trips to the other team. onPortalsClosed runs when the last portal open on the
    // player's side closes.
    BetterEvent onPortalsOpen, onPortalsClosed, onGoInvade, OnReturnHome, OnPVPMaxKills, OnPVPDeath;
    float portalClosingSoonTime = 5;
    BetterEvent OnPortalClosingSoon;
    std::vector<Ref<ProgressBar>> portalTimeRemainingBars;
    std::vector<Ref<Label>> portalTimeRemainingText;

    // The other team's visits.
    BetterEvent onBeingInvaded, onInvasionOver;
    float invasionAlmostOverTime = 5;
    BetterEvent OnInvasionAlmostOver;
    std::vector<Ref<Label>> invasionTimeRemainingText;

    void NotifyMatchStart();
    /// Each state message shows the longest time that it carries for an invader.
    void NotifyStartStateUpdate() { invasionTimeRemaining = 0; }
    void HandleUIAlert(const Dict& data);
    void HandleRoomSwitch();
    void UpdatePortalTimeRemaining(float seconds);
    void UpdateInvaderTimeRemaining(float seconds);
    void HandlePortalActivated() { onPortalsOpen.Invoke(); }
    void HandlePortalsClosed() { onPortalsClosed.Invoke(); }
    void HandleInvaderEntering();
    void HandleInvaderLeaving();

private:
    /// The next portal time is the whole length of the trip.
    bool flagSetPortalTime = false;
    bool flagPortalTimeAlmostUp = false;

    bool startMonitoringInvasion = false;
    int invaderCount = 0;
    float invasionTimeRemaining = 0;
    bool flagInvasionTimeAlmostUp = false;
};

}  // namespace vm
