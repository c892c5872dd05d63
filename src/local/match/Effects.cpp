/*
 * Turns configured effects into changes in the match: Run walks a list and passes the entries of a
 * performed kind to the matching Perform overload, which works from a Cast saying who acts, at
 * which point and in which direction. Lists nested inside an effect come back through Run. Work
 * that must wait goes through RunLater into battle.Pending, and RunDue picks it up when its time
 * has come, provided the caster is alive and still on the same layer. Pending entries point at the
 * configured lists instead of copying them, so the configuration must outlive them. Advance drives
 * it all once a tick, in the order due effects, shots, statuses, orbitals.
 */
#include "local/match/Effects.h"

#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/OrbitalSO.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/combat/definitions/effects/ActionEffects.h"
#include "game/combat/definitions/effects/BuffEffects.h"
#include "game/combat/definitions/effects/ListEffects.h"
#include "game/combat/definitions/targeting/Targeting.h"
#include "local/match/Combat.h"
#include "local/match/Dungeon.h"
#include "local/match/Heroes.h"
#include "local/match/KindList.h"
#include "local/match/Perks.h"
#include "local/match/Shapes.h"
#include "local/match/Shots.h"
#include "local/match/Steering.h"
#include "local/match/Wire.h"

namespace vm::Effects {
namespace {

using Performed =
    KindList<DamageEffect, StatusParentDamageEffect, HealEffect, KnockbackEffect, StatusEffect,
             ReducePlayerAbilityActiveCooldownEffect, SpawnAtPointEffect, ProjectileEffect, LungeEffect,
             LeapEffect, GapCloseEffect, ChanceToEffect, DelayEffect, ForecastEffect, ChannelEffect>;
/// These count for as long as their status is held.
using Held = KindList<DamageBuffEffect, SpeedBuffEffect, RootDebuffEffect, OnHitBuffEffect,
                      OnTakeHitBuffEffect, OnKillBuffEffect, OnRollBuffEffect>;

/// Clients show a shorter cast as instant.
constexpr float kShortestWindUp = 0.1f;

std::vector<Fighter*> PawnsOf(const Battle& battle, const Cast& cast, const EffectConfig& effect) {
    return Shapes::Pawns(battle, cast, effect.targeting.Get());
}

std::vector<Cast> SpotsOf(Battle& battle, const Cast& cast, const EffectConfig& effect) {
    return Shapes::Spots(battle, cast, effect.targeting.Get());
}

// Clients are shown an area just for casts with an ability index; a negative index draws nothing,
// and neither does a shape outside the three tested here. A strip starts at the caster and runs
// along the aim for its full height.
void ShowArea(const Cast& cast, const TargetingConfig* shape) {
    if (cast.AbilityNdx < 0) return;
    const Vec2 from = cast.Caster->Position;
    if (const auto* strip = dynamic_cast<const LineZoneTargeting*>(shape)) {
        Wire::ShowLine(cast, from, from + cast.Aim * strip->height.Get());
    } else if (dynamic_cast<const InheritPointZoneCircleTargeting*>(shape)) {
        Wire::ShowPoint(cast, cast.Point);
    } else if (dynamic_cast<const SelfZoneCircleTargeting*>(shape)) {
        Wire::ShowPoint(cast, from);
    }
}

void Perform(Battle& battle, const Cast& cast, const DamageEffect& effect) {
    ShowArea(cast, effect.targeting.Get());
    for (Fighter* victim : PawnsOf(battle, cast, effect)) Combat::Strike(battle, cast, *victim, effect);
}

void Perform(Battle& battle, const Cast& cast, const HealEffect& effect) {
    ShowArea(cast, effect.targeting.Get());
    for (Fighter* patient : PawnsOf(battle, cast, effect)) Combat::Heal(cast, *patient, effect.percent);
}

void Perform(Battle& battle, const Cast& cast, const KnockbackEffect& effect) {
    for (Fighter* victim : PawnsOf(battle, cast, effect)) {
        // Fighters in the middle of a lunge or leap are left alone, so that two movements do not
        // work on one body at once.
        if (victim->IsImmovable || victim->IsCarried || !Combat::CanBeHurt(battle, *victim)) continue;
        const Vec2 push = Normalized(victim->Position - cast.Caster->Position) * effect.distance.Get();
        battle.Shift(*victim, push);
        // A hero's push is passed to Steering as well, since a client predicts its own hero's
        // movement and the server keeps account of it.
        if (Hero* hero = victim->AsHero()) Steering::Push(*hero, push);
    }
}

void Perform(Battle& battle, const Cast& cast, const StatusEffect& effect) {
    for (Fighter* holder : PawnsOf(battle, cast, effect)) {
        // The check is for opponents alone: a teammate, or the caster itself, gets the status even
        // while it cannot be hurt.
        if (holder->Team != cast.Caster->Team && !Combat::CanBeHurt(battle, *holder)) continue;
        Combat::ApplyStatus(battle, *holder, effect.status, *cast.Caster);
    }
}

void Perform(Battle& battle, const Cast& cast, const ReducePlayerAbilityActiveCooldownEffect& effect) {
    for (Fighter* fighter : PawnsOf(battle, cast, effect)) {
        // Monsters and traps have no charges, so targets that are not heroes are passed over. The
        // time comes off the wait for the next special charge, by the same path as the ordinary
        // recharge of each tick.
        if (Hero* hero = fighter->AsHero()) Heroes::Recharge(*hero, AbilityIndex::kSpecial, effect.time);
    }
}

void Perform(Battle& battle, const Cast& cast, const SpawnAtPointEffect& effect) {
    for (const Cast& spot : SpotsOf(battle, cast, effect))
        Dungeon::Summon(battle, *cast.Caster, effect, spot.Point);
}

void Perform(Battle& battle, const Cast& cast, const ProjectileEffect& effect) {
    for (const Cast& line : SpotsOf(battle, cast, effect)) Shots::Fire(battle, line, effect);
}

void Perform(Battle& battle, const Cast& cast, const LungeEffect& effect) {
    Shots::Lunge(battle, cast, effect);
}

void Perform(Battle& battle, const Cast& cast, const LeapEffect& effect) {
    // A leap has one landing place, so just the first spot counts. The targeting must give at
    // least one, as at() throws on an empty list.
    Shots::Leap(battle, SpotsOf(battle, cast, effect).at(0), effect);
}

void Perform(Battle& battle, const Cast& cast, const GapCloseEffect& effect) {
    Fighter& caster = *cast.Caster;
    // The step is taken only from a standstill and when not rooted. The nested effects below run
    // in either case.
    if (caster.Heading == Vec2(0) && !Combat::IsRooted(caster)) {
        // The client stops this much nearer than asked.
        constexpr float kOvershoot = 0.1f;
        // GapTo reaches to the edge of the target's body. With a gap of 3 and a minDistance of 1
        // the step is 2.1, or 1.5 if moveDistance is 1.5. A target that is already near enough
        // gives a negative number, which the clamp turns into no step; without a target the
        // infinite gap yields the full moveDistance.
        const float gap =
            cast.Target ? caster.GapTo(*cast.Target) - effect.minDistance + kOvershoot : INFINITY;
        const float move = std::clamp(gap, 0.f, effect.moveDistance.Get());
        battle.Shift(caster, cast.Aim * move);
        Steering::Allow(caster, move);
    }
    Run(battle, cast, effect.effects);
}

void Perform(Battle& battle, const Cast& cast, const ChanceToEffect& effect) {
    // One roll decides for the whole list; its effects do not roll separately.
    if (battle.Chance.Chance(effect.chance)) Run(battle, cast, effect.effects);
}

// Queues one entry for all the casts. It notes the caster's present layer, so that RunDue can drop
// the entry if the caster has crossed over by then.
void RunLater(Battle& battle, float seconds, std::vector<Cast> casts, const EffectList& effects,
              std::string_view actionCode) {
    // RunDue reads the first cast of an entry without asking, so an empty entry must never be
    // queued.
    if (casts.empty()) return;
    const int layer = casts.front().Caster->Layer;
    battle.Pending.push_back({battle.Now() + seconds, layer, std::move(casts), &effects, actionCode});
}

void Perform(Battle& battle, const Cast& cast, const DelayEffect& effect) {
    // The spots are found now, not when the delay is over, so the points stay where they were even
    // if the fighters there walk off.
    RunLater(battle, effect.time, SpotsOf(battle, cast, effect), effect.effects, Wire::kExecute);
}

void Perform(Battle& battle, const Cast& cast, const ForecastEffect& effect) {
    const std::vector<Cast> spots = SpotsOf(battle, cast, effect);
    for (const Cast& spot : spots) {
        // A danger zone is a segment with a half-width. For lines it runs from the caster to the
        // spot; otherwise both ends are the spot, which makes it a circle.
        const Vec2 from = effect.resolveToLines ? cast.Caster->Position : spot.Point;
        battle.Dangers.push_back(
            {cast.Caster, from, spot.Point, effect.width / 2, battle.Now(), battle.Now() + effect.time});
    }
    Wire::ShowForecast(*cast.Caster, battle.NewId(), effect, spots);
    // The same spots and the same time as the warning, so the effects land where and when the
    // zones said.
    RunLater(battle, effect.time, spots, effect.effects, Wire::kExecute);
}

void Perform(Battle& battle, const Cast& cast, const ChannelEffect& effect) {
    const std::vector<Cast> spots = SpotsOf(battle, cast, effect);
    // The beats are all queued at once and the first comes after one interval, not immediately:
    // three beats of 0.5 s fall at 0.5, 1.0 and 1.5 s. If the caster dies in between, RunDue drops
    // those that remain.
    for (int beat = 1; beat <= effect.triggerCount; ++beat) {
        RunLater(battle, effect.tickInterval * static_cast<float>(beat), spots, effect.effects,
                 Wire::kExecuteFx);
    }
}

// An explicit point goes before the target, and the target before the spot straight ahead.
// Whatever lies beyond the range is pulled in along the aim: with a range of 5, a point 8 away
// becomes one 5 away in the same direction.
Cast Aimed(Fighter& caster, int abilityNdx, Fighter* target, std::optional<Vec2> point) {
    const float range = caster.Abilities[abilityNdx]->range;
    const Vec2 ahead = caster.Position + caster.Look * range;
    const Vec2 offset = point.value_or(target ? target->Position : ahead) - caster.Position;
    // An offset of zero has no direction, so a cast on the caster's own position keeps its look.
    const Vec2 aim = offset == Vec2(0) ? caster.Look : Normalized(offset);
    return {.Caster = &caster,
            .Target = target,
            .Point = caster.Position + aim * std::min(length(offset), range),
            .Aim = aim,
            .IsAimed = point.has_value(),
            .AbilityNdx = abilityNdx};
}

void RunDue(Battle& battle) {
    // The whole list is taken out first, because the effects run below may queue more. Those land
    // in the emptied battle.Pending and are looked at in the next tick at the earliest; entries
    // that are not due are put back there too.
    for (PendingEffects& pending : std::exchange(battle.Pending, {})) {
        Fighter& caster = *pending.Casts.front().Caster;
        if (!caster.IsAlive() || caster.Layer != pending.Layer) continue;
        if (!battle.HasCome(pending.DueAt)) {
            battle.Pending.push_back(std::move(pending));
            continue;
        }
        // Shown once for the entry, by its first cast, however many spots it has.
        Wire::ShowExecute(pending.Casts.front(), pending.ActionCode);
        for (const Cast& cast : pending.Casts) Run(battle, cast, *pending.Effects);
    }
    std::erase_if(battle.Dangers, [&](const DangerZone& zone) {
        return battle.HasCome(zone.EndsAt) || !zone.Caster->IsAlive();
    });
}

void TickStatuses(Battle& battle, Fighter& holder) {
    // Copies, since a tick may add statuses or kill the holder.
    std::vector<HeldStatus> ticking;
    std::vector<Asset<StatusEffectSO>> ended;
    for (HeldStatus& held : holder.Statuses) {
        if (held.Config->tickIntervalOverride > 0 && battle.HasCome(held.NextTickAt)) {
            // Counted on from the planned time and not from now, so that the rhythm does not drift
            // with the tick length. The copy below is taken after this step. A status without an
            // interval never ticks.
            held.NextTickAt += held.Config->tickIntervalOverride;
            ticking.push_back(held);
        }
        // A status whose last tick falls together with its end still gets that tick, since removal
        // waits until the ticks have run.
        if (battle.HasCome(held.EndsAt)) ended.push_back(held.Config);
    }
    for (const HeldStatus& held : ticking) {
        Wire::ShowStatusTick(holder, held);
        // The holder counts as the caster, whoever applied the status; the applier is still found
        // in the copy that the cast carries.
        const Cast cast{
            .Caster = &holder, .Point = holder.Position, .By = Cast::Carrier::Status, .Status = held};
        Run(battle, cast, held.Config->statusEffects);
    }
    for (const Asset<StatusEffectSO>& status : ended) Combat::RemoveStatus(holder, status);
}

/// Where clients draw it: the orbitals of each direction are spread evenly.
Vec2 OrbitPosition(const Battle& battle, const Hero& hero, int index) {
    const OrbitalSO& orbital = *hero.Orbits[index].Config;
    const auto turnsAlike = [&](const Hero::Orbit& other) {
        return other.Config->radialClockwise == orbital.radialClockwise;
    };
    // The place counts from 1 among the orbitals that turn the same way: three of them sit at 1/3,
    // 2/3 and a full turn.
    const auto place = std::count_if(hero.Orbits.begin(), hero.Orbits.begin() + index + 1, turnsAlike);
    const auto alike = std::ranges::count_if(hero.Orbits, turnsAlike);
    // Speed is in turns per second, negative when clockwise. A lone anticlockwise orbital with
    // speed 0.5 has made 0.5 * 3 + 1 = 2.5 turns at second 3. That is half a turn past its start,
    // and because the offset is subtracted below, it then stands on the positive x side of the
    // hero.
    const double turns = (orbital.radialClockwise ? -1 : 1) * orbital.speed * battle.Now() +
                         static_cast<double>(place) / static_cast<double>(alike);
    const double angle = 2 * kPi * turns;
    return hero.Position - Vec2(std::cos(angle), std::sin(angle)) * orbital.orbitRadius.Get();
}

void TurnOrbitals(Battle& battle, Hero& hero) {
    for (int index = 0; index < std::ssize(hero.Orbits); ++index) {
        const OrbitalSO& orbital = *hero.Orbits[index].Config;
        const Vec2 position = OrbitPosition(battle, hero, index);
        // Start and end are the same point, so the test is a circle around the orbital's present
        // position, not the path since the last tick.
        for (Fighter* victim : Combat::OpponentsAlong(battle, hero, position, position, orbital.radius)) {
            // Kept per orbital and per victim, so two orbitals can hit the same victim
            // independently. A first contact creates the entry with 0.
            double& nextHitAt = hero.Orbits[index].NextHitAt[victim->Id];
            if (!battle.HasCome(nextHitAt)) continue;
            nextHitAt = battle.Now() + orbital.tickInterval;
            Run(battle,
                {.Caster = &hero,
                 .Target = victim,
                 .Point = position,
                 .By = Cast::Carrier::Orbital,
                 .CarrierId = index},
                orbital.effects);
        }
    }
}

}  // namespace

void UseAbility(Battle& battle, Fighter& caster, int abilityNdx, Fighter* target, std::optional<Vec2> point) {
    const AbilitySO& ability = *caster.Abilities[abilityNdx];
    const Cast cast = Aimed(caster, abilityNdx, target, point);
    const float castTime = ability.GetCastTime(0);
    caster.Look = cast.Aim;
    // A short cast must not cut off a longer one that is still running, hence the later of the
    // two.
    caster.CastingUntil = std::max(caster.CastingUntil, battle.Now() + castTime);
    if (!ability.canMoveWhileCasting) caster.StandsUntil = caster.CastingUntil;

    Wire::ShowCast(cast, castTime);
    if (castTime < kShortestWindUp) Wire::ShowExecute(cast, Wire::kExecuteFx);
    // Effects start now, whatever the cast time. A wind-up comes from waiting effects in the list,
    // such as DelayEffect or ForecastEffect.
    Run(battle, cast, ability.effects);
    if (const Hero* hero = caster.AsHero()) {
        // Effects added by perks follow the ability's own and share its cast, so they have the
        // same aim and point.
        for (const auto& change : Perks::Modifications(*hero, abilityNdx))
            Run(battle, cast, change->addedEffects);
    }
}

// Entries run in list order and null ones are skipped.
void Run(Battle& battle, const Cast& cast, const EffectList& effects) {
    for (const Ptr<EffectConfig>& effect : effects) {
        if (effect) Performed::Visit(*effect, [&](const auto& known) { Perform(battle, cast, known); });
    }
}

// The kind must name an effect type that derives from BaseEffectListEffect, because a match on the
// type name is cast to it. A list runs once for a held status, regardless of its stacks.
void Trigger(Battle& battle, Fighter& holder, std::string_view kind, Fighter* other) {
    if (!holder.IsAlive()) return;
    const Cast cast{.Caster = &holder,
                    .Target = other,
                    .Point = holder.Position,
                    .Aim = holder.Look,
                    .IsTriggered = true};
    // A copy, since the effects may add or remove statuses of the holder during the loop.
    for (const HeldStatus& held : std::vector(holder.Statuses)) {
        for (const Ptr<EffectConfig>& effect : held.Config->statusEffects) {
            if (effect && effect->Type() == kind)
                Run(battle, cast, effect.As<BaseEffectListEffect>()->effects);
        }
    }
}

void Advance(Battle& battle) {
    RunDue(battle);
    Shots::Advance(battle);
    // Also a copy, as effects can bring fighters in. Life is checked at each one's turn, because
    // an earlier fighter's tick may have killed it.
    for (Fighter* fighter : std::vector(battle.Present)) {
        if (fighter->IsAlive()) TickStatuses(battle, *fighter);
    }
    for (Hero& hero : battle.Heroes) {
        if (hero.IsAlive()) TurnOrbitals(battle, hero);
    }
}

// True for kinds that Run performs and for those that count while a status is held. It judges the
// effect itself and does not look into nested lists.
bool CanRun(const EffectConfig& effect) {
    return Performed::Has(effect) || Held::Has(effect);
}

}  // namespace vm::Effects
