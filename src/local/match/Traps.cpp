/*
 * Runs each trap through its phases: resting, warming up, active, and then resting again or spent
 * for good. Set places a trap in its first phase; Advance, called once a tick, first ends a phase
 * whose time has come and then strikes the heroes on the trap while it is active. The trap is
 * itself the caster of its casts.
 */
#include "local/match/Traps.h"

#include "game/combat/definitions/InteractableSO.h"
#include "game/combat/definitions/effects/ActionEffects.h"
#include "local/match/Combat.h"
#include "local/match/Effects.h"
#include "local/match/Shapes.h"

namespace vm::Traps {
namespace {

using Phase = Trap::Phase;
using TriggerType = InteractableSO::TriggerType;

std::vector<Hero*> HeroesOn(Battle& battle, const Trap& trap) {
    const Vec2 across = Shapes::Turned(trap.Look, 90);
    std::vector<Hero*> standing;
    for (Hero& hero : battle.Heroes) {
        const Vec2 offset = hero.Position - trap.Position;
        // Measured along the trap's own axes, so a turned trap works too. Both sides are doubled,
        // so half the hero's radius counts: width 2 and radius 0.5 reach centres up to 1.25 from
        // the middle.
        const bool isOn =
            2 * std::abs(dot(offset, across)) <= static_cast<float>(trap.Config->width) + hero.Radius &&
            2 * std::abs(dot(offset, trap.Look)) <= static_cast<float>(trap.Config->height) + hero.Radius;
        // Heroes in a lunge or leap pass over the trap.
        if (isOn && trap.Opposes(hero) && hero.IsAlive() && !hero.IsCarried) standing.push_back(&hero);
    }
    return standing;
}

Cast CastOf(Trap& trap, Hero* target) {
    return {.Caster = &trap,
            .Target = target,
            .Point = trap.Position,
            .Aim = trap.Look,
            .By = Cast::Carrier::Trap};
}

void Enter(const Battle& battle, Trap& trap, Phase phase, float seconds) {
    trap.State = phase;
    trap.PhaseEndsAt = battle.Now() + seconds;
}

void EndPhase(Battle& battle, Trap& trap) {
    const InteractableSO& config = *trap.Config;
    const std::vector<Hero*> standing = HeroesOn(battle, trap);
    switch (trap.State) {
        case Phase::Resting:
            // The rest is over but nobody is on the trap: the phase stays as it is, and this is
            // asked again every tick until someone is.
            if (config.activationType == TriggerType::Pressure && standing.empty()) return;
            Enter(battle, trap, Phase::WarmingUp, config.activateDelay + config.activationWarmupTime);
            // Without a delay or warm-up the trap goes on to fire in this same tick.
            if (!battle.HasCome(trap.PhaseEndsAt)) return;
            [[fallthrough]];
        case Phase::WarmingUp:
            Enter(battle, trap, Phase::Active, config.timeActive);
            // Due at once, so Advance strikes in the tick of the activation.
            trap.NextStrikeAt = battle.Now();
            // A trap that runs by the clock may go off with nobody on it, and then has no target.
            return Effects::Run(battle, CastOf(trap, standing.empty() ? nullptr : standing.front()),
                                config.activationEffects);
        case Phase::Active:
            return Enter(battle, trap, config.disableAfterActivation ? Phase::Spent : Phase::Resting,
                         config.timeInactive);
        case Phase::Spent: return;
    }
}

}  // namespace

Trap& Set(Battle& battle, const Chamber::Placed<InteractableSO>& placed, int layer, float damageFactor) {
    const InteractableSO& config = *placed.Config;
    Trap& trap = battle.Traps.emplace_back();
    trap.Id = battle.NewId();
    trap.Config = placed.Config;
    // Layer 0 has traps of team 1, and layer 1 those of team 0.
    trap.Team = 1 - layer;
    trap.Layer = layer;
    trap.Position = placed.Position;
    trap.Look = placed.Look;
    trap.Damage = static_cast<float>(config.damage) * damageFactor;
    if (config.startActive) {
        Enter(battle, trap, Phase::Active, config.initialTimeOffset + config.timeActive);
    } else {
        // Clients have this long to load it before it may fire.
        constexpr float kFirstRest = 1;
        Enter(battle, trap, Phase::Resting, config.initialTimeOffset + kFirstRest);
    }
    return trap;
}

void Advance(Battle& battle, Trap& trap) {
    if (battle.HasCome(trap.PhaseEndsAt)) EndPhase(battle, trap);
    if (trap.State != Phase::Active || !battle.HasCome(trap.NextStrikeAt)) return;
    DamageEffect plainBlow;
    plainBlow.damageMultiplier = 1.f;
    for (Hero* hero : HeroesOn(battle, trap)) {
        // Set only when someone is struck. On an empty trap the strike stays due, so the next hero
        // to step on is hit at once, and the interval counts from there.
        trap.NextStrikeAt = battle.Now() + trap.Config->tickInterval;
        if (trap.Damage > 0) Combat::Strike(battle, CastOf(trap, hero), *hero, plainBlow);
        Effects::Run(battle, CastOf(trap, hero), trap.Config->effects);
    }
}

bool CanRun(const InteractableSO& config) {
    return config.activationType == TriggerType::Interval || config.activationType == TriggerType::Pressure;
}

}  // namespace vm::Traps
