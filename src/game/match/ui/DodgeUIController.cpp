/*
 * Turns the time left on a cooldown into one fill fraction for all its bars.
 */
#include "game/match/ui/DodgeUIController.h"

#include "engine/ui/ProgressBar.h"

namespace vm {

DodgeUIController::DodgeUIController(std::vector<Ref<ProgressBar>> cooldownBars, BetterEvent onDodged,
                                     BetterEvent onReady)
    : cooldownBars(std::move(cooldownBars)), onDodged(std::move(onDodged)), onReady(std::move(onReady)) {}

void DodgeUIController::UpdateCooldown(double remainingCooldown, double totalCooldown) const {
    // With 1.5 of 6 seconds left this gives 0.75. A total of 0 counts as ready and gives 1 without
    // dividing.
    const float progress = totalCooldown > 0 ? static_cast<float>(1 - remainingCooldown / totalCooldown) : 1;
    for (const Ref<ProgressBar>& bar : cooldownBars) bar->SetProgress(progress);
}

}  // namespace vm
