/*
 * Flies projectiles, and treats lunges and leaps as shots that carry their caster. Fire, Lunge and
 * Leap add a Shot to the battle and set what it does on a hit or on landing; Advance then takes
 * each shot through Fly once a tick, which moves it, strikes along the way it came and lands it at
 * the end. Shots point into the effect definitions, so these must outlive them.
 */
#include "local/match/Shots.h"

#include "game/combat/definitions/effects/ActionEffects.h"
#include "game/combat/definitions/effects/ListEffects.h"
#include "local/match/Combat.h"
#include "local/match/Effects.h"
#include "local/match/Perks.h"
#include "local/match/Steering.h"
#include "local/match/Wire.h"

namespace vm::Shots {
namespace {

Shot& Launch(Battle& battle, const Cast& cast, float distance, float speed) {
    return battle.Shots.emplace_back(Shot{.Fired = cast,
                                          .Id = battle.NewId(),
                                          .Layer = cast.Caster->Layer,
                                          .Position = cast.Caster->Position,
                                          .Speed = speed,
                                          .DistanceLeft = distance});
}

Shot& Carry(Battle& battle, const Cast& cast, float distance, float speed) {
    Fighter& caster = *cast.Caster;
    const Vec2 end = caster.Position + cast.Aim * distance;
    Shot& shot = Launch(battle, cast, distance, speed);
    shot.CarriesCaster = true;
    // Decided once, at the start: with a visible end that can be stood on, Move ignores walls all
    // the way; otherwise it slides along them.
    shot.IsAirborne = battle.Sees(caster, end) && battle.Floor.CanStand(end, battle.LastOpenFor(caster));
    caster.IsCarried = true;
    // The client moves its hero too, so its leeway grows by the distance; without it, Steering
    // would find the reported positions implausible.
    Steering::Allow(caster, distance);
    return shot;
}

bool IsMadePiercing(const Cast& cast) {
    const Hero* hero = cast.Caster->AsHero();
    return hero && std::ranges::any_of(Perks::Modifications(*hero, cast.AbilityNdx),
                                       [](const auto& change) { return change->makeProjectilesPiercing; });
}

/// False when a wall has stopped it.
bool Move(Battle& battle, Shot& shot) {
    // The last stride is cut to what is left, so the shot ends exactly at its distance: with 0.3
    // left and a stride of 0.5 it moves 0.3.
    const float stride = std::min(shot.Speed * Battle::kTickSeconds, shot.DistanceLeft);
    const Vec2 step = shot.Fired.Aim * stride;
    const int lastOpen = battle.Layers[shot.Layer].LastOpen;
    shot.DistanceLeft -= stride;
    if (!shot.CarriesCaster) {
        const bool passes = battle.Floor.Sees(shot.Position, shot.Position + step, lastOpen);
        // A blocked shot still goes half a step, and Fly strikes along that half before ending it.
        shot.Position += passes ? step : step / 2.f;
        return passes;
    }
    shot.Position =
        shot.IsAirborne ? shot.Position + step : battle.Floor.Slide(shot.Position, step, lastOpen);
    shot.Fired.Caster->Position = shot.Position;
    return true;
}

/// False when it has spent itself on someone.
bool StrikeAlong(Battle& battle, Shot& shot, Vec2 from) {
    for (Fighter* victim :
         Combat::OpponentsAlong(battle, *shot.Fired.Caster, from, shot.Position, shot.Radius)) {
        // The strips of successive ticks overlap by the shot's radius, so a piercing shot would
        // otherwise hit the same victim again.
        if (std::ranges::count(shot.StruckIds, victim->Id) > 0) continue;
        shot.StruckIds.push_back(victim->Id);
        Cast hit = shot.Fired;
        hit.Target = victim;
        hit.Point = victim->Position;
        Effects::Run(battle, hit, *shot.OnHit);
        if (!shot.Pierces) return false;
    }
    return true;
}

/// False when it has ended.
bool Fly(Battle& battle, Shot& shot) {
    Fighter& caster = *shot.Fired.Caster;
    // A projectile outlives its caster, but a carried caster's death ends the shot. Ending here
    // skips the landing effects.
    if (caster.Layer != shot.Layer || (shot.CarriesCaster && !caster.IsAlive())) return false;
    if (std::exchange(shot.IsFresh, false)) return true;

    const Vec2 from = shot.Position;
    const bool isFree = Move(battle, shot);
    if (shot.OnHit && !StrikeAlong(battle, shot, from)) return false;
    // Reaching the full distance and meeting a wall both count as landing; being spent on a victim
    // does not.
    if (isFree && shot.DistanceLeft > 0) return true;
    if (shot.OnLanding) {
        Wire::ShowExecute(shot.Fired, Wire::kExecuteFx);
        Effects::Run(battle, shot.Fired, *shot.OnLanding);
    }
    return false;
}

}  // namespace

void Fire(Battle& battle, const Cast& line, const ProjectileEffect& effect) {
    Shot& shot = Launch(battle, line, distance(line.Caster->Position, line.Point), effect.speed);
    shot.Radius = effect.size / 2;
    shot.Pierces = effect.isPierce || IsMadePiercing(line);
    shot.OnHit = &effect.projectileEffects;
    shot.IsFresh = true;
    // A trap's shot keeps the trap as its carrier, so Wire::ShowHit reports its hits as the
    // trap's.
    if (line.By != Cast::Carrier::Trap) {
        shot.Fired.By = Cast::Carrier::Projectile;
        shot.Fired.CarrierId = shot.Id;
    }
    Wire::ShowShot(battle, shot, effect.templateRef.RuntimeKey());
}

void Lunge(Battle& battle, const Cast& cast, const LungeEffect& effect) {
    float reach = effect.distance - effect.bufferRadius;
    // An aimed lunge may be shorter than the effect allows, never longer: distance 6, buffer 1 and
    // a point at 3 give 3.
    if (cast.IsAimed) reach = std::min(reach, distance(cast.Caster->Position, cast.Point));
    Shot& shot = Carry(battle, cast, reach, effect.speed);
    shot.Radius = effect.size / 2;
    shot.Pierces = !effect.stopOnImpact;
    shot.OnHit = &effect.projectileEffects;
    Wire::ShowShot(battle, shot, effect.templateRef.RuntimeKey());
}

void Leap(Battle& battle, const Cast& landing, const LeapEffect& effect) {
    // The leap takes the same time at any reach, so the speed follows from it: 6 in 0.5 seconds is
    // 12 a second.
    const float reach = std::max(distance(landing.Caster->Position, landing.Point), effect.minDistance.Get());
    Carry(battle, landing, reach, reach / effect.time).OnLanding = &effect.effects;
}

void Advance(Battle& battle) {
    for (auto shot = battle.Shots.begin(); shot != battle.Shots.end();) {
        if (Fly(battle, *shot)) {
            ++shot;
            continue;
        }
        // Carry took hold of the caster, and this lets go however the shot ended. Until then
        // Steering does not apply the positions that its client reports.
        if (shot->CarriesCaster) shot->Fired.Caster->IsCarried = false;
        if (shot->IsShown)
            battle.EndedShots.Add(Dict{{"id", shot->Id}, {"wasHit", !shot->StruckIds.empty()}});
        shot = battle.Shots.erase(shot);
    }
}

}  // namespace vm::Shots
