/*
 * Formats the remaining time, raises the two warnings from the same value, and passes retry and
 * exit on to the match controller if there is one.
 */
#include "game/match/ui/MatchTimerUIController.h"

#include <fmt/format.h>

#include "game/foundation/ui/OptionalWidgets.h"
#include "game/match/MatchController.h"

namespace vm {

VM_DESCRIBE(MatchTimerUIController, PCGSerializedBehaviour) {
    VM_FIELDS(onTimerMatch, timerText, countdownTimeRemainingValue, onTimerCountdown,
              countdownFinalTimeRemainingValue, onTimerCountdownFinal);
    VM_ACTIONS(Retry, Exit);
}

void MatchTimerUIController::Retry() {
    if (MatchController::inst) MatchController::inst->HandleOnRetry();
}

void MatchTimerUIController::Exit() {
    if (MatchController::inst) MatchController::inst->HandleOnExit();
}

std::string MatchTimerUIController::FormatRemaining(double milliseconds) {
    // Negative time counts as zero, and part seconds are dropped: 59,999 ms reads "00:59", and
    // 3,725,000 ms reads "02:05" because the full hour is left out.
    const auto seconds = static_cast<std::int64_t>(std::max(0.0, milliseconds) / 1000);
    return fmt::format("{:02}:{:02}", seconds / 60 % 60, seconds % 60);
}

void MatchTimerUIController::ShowRemaining(double milliseconds) {
    ShowText(timerText, FormatRemaining(milliseconds));
    const double remainingSeconds = milliseconds / 1000;
    // The flag is set before the event is raised. A first call with 2 seconds left raises both
    // warnings under the default limits, this one first.
    if (!hasTriggeredCountdown && remainingSeconds <= countdownTimeRemainingValue) {
        hasTriggeredCountdown = true;
        onTimerCountdown.Invoke();
    }
    if (!hasTriggeredCountdownFinal && remainingSeconds <= countdownFinalTimeRemainingValue) {
        hasTriggeredCountdownFinal = true;
        onTimerCountdownFinal.Invoke();
    }
}

}  // namespace vm
