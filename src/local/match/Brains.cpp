/*
 * Decides what monsters and bot heroes do in one tick, and pushes apart fighters that overlap.
 * Both forms of Think clear the heading, return early while the fighter is carried or busy, then
 * pick an opponent and either attack or walk. Movement goes through Battle::Shift, so walls and
 * shut gates hold whatever direction was chosen. Timers kept on the fighters, such as CastingUntil
 * and DawdlesUntil, carry decisions from one tick to the next. Rolls come from the battle's one
 * random source, so adding or reordering one changes what follows from the same seed.
 */
#include "local/match/Brains.h"

#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/EnemySO.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/player/PlayerConfigSO.h"
#include "local/match/Combat.h"
#include "local/match/Dungeon.h"
#include "local/match/Effects.h"
#include "local/match/Heroes.h"
#include "local/match/Perks.h"
#include "local/match/Shapes.h"

namespace vm::Brains {
namespace {

constexpr float kMonsterBreathSeconds = 0.4f;
constexpr float kPetFollowDistance = 2.5f;

// Bots are meant to be beaten: they swing slower than a player can, notice late, and often let a chance pass.
constexpr float kBotSwingSlowness = 2;
// Used twice: before a bot heeds a forecast, and as its pause after a kill.
constexpr float kBotReactionSeconds = 0.5f;
// Rolled anew each time a bot in reach is free to act. At one roll per tick of 0.1 seconds, that
// is about one success in five seconds.
constexpr float kBotSpecialChance = 0.02f;
// Also rolled anew for each tick spent inside a forecast: after five ticks the odds of at least
// one success are about 56%.
constexpr float kBotDodgeChance = 0.15f;
constexpr float kBotPotionHealth = 0.45f;
/// So that a player has the first claim on a portal.
constexpr float kBotPortalPatience = 4;
/// A bot on a player's team keeps this close to it, and fights only what comes this near it, so that the
/// player meets the monsters of each room rather than the rooms that its team mates cleared.
constexpr float kCompanionLeash = 4;
/// How long it waits by a player who meets no foe, as one who is lost or away, before it goes on alone.
constexpr float kCompanionPatience = 45;

/// The nearest, though a monster of high priority counts as nearer than it is. With a guard, only what is
/// within the range of the guard counts.
Fighter* PickOpponent(const Battle& battle, const Fighter& seeker, float range,
                      const Fighter* guard = nullptr) {
    Fighter* best = nullptr;
    float bestScore = INFINITY;
    for (Fighter* other : battle.Present) {
        if (!seeker.Opposes(*other) || !Combat::CanBeHurt(battle, *other) ||
            (guard ? guard : &seeker)->GapTo(*other) > range)
            continue;
        const auto* monster = dynamic_cast<const Monster*>(other);
        const auto priority = monster ? monster->Config->priority : TargetPriority::Normal;
        // Priority shifts the ranking but not the range, which was tested above on the plain gap.
        // A priority of value 30 makes a monster count as 3 units nearer. With a guard, range is
        // measured from the guard but nearness still from the seeker.
        const float score = seeker.GapTo(*other) - static_cast<float>(priority) / 10;
        if (score < bestScore) std::tie(best, bestScore) = std::pair(other, score);
    }
    return best;
}

bool IsInReach(const Battle& battle, const Fighter& attacker, const Fighter& target, float range) {
    return attacker.GapTo(target) <= range && battle.Sees(attacker, target.Position);
}

// The direction must have length 1, since it scales the step: a speed of 4 without boost covers
// 0.4 units a call. When the walker may not move, its heading stays as Think cleared it.
void Walk(Battle& battle, Fighter& walker, Vec2 direction, float boost = 1) {
    if (direction == Vec2(0) || Combat::IsRooted(walker) || !battle.HasCome(walker.StandsUntil)) return;
    walker.Heading = walker.Look = direction;
    battle.Shift(walker, direction * Combat::Speed(walker) * boost * Battle::kTickSeconds);
}

void WalkTo(Battle& battle, Fighter& walker, Vec2 goal, float nearEnough) {
    if (distance(walker.Position, goal) > nearEnough)
        Walk(battle, walker, battle.Floor.Steer(walker.Position, goal));
}

// The order of the list is the order of preference: the first ability that is ready and in reach
// is used, and the rest wait for a later tick.
bool TryAbilities(Battle& battle, Monster& monster, Fighter& target) {
    for (int abilityNdx = 0; abilityNdx < std::ssize(monster.Abilities); ++abilityNdx) {
        const AbilitySO& ability = *monster.Abilities[abilityNdx];
        if (!battle.HasCome(monster.ReadyAt[abilityNdx]) ||
            !IsInReach(battle, monster, target, ability.range))
            continue;
        monster.ReadyAt[abilityNdx] = battle.Now() + ability.cooldown;
        Effects::UseAbility(battle, monster, abilityNdx, &target);
        // Added after the ability has run, so that the pause extends whatever CastingUntil holds
        // by then.
        monster.CastingUntil += kMonsterBreathSeconds;
        return true;
    }
    return false;
}

// Looks for a distance that suits all abilities at once. With an attack range of 8, one ability
// ideal from 2 to 6, and one from 3 with no maximum but a range of 5, the band is 3 to 5. Farther
// off or without a clear line the monster closes in, nearer it backs away, and in between it just
// faces the target.
void KeepRange(Battle& battle, Monster& monster, const Fighter& target) {
    float nearest = 0;
    float farthest = monster.Config->attackRange;
    for (const Asset<AbilitySO>& ability : monster.Abilities) {
        nearest = std::max(nearest, ability->idealRangeMin.Get());
        farthest =
            std::min<float>(farthest, ability->idealRangeMax > 0 ? ability->idealRangeMax : ability->range);
    }
    const Vec2 towards = Normalized(target.Position - monster.Position);
    if (!IsInReach(battle, monster, target, farthest)) {
        WalkTo(battle, monster, target.Position, 0);
    } else if (monster.GapTo(target) < nearest) {
        Walk(battle, monster, -towards);
    } else if (towards != Vec2(0)) {
        monster.Look = towards;
    }
}

void TakeWhatLiesAround(Battle& battle, Hero& bot) {
    constexpr float kReach = 2;
    Heroes::ClaimXp(battle, bot, bot.XpLying);
    // An offer to a player who is away waits for them.
    if (bot.Who.IsBot && !bot.Offer.empty())
        Perks::Choose(battle, bot, battle.Chance.Range(0, static_cast<int>(bot.Offer.size())));
    // Runs over a copy, so that collecting may change bot.Pickups during the loop.
    for (const Hero::Pickup& pickup : std::vector(bot.Pickups)) {
        // An invader's prize is left out of automatic collection; the bot has to walk up to it,
        // which Roam sees to.
        const bool comesByItself = battle.Rules.botsAutoCollectPowerups && !pickup.IsForInvaders;
        if (comesByItself || distance(bot.Position, pickup.Position) < kReach)
            Heroes::CollectPickup(battle, bot, pickup.Id);
    }
}

/// Steps out of a forecast, or waits at its edge.
bool Evade(Battle& battle, Hero& bot) {
    constexpr float kMargin = 0.6f;
    for (const DangerZone& zone : battle.Dangers) {
        if (!bot.Opposes(*zone.Caster) || !battle.HasCome(zone.ShownAt + kBotReactionSeconds)) continue;
        const Vec2 away = bot.Position - Shapes::NearestOnSegment(zone.From, zone.To, bot.Position);
        // For a zone of radius 2 and a bot of radius 0.5, a distance above 3.1 is ignored, one
        // above 2.5 makes the bot wait, and anything closer makes it step out. Returning true
        // while it waits ends its turn, which keeps it from walking back in after a target.
        if (length(away) > zone.Radius + bot.Radius + kMargin) continue;
        if (length(away) > zone.Radius + bot.Radius) return true;

        if (battle.Chance.Chance(kBotDodgeChance)) Heroes::Dodge(battle, bot);
        // On the centre line there is no direction away, so the bot leaves at a right angle to the
        // caster's look.
        const bool isDeadOn = length(away) < 0.01f;
        const float boost = battle.HasCome(bot.DodgingUntil) ? 1 : battle.HeroRules.dodgeMultiplier;
        Walk(battle, bot, isDeadOn ? Shapes::Turned(zone.Caster->Look, 90) : Normalized(away), boost);
        return true;
    }
    return false;
}

/// One bot of a team goes, and only while nobody else has.
const DungeonLayer::Rift* RiftToTake(const Battle& battle, const Hero& bot) {
    const auto isFitBot = [&](const Hero& hero) {
        return hero.Team == bot.Team && !hero.IsSteered && hero.Health * 2 > hero.MaxHealth;
    };
    // Takes the first fit bot in the order of Heroes, so at most one per team qualifies. The test
    // does not pass over a bot that is already invading, so while that one stays fit the others
    // remain at home. At exactly half health a bot is no longer fit.
    const auto chosen = std::ranges::find_if(battle.Heroes, isFitBot);
    if (bot.IsInvading() || chosen == battle.Heroes.end() || &*chosen != &bot) return nullptr;
    for (const DungeonLayer::Rift& rift : battle.Layers[bot.Layer].Rifts) {
        const bool isAtHand = rift.IsOpen && rift.ChamberNdx == battle.LastOpenFor(bot);
        if (isAtHand && rift.Travellers == 0 && battle.HasCome(rift.OpenedAt + kBotPortalPatience))
            return &rift;
    }
    return nullptr;
}

void Fight(Battle& battle, Hero& bot, Fighter& target) {
    // Reach is judged by the next swing of the chain, which may differ from the last one's.
    const int attackNdx = AbilityIndex::kFirstAttack + bot.ChainStep;
    if (!IsInReach(battle, bot, target, Perks::AttackRange(bot, attackNdx)))
        return WalkTo(battle, bot, target.Position, 0);
    if (!battle.HasCome(bot.CastingUntil)) return;
    // Comes before the check of NextAttackAt, so a special can fall between two swings.
    if (battle.Chance.Chance(kBotSpecialChance) &&
        Heroes::UseCharge(battle, bot, AbilityIndex::kSpecial, &target))
        return;
    if (!battle.HasCome(bot.NextAttackAt)) return;

    bot.NextAttackAt = battle.Now() + Perks::AttackCooldown(bot, attackNdx) * kBotSwingSlowness;
    // The chain runs to the last ability in the list and starts over. If attacks began at index 3
    // of six abilities, the steps would go 0, 1, 2 and back to 0.
    bot.ChainStep = attackNdx + 1 < std::ssize(bot.Abilities) ? bot.ChainStep + 1 : 0;
    Effects::UseAbility(battle, bot, attackNdx, &target);
    if (!target.IsAlive()) bot.DawdlesUntil = battle.Now() + kBotReactionSeconds;
}

/// With nobody to fight: to a prize, to the spawner that has more to come, or on to the gate.
void Roam(Battle& battle, Hero& bot) {
    constexpr float kNearEnough = 2.5f;
    if (bot.IsInvading()) {
        const auto prize = std::ranges::find(bot.Pickups, true, &Hero::Pickup::IsForInvaders);
        if (prize != bot.Pickups.end()) WalkTo(battle, bot, prize->Position, 0);
        return;
    }
    const DungeonLayer& layer = battle.Layers[bot.Layer];
    const Chamber& front = battle.Floor.Chambers[layer.LastOpen];
    // Once the chamber is cleared the bot waits near the gate, a unit short of the room's top;
    // until then it keeps to the middle.
    WalkTo(battle, bot, layer.OpensAt ? Vec2(0, front.Top - 1) : front.Centre(), kNearEnough);
}

/// The player on the bot's team whom it goes along with, at home: the nearest, alive or waiting to respawn.
const Hero* Companion(const Battle& battle, const Hero& bot) {
    const Hero* nearest = nullptr;
    for (const Hero& hero : battle.Heroes) {
        if (&hero == &bot || !hero.IsSteered || hero.Team != bot.Team || hero.IsInvading() ||
            bot.IsInvading())
            continue;
        if (!nearest || distance(bot.Position, hero.Position) < distance(bot.Position, nearest->Position))
            nearest = &hero;
    }
    return nearest;
}

// Says who can be pushed, not who pushes: a player's hero or an immovable fighter still drives
// others out of its way.
bool GivesWay(Fighter& fighter) {
    const Hero* hero = fighter.AsHero();
    return !fighter.IsImmovable && !fighter.IsCarried && !(hero && hero->IsSteered);
}

}  // namespace

void Think(Battle& battle, Monster& monster) {
    monster.Heading = {};
    if (monster.IsCarried || !battle.HasCome(monster.CastingUntil)) return;
    const EnemySO& config = *monster.Config;
    // Being awake widens the range, and nothing here undoes it. With an agro range of 6 and a
    // sight range of 12, a foe at 8 is ignored until the monster has woken. An awake guard of the
    // gate finds foes at any distance.
    const bool hunts = monster.IsAwake && monster.GuardsGate;
    Fighter* target = PickOpponent(battle, monster,
                                   hunts             ? INFINITY
                                   : monster.IsAwake ? config.sightRange
                                                     : config.agroRange);
    if (target) {
        monster.IsAwake = true;
        if (!TryAbilities(battle, monster, *target)) KeepRange(battle, monster, *target);
    } else if (monster.Master) {
        WalkTo(battle, monster, monster.Master->Position, kPetFollowDistance);
    }
}

void Think(Battle& battle, Hero& bot) {
    bot.Heading = {};
    if (!bot.IsAlive() || bot.IsCarried || !battle.HasCome(bot.LockedUntil)) return;
    // Collecting and drinking come before Evade, which can end the turn, so a bot does both even
    // while it steps out of a forecast.
    TakeWhatLiesAround(battle, bot);
    if (static_cast<float>(bot.Health) < static_cast<float>(bot.MaxHealth) * kBotPotionHealth) {
        Heroes::UseCharge(battle, bot, AbilityIndex::kPotion, nullptr);
    }
    if (Evade(battle, bot) || !battle.HasCome(bot.DawdlesUntil)) return;

    const Hero* companion = Companion(battle, bot);
    Fighter* foeBeside = companion ? PickOpponent(battle, bot, kCompanionLeash, companion) : nullptr;
    // The time moves on with every foe near the companion, and also while there is no companion,
    // so patience always counts from the latest such moment. After 45 seconds without one, the bot
    // fights and roams by itself until a foe comes near the player again.
    if (foeBeside || !companion) bot.FoughtBesideAt = battle.Now();
    const bool staysBeside = companion && !battle.HasCome(bot.FoughtBesideAt + kCompanionPatience);

    if (const DungeonLayer::Rift* rift = RiftToTake(battle, bot)) {
        WalkTo(battle, bot, rift->Plan->Position, 0);
        Dungeon::TryRifts(battle, bot);
    } else if (staysBeside && foeBeside) {
        Fight(battle, bot, *foeBeside);
    } else if (staysBeside) {
        // Stops at half the leash, so that small moves of the player do not put the bot out of it.
        WalkTo(battle, bot, companion->Position, kCompanionLeash / 2);
    } else if (Fighter* target = PickOpponent(battle, bot, INFINITY)) {
        Fight(battle, bot, *target);
    } else {
        Roam(battle, bot);
    }
}

void Spread(Battle& battle) {
    constexpr float kShareATick = 0.35f;
    // Fighters are shifted one after another, so later ones already see the new places of earlier
    // ones.
    for (Fighter* fighter : battle.Present) {
        if (!fighter->IsAlive() || !battle.HasCome(fighter->StandsUntil) || !GivesWay(*fighter)) continue;
        Vec2 push{0};
        for (const Fighter* other : battle.Present) {
            if (other == fighter || other->Layer != fighter->Layer || !other->IsAlive()) continue;
            // A radius of 0.5 and a gap of 0.3 overlap by 0.2, which moves the fighter 0.07 this
            // tick. Taking only a share lets crowds ease apart over several ticks instead of
            // jumping.
            const float overlap = fighter->Radius - fighter->GapTo(*other);
            if (overlap <= 0) continue;
            const Vec2 away = fighter->Position - other->Position;
            // Two fighters on the very same spot have no direction apart, so their ids choose
            // opposite sides; with one shared default they would move together.
            push +=
                overlap * (away == Vec2(0) ? Vec2(fighter->Id < other->Id ? -1 : 1, 0) : Normalized(away));
        }
        if (push != Vec2(0)) battle.Shift(*fighter, push * kShareATick);
    }
}

}  // namespace vm::Brains
