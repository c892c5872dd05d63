/*
 * Turns notifications about room switches, portals and invaders into banner events and countdown
 * labels. The two directions keep separate state: HandleRoomSwitch arms flags that
 * UpdatePortalTimeRemaining uses up, while the entering and leaving calls keep a count of
 * invaders. NotifyMatchStart has to come before invaders are counted, and NotifyStartStateUpdate
 * before each round of invader times.
 */
#include "game/match/ui/InvasionBannerUIController.h"

#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "game/foundation/util/GameUtils.h"
#include "game/match/MatchController.h"

namespace vm {
namespace {

/// Gives the number shown: the whole seconds, less any minutes.
int ShowSeconds(const std::vector<Ref<Label>>& labels, float time) {
    // For 75.8 the cast gives 75 and the remainder 15, so the labels read "15s".
    const int seconds = static_cast<int>(time) % 60;
    for (const Ref<Label>& label : labels) label->SetText(fmt::format("{}s", seconds));
    return seconds;
}

}  // namespace

VM_DESCRIBE(InvasionBannerUIController, PCGBehaviour) {
    VM_FIELDS(onPortalsOpen, onPortalsClosed, onGoInvade, OnReturnHome, OnPVPMaxKills, OnPVPDeath,
              portalClosingSoonTime, OnPortalClosingSoon, portalTimeRemainingBars, portalTimeRemainingText,
              onBeingInvaded, onInvasionOver, invasionAlmostOverTime, OnInvasionAlmostOver,
              invasionTimeRemainingText);
}

void InvasionBannerUIController::NotifyMatchStart() {
    startMonitoringInvasion = true;
    invaderCount = 0;
}

void InvasionBannerUIController::HandleUIAlert(const Dict& data) {
    const std::string type = data.GetString("t");
    GameUtils::LogDev("UIAlertMessage type: " + type);
    if (type == "pvpkillmax") OnPVPMaxKills.Invoke();
    if (type == "pvpdeath") OnPVPDeath.Invoke();
}

void InvasionBannerUIController::HandleRoomSwitch() {
    if (MatchController::inst->IsPlayerInHomeRoom()) return OnReturnHome.Invoke();
    onGoInvade.Invoke();
    flagSetPortalTime = true;
    flagPortalTimeAlmostUp = false;
}

void InvasionBannerUIController::UpdatePortalTimeRemaining(float seconds) {
    // Only the first time after leaving home sets the bars' length; later ones just move them.
    const bool isNewTrip = std::exchange(flagSetPortalTime, false);
    for (const Ref<ProgressBar>& bar : portalTimeRemainingBars) {
        if (isNewTrip) bar->SetMax(seconds);
        // A new trip sets its value instantly, so the bar starts full instead of sliding from
        // where the last trip left it.
        isNewTrip ? bar->SetValueInstantly(seconds) : bar->SetValue(seconds);
    }
    const bool isAlmostUp = ShowSeconds(portalTimeRemainingText, seconds) < portalClosingSoonTime;
    // The whole seconds shown are compared: with a limit of 5, the event runs once the label reads
    // 4, and once per trip.
    if (isAlmostUp && !std::exchange(flagPortalTimeAlmostUp, true)) OnPortalClosingSoon.Invoke();
}

void InvasionBannerUIController::UpdateInvaderTimeRemaining(float seconds) {
    // Keeps the longest time since the last reset: 8 followed by 3 stays 8.
    invasionTimeRemaining = std::max(invasionTimeRemaining, seconds);
    const bool isAlmostUp =
        ShowSeconds(invasionTimeRemainingText, invasionTimeRemaining) < invasionAlmostOverTime;
    // The flag is tested last, so the warning is not used up while there are no invaders.
    if (isAlmostUp && invaderCount > 0 && !std::exchange(flagInvasionTimeAlmostUp, true)) {
        OnInvasionAlmostOver.Invoke();
    }
}

void InvasionBannerUIController::HandleInvaderEntering() {
    if (!startMonitoringInvasion) return;
    if (++invaderCount == 1) onBeingInvaded.Invoke();
    // Each new invader rearms the warning, not only the first.
    flagInvasionTimeAlmostUp = false;
}

void InvasionBannerUIController::HandleInvaderLeaving() {
    // Ignores a departure whose entry was not counted, which keeps the count from going below 0.
    if (invaderCount <= 0) return;
    if (--invaderCount == 0) onInvasionOver.Invoke();
}

}  // namespace vm
