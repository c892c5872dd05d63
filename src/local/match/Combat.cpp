/*
 * Turns the effects of abilities and statuses into lost or regained health. Strike goes in a fixed
 * order: can the victim be hurt, does it block, how hard is the hit, who is credited, does it die,
 * and which on-hit effects answer. Buff totals are not stored but summed from a fighter's Statuses
 * when asked, so ApplyStatus and RemoveStatus have no totals to keep up. A summon's deeds are
 * credited to its master.
 */
#include "local/match/Combat.h"

#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/EnemySO.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/combat/definitions/effects/ActionEffects.h"
#include "game/combat/definitions/effects/BuffEffects.h"
#include "game/combat/definitions/effects/ListEffects.h"
#include "game/combat/definitions/filters/TargetFilters.h"
#include "game/player/PlayerConfigSO.h"
#include "game/progression/WeaponSO.h"
#include "local/match/Effects.h"
#include "local/match/Heroes.h"
#include "local/match/Perks.h"
#include "local/match/Shapes.h"
#include "local/match/Wire.h"

namespace vm::Combat {
namespace {

/// So much armor halves the damage taken.
constexpr float kHalvingArmor = 100;
// Floor for Speed: slows that add up to -0.9 would leave a share of 0.1, which is raised to 0.2,
// so slowing alone never brings a runner to a halt.
constexpr float kSlowestShare = 0.2f;

/// Adds up what the fighter's buffs of one kind amount to.
template <class Buff, class Amount>
float SumOf(const Fighter& fighter, Amount amount) {
    float sum = 0;
    for (const HeldStatus& held : fighter.Statuses) {
        for (const Ptr<EffectConfig>& effect : held.Config->statusEffects) {
            if (const auto* buff = dynamic_cast<const Buff*>(effect.Get())) {
                // Stacks add up and do not compound: three stacks of 0.1 give 0.3.
                sum += std::invoke(amount, *buff) * static_cast<float>(held.Stacks);
            }
        }
    }
    return sum;
}

/// Whose doing it is: for a status's tick, who applied the status.
Fighter& DealerOf(const Cast& cast) {
    return cast.Status.Applier ? *cast.Status.Applier : *cast.Caster;
}

/// The hero in whose statistics a fighter's deeds count, or null.
Hero* Credited(Fighter& fighter) {
    // Looks one step up, so a summon's deeds are its master's; a master that is no hero gives
    // null.
    return (fighter.Master ? *fighter.Master : fighter).AsHero();
}

float PerkFactor(const Hero& hero, const Cast& cast) {
    // The first case that fits decides alone: a special's bonus never adds to a status's, and an
    // index below the first attack that is not the special gets a plain 1.
    if (cast.Status.Config) return 1 + Perks::StatusDamageBonus(hero, cast.Status.Config);
    if (cast.AbilityNdx == AbilityIndex::kSpecial) return 1 + hero.Bonuses.SpecialDamage;
    return cast.AbilityNdx >= AbilityIndex::kFirstAttack ? 1 + hero.Bonuses.AttackDamage : 1;
}

bool Blocks(Battle& battle, const Cast& cast, Fighter& victim) {
    const Hero* hero = victim.AsHero();
    // Monsters never block, and neither does anyone against damage that a status carries.
    if (!hero || cast.By == Cast::Carrier::Status) return false;
    const PlayerConfigSO& rules = battle.HeroRules;
    return battle.Chance.Chance(std::min(rules.blockChance + hero->Bonuses.BlockChance, rules.blockMax));
}

Wire::Hit Roll(Battle& battle, const Cast& cast, Fighter& victim, const DamageEffect& effect) {
    Fighter& dealer = DealerOf(cast);
    // A cast without stacks counts as one, or its damage would be multiplied by zero.
    float amount =
        dealer.Damage * effect.damageMultiplier * static_cast<float>(std::max(cast.Status.Stacks, 1));
    amount *= 1 + SumOf<DamageBuffEffect>(dealer, &DamageBuffEffect::damageBuff);
    // Armor 100 leaves 100 / 200, a half, and armor 300 leaves a quarter.
    amount *= kHalvingArmor / (kHalvingArmor + victim.Armor);

    bool isCrit = false;
    if (const Hero* hero = dealer.AsHero()) {
        const WeaponSO& weapon = *hero->Who.Weapon;
        isCrit = !effect.ignoreCrit && battle.Chance.Chance(weapon.critChance + hero->Bonuses.CritChance);
        if (isCrit) amount *= 1 + weapon.critDamageMultiplier + hero->Bonuses.CritDamage;
        amount *= PerkFactor(*hero, cast);
        // Only a hero's own hits get here; a summon's hits on a hero skip these modifiers, like
        // crits and perks, because the dealer is then the summon.
        if (victim.AsHero()) {
            amount *= battle.HeroRules.pvpOutgoingDamageModifier * battle.HeroRules.pvpIncomingDamageModifier;
        }
    }
    // A hit amounts to at least 1, however strong the armor. The kill is judged against the health
    // before the loss, so Strike must roll before it subtracts.
    const int rounded = std::max(RoundToInt(amount), 1);
    return {.Amount = rounded, .IsKill = rounded >= victim.Health, .IsCrit = isCrit};
}

void Kill(Battle& battle, Fighter& victim, Fighter& killer) {
    Hero* credited = killer.Team == victim.Team ? nullptr : Credited(killer);
    if (Hero* hero = victim.AsHero()) {
        Heroes::Fall(battle, *hero, credited, killer);
    } else {
        auto& monster = static_cast<Monster&>(victim);
        if (credited) {
            ++credited->Scored.Kills;
            for (const auto& tag : monster.Config->entityTags) ++credited->Done.KillsByTag[tag->Name()];
        }
        Heroes::DropLoot(battle, monster);
        if (const Asset<AbilitySO> lastAct = monster.Config->onDeathAbility) {
            // One past the last regular index, so the dying act cannot be taken for one of the
            // monster's abilities: with three of them it is 3.
            const int abilityNdx = static_cast<int>(monster.Abilities.size());
            Effects::Run(battle,
                         {.Caster = &monster,
                          .Point = monster.Position,
                          .Aim = monster.Look,
                          .AbilityNdx = abilityNdx},
                         lastAct->effects);
        }
    }
    // Comes after the death is dealt with, and goes to the hero even when its summon did the
    // killing.
    if (credited) Effects::Trigger(battle, *credited, OnKillBuffEffect::kType, &victim);
}

}  // namespace

bool CanBeHurt(const Battle& battle, const Fighter& fighter) {
    return fighter.IsAlive() && battle.HasCome(fighter.InvulnerableUntil);
}

bool IsRooted(const Fighter& fighter) {
    return !fighter.IsImmovable && SumOf<RootDebuffEffect>(fighter, [](const auto&) { return 1.f; }) > 0;
}

float Speed(const Fighter& fighter) {
    const float share = 1 + SumOf<SpeedBuffEffect>(fighter, &SpeedBuffEffect::speedBuff);
    return fighter.RunSpeed * std::max(share, kSlowestShare);
}

std::vector<Fighter*> OpponentsAlong(const Battle& battle, const Fighter& attacker, Vec2 from, Vec2 to,
                                     float radius) {
    std::vector<Fighter*> touched;
    for (Fighter* other : battle.Present) {
        if (!attacker.Opposes(*other) || !CanBeHurt(battle, *other)) continue;
        const Vec2 nearest = Shapes::NearestOnSegment(from, to, other->Position);
        if (distance(nearest, other->Position) <= radius + other->Radius) touched.push_back(other);
    }
    // Sorted by distance from the start to each body's centre; the stable sort keeps equals in
    // Present's order.
    std::ranges::stable_sort(touched, {},
                             [&](const Fighter* other) { return distance(from, other->Position); });
    return touched;
}

void Strike(Battle& battle, const Cast& cast, Fighter& victim, const DamageEffect& effect) {
    Fighter& dealer = DealerOf(cast);
    if (!CanBeHurt(battle, victim) || (victim.AsHero() && victim.AsHero()->IsInvincible)) return;
    if (Blocks(battle, cast, victim)) return Wire::ShowBlock(victim, dealer);

    const Wire::Hit hit = Roll(battle, cast, victim, effect);
    // Overkill is not counted: a hit of 50 on 30 health scores 30 and leaves 0, while ShowHit
    // still gets the full 50.
    const int lost = std::min(hit.Amount, victim.Health);
    victim.Health -= lost;
    Wire::ShowHit(cast, victim, hit);
    if (Hero* credited = Credited(dealer)) {
        credited->Scored.Damage += lost;
        const bool isSpecial = cast.AbilityNdx == AbilityIndex::kSpecial && !cast.Status.Config;
        if (isSpecial && credited == &dealer) credited->Done.AbilityDamage += lost;
    }
    if (auto* monster = dynamic_cast<Monster*>(&victim)) monster->IsAwake = true;

    if (hit.IsKill) Kill(battle, victim, dealer);
    // Effects that were themselves triggered trigger nothing more; otherwise two fighters' on-hit
    // effects could answer each other without end.
    if (cast.IsTriggered) return;
    if (!effect.skipOnHitEffects) Effects::Trigger(battle, dealer, OnHitBuffEffect::kType, &victim);
    if (!effect.skipOnTakeHitEffects) Effects::Trigger(battle, victim, OnTakeHitBuffEffect::kType, &dealer);
}

void Heal(const Cast& cast, Fighter& patient, float fraction) {
    // Rounded before the stacks multiply it: 5% of 105 is 5.25, so three stacks heal 15 and not
    // 16.
    const int dose =
        RoundToInt(static_cast<float>(patient.MaxHealth) * fraction) * std::max(cast.Status.Stacks, 1);
    const int healed = std::min(dose, patient.MaxHealth - patient.Health);
    if (healed <= 0) return;
    patient.Health += healed;
    Wire::ShowHit(cast, patient, {.Amount = -healed});
    if (Hero* credited = Credited(DealerOf(cast))) credited->Scored.Healing += healed;
}

void ApplyStatus(Battle& battle, Fighter& holder, const Asset<StatusEffectSO>& status, Fighter& applier,
                 std::optional<float> seconds) {
    // A holder has one entry per status, whoever applies it; the latest applier takes over the
    // entry.
    auto held = std::ranges::find(holder.Statuses, status, &HeldStatus::Config);
    if (held == holder.Statuses.end()) {
        held = holder.Statuses.insert(
            held, {.Config = status, .NextTickAt = battle.Now() + status->tickIntervalOverride});
    }
    held->Applier = &applier;
    // Counts only what lands on somebody else: neither a status on oneself nor one that a summon
    // gives its master.
    if (Hero* credited = Credited(applier); credited && &holder != &applier && &holder != credited)
        ++credited->Done.StatusesApplied[status->Name()];
    const double duration = status->isPersistent ? INFINITY : seconds.value_or(status->duration);
    // A shorter renewal never cuts time: with 10 seconds left, a renewal for 4 changes nothing.
    // This comes before the stack limit, so a full stack is still renewed.
    held->EndsAt = std::max(held->EndsAt, battle.Now() + duration);
    if (held->Stacks >= std::max(status->stackCount, 1)) return;
    ++held->Stacks;
    Wire::ShowStatusAdded(holder, *held);
}

void RemoveStatus(Fighter& holder, const Asset<StatusEffectSO>& status) {
    const auto held = std::ranges::find(holder.Statuses, status, &HeldStatus::Config);
    if (held == holder.Statuses.end()) return;
    // Must come before the erase, which ends the entry that held points to.
    Wire::ShowStatusEnded(holder, *held);
    holder.Statuses.erase(held);
}

}  // namespace vm::Combat
