#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class StatusEffectTracker;

/// A pawn's health bar, with its name and statuses.
class HPBarUIController : public PCGBehaviour {
public:
    void SetName(const std::string& name);
    void SetHealth(int health, int maxHealth);
    void SetVisible(bool isVisible);
    void SetInLineupMode(bool isInLineup);
    void SetBuffTimeRemaining(float seconds);
    void SetIsPlayerActiveTarget(bool isActiveTarget);
    void SetBotDebugText(int index, const std::string& text, double duration);
    void UpdateStatusViews(const StatusEffectTracker& tracker);
    /// A positive delta is damage.
    void OnHit(int healthDelta, int health, int maxHealth, const StatusEffectTracker& tracker);
    void OnDeath();
    void OnRespawn();
};

}  // namespace vm
