#pragma once

#include "engine/scene/BetterEvent.h"

namespace vm {

class ProgressBar;

/// Shows the dodge's cooldown, as the local player's prediction reports it.
class DodgeUIController {
public:
    DodgeUIController() = default;
    DodgeUIController(std::vector<Ref<ProgressBar>> cooldownBars, BetterEvent onDodged, BetterEvent onReady);

    /// In seconds. The bars fill as the cooldown runs out.
    void UpdateCooldown(double remainingCooldown, double totalCooldown) const;
    void NotifyDodged() const { onDodged.Invoke(); }
    void NotifyReady() const { onReady.Invoke(); }

private:
    std::vector<Ref<ProgressBar>> cooldownBars;
    BetterEvent onDodged;
    BetterEvent onReady;
};

}  // namespace vm
