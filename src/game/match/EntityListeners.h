// What hears of one entity in every state message. A listener is held by Ref, so it goes with its component.
#pragma once

#include "core/Ref.h"
#include "game/match/MatchProgress.h"

namespace vm {

class DynamicPawn;

/// The charges of the special ability or of the potion. The cooldowns are in the state's own unit.
struct ChargeStats {
    int MaxCharges = 0;
    int Charges = 0;
    /// What is left until the next charge, and the whole wait.
    float Cooldown = 0;
    float MaxCooldown = 0;
};

/// What the HUD is told of a player in one tick, besides what the pawn knows.
struct NetworkStats {
    MatchProgress Progress;
    ChargeStats Ability;
    ChargeStats Potion;
    /// In seconds; as they stand here while the player lives.
    float TimeToRespawn = 0;
    float RespawnTime = 1;
};

/// Shows a pawn's numbers.
class IStatsUpdateListener {
public:
    virtual ~IStatsUpdateListener() = default;
    virtual bool IsValid() const { return true; }
    virtual void UpdateNetworkStats(const Ref<DynamicPawn>& pawn, const NetworkStats& stats) = 0;
};

/// Follows an entity that is no pawn.
class IPositionUpdateListener {
public:
    virtual ~IPositionUpdateListener() = default;
    virtual bool IsValid() const { return true; }
    virtual void UpdateNetworkPosition(const Dict& state) = 0;
};

}  // namespace vm
