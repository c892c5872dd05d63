/*
 * Takes heroes through a match: entry, charges and dodges, experience and power-ups, death,
 * respawn and trips to the other layer. Enter must come first, and Advance then runs each tick to
 * refill charges and to bring a hero back from death or from an invasion. Changes of place during
 * play go through Arrive, which CrossOver, Respawn and Invade share. Experience from monsters
 * takes two steps, lying in XpLying until ClaimXp moves it to GainXp, while a killed player's
 * reward goes straight to GainXp. Clients are told through battle.Tell, the Outbox and Wire as the
 * state changes.
 */
#include "local/match/Heroes.h"

#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/EnemySO.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/combat/definitions/effects/ListEffects.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/player/PlayerConfigSO.h"
#include "game/progression/WeaponSO.h"
#include "local/match/Combat.h"
#include "local/match/Effects.h"
#include "local/match/Perks.h"
#include "local/match/Steering.h"
#include "local/match/Wire.h"

namespace vm::Heroes {
namespace {

// A chamber's prizes are matched against the same strings. CollectPickup treats a type that is
// neither team nor big as small.
constexpr const char* kSmallPickup = "s";
constexpr const char* kBigPickup = "b";
constexpr const char* kTeamPickup = "t";
constexpr float kXpLiesSeconds = 45;
constexpr float kShortestCooldownShare = 0.25f;

/// Each of a team's heroes has a place of its own, while there are enough.
Vec2 PlaceAmong(const Battle& battle, const Hero& hero, const std::vector<Vec2>& places) {
    const auto isBefore = [&](const Hero& other) { return other.Team == hero.Team && other.Id < hero.Id; };
    // The number of teammates with a lower id picks the place, so it stays the same from call to
    // call. With three places the fourth hero wraps round to the first. The list must not be
    // empty, or the remainder would divide by zero.
    return places[std::ranges::count_if(battle.Heroes, isBefore) % places.size()];
}

const Chamber& Front(const Battle& battle, int layer) {
    return battle.Floor.Chambers[battle.Layers[layer].LastOpen];
}

void DropXp(Battle& battle, Hero& hero, int xp, Vec2 position) {
    if (xp <= 0) return;
    // This sum is the limit on what ClaimXp will accept later.
    hero.XpLying += xp;
    battle.Tell(
        hero, "xp",
        Dict{{"l", hero.Layer}, {"xp", xp}, {"x", position.x}, {"z", position.y}, {"t", kXpLiesSeconds}});
}

Hero::Pickup NewPickup(Battle& battle, std::string type, Vec2 position, bool isForInvaders) {
    return {std::to_string(battle.NewId()), std::move(type), position, isForInvaders};
}

void DropPickup(Battle& battle, Hero& hero, const char* type, Vec2 position) {
    // Recorded before it is sent, since CollectPickup finds a power-up by its id in this list.
    hero.Pickups.push_back(NewPickup(battle, type, position, false));
    battle.Outbox.push_back(Wire::Pickups(hero, {hero.Pickups.back()}, false));
}

void Empower(Battle& battle, Hero& hero, Hero& collector, float seconds) {
    // The buff comes from the receiver's own weapon, not the collector's, and a weapon may have
    // none. The dead go without.
    const Asset<StatusEffectSO> buff = hero.Who.Weapon->pickupBuffStatus;
    if (buff && hero.IsAlive()) Combat::ApplyStatus(battle, hero, buff, collector, seconds);
}

void Arrive(Battle& battle, Hero& hero, int layer, float lockSeconds, float safeSeconds) {
    const Chamber& chamber = Front(battle, layer);
    // The layer has to change before IsInvading is asked below, as that decides between the
    // invaders' and the defenders' places.
    hero.Layer = layer;
    hero.Look = {0, 1};
    // The protection outlasts the lock: with 1 s of lock and 2 s of safety the hero is
    // invulnerable for 3 s.
    hero.InvulnerableUntil = battle.Now() + lockSeconds + safeSeconds;
    const Vec2 place =
        PlaceAmong(battle, hero, hero.IsInvading() ? chamber.InvaderSpawns : chamber.HeroSpawns);
    Steering::Place(battle, hero, place, lockSeconds);
}

/// Takes a hero to the other layer, dead or alive. Its pets stay behind and go.
void CrossOver(Battle& battle, Hero& hero) {
    const PlayerConfigSO& rules = battle.HeroRules;
    // Prizes for invaders belong to the trip that ends here. Clients hear of it only if there was
    // something to remove.
    if (std::erase_if(hero.Pickups, [](const Hero::Pickup& pickup) { return pickup.IsForInvaders; }) > 0) {
        battle.Outbox.push_back(Wire::Pickups(hero, {}, true));
    }
    // There are two layers, 0 and 1, so this flips between them and serves for the way out and the
    // way home alike.
    Arrive(battle, hero, 1 - hero.Layer, rules.portalMoveLockTime, rules.portalImmuneTime);
    Wire::ShowCrossing(hero, rules.portalMoveLockTime);
}

void Respawn(Battle& battle, Hero& hero) {
    const float lockSeconds = battle.HeroRules.respawnMoveLockTime;
    // A hero that fell while invading comes back at home, and crossing over takes it there.
    if (hero.IsInvading()) {
        CrossOver(battle, hero);
    } else {
        Arrive(battle, hero, hero.Team, lockSeconds, battle.HeroRules.portalImmuneTime);
    }
    hero.Health = hero.MaxHealth;
    Wire::ShowRespawn(hero, lockSeconds);
}

void RewardKiller(Battle& battle, Hero& killer, const Hero& fallen) {
    const PlayerConfigSO& rules = battle.HeroRules;
    ++killer.Scored.PlayerKills;
    ++(killer.IsInvading() ? killer.Done.PlayerKillsInvading : killer.Done.PlayerKillsDefending);
    GainXp(battle, killer, fallen.IsInvading() ? rules.invadingXpReward : rules.xpReward);
    // Kills made in defence do not reach the counter, as the first condition fails. The comparison
    // is for equality, so the recall is shortened once, on the very kill that reaches the limit.
    if (killer.IsInvading() && ++killer.InvasionKills == battle.Map->autoReturnHomePvpKills) {
        // The recall can only move closer: due at 100 with 5 s allowed at second 80, it becomes
        // 85, but one due at 82 stays.
        killer.RecallAt = std::min(killer.RecallAt, battle.Now() + rules.pvpKillMaxRecallTime);
        battle.Tell(killer, "ui", Dict{{"t", "pvpkillmax"}});
    }
}

}  // namespace

void Enter(Battle& battle, Entrant who) {
    Hero& hero = battle.Heroes.emplace_back();
    hero.Id = battle.NewId();
    // Team and weapon are read from the entrant before it is moved away below. Team and id must
    // also be set before PlaceAmong, which compares them.
    hero.Team = hero.Layer = who.Team;
    hero.Radius = battle.HeroRules.radius;
    hero.Abilities = who.Weapon->GetAbilityConfigs();
    hero.Who = std::move(who);
    Steering::Place(battle, hero, PlaceAmong(battle, hero, battle.Floor.Chambers.front().HeroSpawns), 0);
    Perks::Equip(battle, hero);
    battle.Present.push_back(&hero);
}

void Advance(Battle& battle, Hero& hero) {
    // Charges come back during death too, because this runs before the check for life.
    for (const int abilityNdx : {AbilityIndex::kSpecial, AbilityIndex::kPotion}) {
        Recharge(hero, abilityNdx, Battle::kTickSeconds);
    }
    if (!hero.IsAlive()) {
        // A dead invader returns by this branch; the recall below is for the living.
        if (!battle.Map->respawnDisabled && battle.HasCome(hero.RespawnAt)) Respawn(battle, hero);
    } else if (hero.IsInvading() && battle.HasCome(hero.RecallAt)) {
        CrossOver(battle, hero);
    }
}

float Cooldown(const Hero& hero, int abilityNdx) {
    const float saved =
        abilityNdx == AbilityIndex::kSpecial ? hero.Bonuses.SpecialCooldown : hero.Bonuses.PotionCooldown;
    // At least a quarter of the cooldown remains: 12 s with 0.4 saved is 7.2 s, and with 0.9 saved
    // it is 3 s, not 1.2 s.
    return hero.Abilities[abilityNdx]->cooldown * std::max(1 - saved, kShortestCooldownShare);
}

// Gives back at most one charge per call. Time beyond what was needed is not carried over: with 2
// s to go, 5 s bring one charge, and the next one starts from a full cooldown.
void Recharge(Hero& hero, int abilityNdx, float seconds) {
    AbilityCharges& charges = hero.Charges[abilityNdx];
    if (charges.Held >= charges.Most) return;
    charges.SecondsToNext -= seconds;
    if (charges.SecondsToNext > 0) return;
    ++charges.Held;
    charges.SecondsToNext = charges.Held < charges.Most ? Cooldown(hero, abilityNdx) : 0;
}

bool UseCharge(Battle& battle, Hero& hero, int abilityNdx, Fighter* target, std::optional<Vec2> point) {
    AbilityCharges& charges = hero.Charges[abilityNdx];
    if (charges.Held <= 0) return false;
    // Compares the count before the decrement. With two charges, the first use starts the timer
    // and the second leaves it running. The charge is spent before the ability runs, so an effect
    // of that ability that shortens the cooldown finds a wait to shorten.
    if (charges.Held-- == charges.Most) charges.SecondsToNext = Cooldown(hero, abilityNdx);
    Effects::UseAbility(battle, hero, abilityNdx, target, point);
    if (abilityNdx == AbilityIndex::kPotion) ++hero.Done.Potions;
    return true;
}

void Dodge(Battle& battle, Hero& hero) {
    // A client's message may come a little sooner after the last than it was sent.
    constexpr float kSlackSeconds = 0.25f;
    if (!battle.HasCome(hero.NextDodgeAt - kSlackSeconds)) return;
    hero.DodgingUntil = battle.Now() + battle.HeroRules.dodgeTime;
    // Counted from the planned time if the message came early, so that the slack does not add up:
    // due at 10 with a cooldown of 2, a dodge at 9.8 allows the next at 12, and one at 11 allows
    // it at 13.
    hero.NextDodgeAt = std::max(hero.NextDodgeAt, battle.Now()) + battle.HeroRules.dodgeCooldown;
    ++hero.Done.Rolls;
    Effects::Trigger(battle, hero, OnRollBuffEffect::kType, nullptr);
}

// Zero means that there is no further level. The table is indexed by the present level, which
// starts at 1.
int XpForNextLevel(const Battle& battle, const Hero& hero) {
    const std::vector<int>& needed = battle.HeroRules.weaponLevelXpNeeded;
    return hero.Level < std::ssize(needed) ? needed[hero.Level] : 0;
}

void GainXp(Battle& battle, Hero& hero, int xp) {
    hero.Xp += xp;
    // One gain can bring several levels. With a table of 0, 100, 150, a level 1 hero with 90 who
    // gains 200 pays 100 and then 150, and ends at level 3 with 40 left and two offers due. The
    // test for more than 0 ends the loop at the top level, where the need of 0 would otherwise be
    // met forever.
    while (XpForNextLevel(battle, hero) > 0 && hero.Xp >= XpForNextLevel(battle, hero)) {
        hero.Xp -= XpForNextLevel(battle, hero);
        ++hero.Level;
        ++hero.OffersDue;
    }
    Perks::OfferNext(battle, hero);
}

void ClaimXp(Battle& battle, Hero& hero, int xp) {
    // A claim above what lies there is refused whole, not cut down; smaller claims may take it in
    // parts.
    if (xp <= 0 || xp > hero.XpLying) return;
    hero.XpLying -= xp;
    GainXp(battle, hero, xp);
}

void DropLoot(Battle& battle, const Monster& monster) {
    // Rolled once per monster, so its opponents on the layer all get the same kind of drop. If
    // both rolls succeed, the big one wins. The experience is not shared out: each of them gets
    // the full amount.
    const bool dropsBig = battle.Chance.Chance(monster.Config->pickupDropChanceBig);
    const bool dropsSmall = battle.Chance.Chance(monster.Config->pickupDropChanceSmall);
    for (Hero& hero : battle.Heroes) {
        if (!hero.Opposes(monster)) continue;
        DropXp(battle, hero, monster.Xp, monster.Position);
        if (dropsBig || dropsSmall)
            DropPickup(battle, hero, dropsBig ? kBigPickup : kSmallPickup, monster.Position);
    }
}

void PlacePrizes(Battle& battle, Hero& hero, const Chamber& chamber, bool forInvaders) {
    std::vector<Hero::Pickup> placed;
    for (const Chamber::Prize& prize : chamber.Prizes) {
        // Each hero gets entries with ids of its own, so one hero's collecting leaves the others'
        // prizes lying.
        if (prize.IsForInvaders == forInvaders)
            placed.push_back(NewPickup(battle, prize.Type, prize.Position, forInvaders));
    }
    if (placed.empty()) return;
    std::ranges::copy(placed, std::back_inserter(hero.Pickups));
    battle.Outbox.push_back(Wire::Pickups(hero, placed, forInvaders));
}

void CollectPickup(Battle& battle, Hero& hero, const std::string& id) {
    const auto pickup = std::ranges::find(hero.Pickups, id, &Hero::Pickup::Id);
    // An id that is unknown or already collected does nothing.
    if (pickup == hero.Pickups.end()) return;
    // Copied because erasing invalidates the iterator.
    const std::string type = pickup->Type;
    hero.Pickups.erase(pickup);

    const PlayerConfigSO& rules = battle.HeroRules;
    if (type != kTeamPickup) {
        return Empower(battle, hero, hero, type == kBigPickup ? rules.pickupTimeBig : rules.pickupTimeSmall);
    }
    // The collector is on the team as well and gets its share in this loop. Dead teammates are
    // told but not empowered.
    for (Hero& mate : battle.Heroes) {
        if (mate.Team != hero.Team) continue;
        Empower(battle, mate, hero, rules.pickupTimeTeam);
        battle.Tell(mate, "ui", Dict{{"t", "teampower"}, {"p", hero.Who.Name}});
    }
}

void Fall(Battle& battle, Hero& hero, Hero* killer, const Fighter& dealer) {
    const PlayerConfigSO& rules = battle.HeroRules;
    hero.Heading = {};
    ++hero.Deaths;
    // The layer is still the one where the hero died, since crossing waits for the respawn. The
    // reward and the message below rely on that too.
    hero.RespawnSeconds = hero.IsInvading() ? rules.portalDeathRespawnTime : rules.respawnTime;
    hero.RespawnAt = battle.Now() + hero.RespawnSeconds;
    // Goes over a copy, because RemoveStatus changes the list. Persistent statuses last through
    // death.
    for (const HeldStatus& held : std::vector(hero.Statuses)) {
        if (!held.Config->isPersistent) Combat::RemoveStatus(hero, held.Config);
    }
    Wire::ShowDeath(hero, killer, dealer);
    if (hero.IsInvading()) battle.Tell(hero, "ui", Dict{{"t", "pvpdeath"}});
    // Without a hero as killer nobody is rewarded.
    if (killer) RewardKiller(battle, *killer, hero);
}

// Must start from the hero's own layer, as CrossOver merely switches sides. Crossing comes first
// because it clears old invader prizes and sets the layer whose front chamber supplies the new
// ones.
void Invade(Battle& battle, Hero& hero, float seconds) {
    CrossOver(battle, hero);
    hero.RecallAt = battle.Now() + seconds;
    hero.InvasionKills = 0;
    PlacePrizes(battle, hero, Front(battle, hero.Layer), true);
}

}  // namespace vm::Heroes
