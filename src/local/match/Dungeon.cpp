/*
 * Runs each team's way through the dungeon. Both layers share one list of chambers, and a layer's
 * LastOpen is the index of its front one. Prepare fills the first rooms; then each Advance either
 * runs the fight, until the front chamber is beaten and OpensAt is set, or opens the gate once
 * that time has come. Populate and Create read LastOpen, so it must be moved before they are
 * called. Summons and rifts belong to the same layers.
 */
#include "local/match/Dungeon.h"

#include "game/combat/definitions/EnemySO.h"
#include "game/combat/definitions/effects/ActionEffects.h"
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "local/match/Heroes.h"
#include "local/match/Traps.h"
#include "local/match/Wire.h"

namespace vm::Dungeon {
namespace {

/// So that a pack does not strike as one, nor a boss open with all it has.
constexpr float kLongestFirstCooldownShare = 0.5f;

/// Factors on a monster's own values.
struct Strength {
    float Health = 1;
    float Damage = 1;
    float Armor = 1;
};

Strength StrengthIn(const Battle& battle, const Chamber& chamber) {
    const EventStage stage = battle.Event.value_or(EventStage());
    // The factors multiply: 2 for the map, 1.5 for the step and 1 for the stage make 3. Armor is
    // left at its default of 1.
    return {battle.Map->mapHpMult * chamber.Step.hpMult * stage.HpMult,
            battle.Map->mapDamageMult * chamber.Step.damageMult * stage.DamageMult};
}

int HealthOf(const EnemySO& config, const Strength& strength) {
    // Also used for waves not yet sent, so that ShareBeaten expects the same health that Create
    // will give.
    return std::max(RoundToInt(static_cast<float>(config.maxHealth) * strength.Health), 1);
}

Monster& Create(Battle& battle, const Asset<EnemySO>& config, int layer, Vec2 position,
                const Strength& strength) {
    // Present and a summon's Master hold pointers to fighters, so Monsters must not move its
    // elements as it grows.
    Monster& monster = battle.Monsters.emplace_back();
    monster.Id = battle.NewId();
    monster.Config = config;
    monster.Team = 1 - layer;
    monster.Layer = layer;
    monster.ChamberNdx = battle.Layers[layer].LastOpen;
    monster.Position = position;
    monster.Look = {0, -1};
    monster.Radius = config->radius;
    monster.Health = monster.MaxHealth = HealthOf(*config, strength);
    monster.Damage = static_cast<float>(config->baseDamage) * strength.Damage;
    monster.Armor = static_cast<float>(config->baseArmor) * strength.Armor;
    monster.RunSpeed = config->runSpeed;
    monster.IsImmovable = config->immuneToMovementEffects;
    // This is also the time that clients have to load it.
    monster.InvulnerableUntil = monster.CastingUntil = battle.Now() + battle.Rules.spawnInvulnerability;
    monster.Abilities = config->abilities;
    for (const Asset<AbilitySO>& ability : config->abilities) {
        // ReadyAt runs parallel to Abilities. A cooldown of 8 seconds is first ready after 0 to 4.
        monster.ReadyAt.push_back(battle.Now() +
                                  ability->cooldown * battle.Chance.Range(0.f, kLongestFirstCooldownShare));
    }
    battle.Present.push_back(&monster);
    return monster;
}

Monster& CreateGuard(Battle& battle, const Asset<EnemySO>& config, int layer, Vec2 position) {
    const Chamber& chamber = battle.Floor.Chambers[battle.Layers[layer].LastOpen];
    Monster& monster = Create(battle, config, layer, position, StrengthIn(battle, chamber));
    // ShareBeaten counts only living and dead monsters with this set; the others may live on while
    // the gate opens.
    monster.GuardsGate = !config->ignoreAsClearCondition;
    monster.Xp = RoundToInt(static_cast<float>(config->xpReward) * chamber.Step.xpMult);
    return monster;
}

void Populate(Battle& battle, int team) {
    const Chamber& chamber = battle.Floor.Chambers[battle.Layers[team].LastOpen];
    List monsters, traps;
    for (const auto& placed : chamber.Monsters) {
        Monster& monster = CreateGuard(battle, placed.Config, team, placed.Position);
        monster.Look = placed.Look;
        monsters.Add(Wire::SpawnData(battle, monster));
    }
    for (const auto& placed : chamber.Traps) {
        traps.Add(Wire::SpawnData(Traps::Set(battle, placed, team, StrengthIn(battle, chamber).Damage)));
    }
    if (!monsters.IsEmpty() || !traps.IsEmpty()) battle.TellAll("rm", Dict{{"e", monsters}, {"i", traps}});
}

/// The transition that comes next, and the room of the next fight.
List NextChambers(const Battle& battle, const DungeonLayer& layer) {
    List indices;
    for (int index = layer.LastOpen + 1; index < std::ssize(battle.Floor.Chambers); ++index) {
        indices.Add(index);
        // Tests whether there is a step, not which. From LastOpen 0, with steps in chambers 0, 2
        // and 4, the result is 1 and 2; past the last chamber it is empty.
        if (battle.Floor.Chambers[index].StepNdx) break;
    }
    return indices;
}

void OpenNext(Battle& battle, int team) {
    DungeonLayer& layer = battle.Layers[team];
    // The list is made once, before LastOpen changes. Each chamber becomes LastOpen before it is
    // populated, since its monsters take their chamber and strength from it.
    for (const Value& index : NextChambers(battle, layer)) {
        layer.LastOpen = index.AsInt();
        Populate(battle, team);
    }
    // Sends Advance back to the fight. Progress must restart, as RunFight never lets it fall and
    // would find the new room beaten.
    layer.OpensAt.reset();
    layer.Progress = 0;
}

bool HasEntered(const Battle& battle, int team, const Chamber& chamber) {
    return std::ranges::any_of(battle.Heroes, [&](const Hero& hero) {
        return hero.Team == team && !hero.IsInvading() && hero.Position.y > chamber.Bottom;
    });
}

/// A spawner sends its next wave when the last is dead, and falls after its last.
void RunNest(Battle& battle, int team, DungeonLayer::Nest& nest) {
    const auto isItsLiving = [&](const Monster& monster) {
        return monster.NestId == nest.Id && monster.IsAlive();
    };
    if (nest.IsSpent() || std::ranges::any_of(battle.Monsters, isItsLiving)) return;
    // With two waves, the first two calls that get here send them and leave NextWave at 2; the
    // next finds 2 == 2, makes it 3 and sends nothing. RunFight sets the same value, one past the
    // count, to end a nest early.
    if (nest.NextWave++ == nest.Plan->Waves.size()) return;

    std::vector<Vec2> zone = nest.Plan->Zone;
    battle.Chance.Shuffle(zone);
    List monsters;
    for (const Asset<EnemySO>& config : nest.Plan->Waves[nest.NextWave - 1]) {
        // Shuffled spots are used in turn and again when they run out: five monsters on three
        // spots take 0, 1, 2, 0, 1.
        Monster& monster = CreateGuard(battle, config, team, zone[monsters.Count() % zone.size()]);
        monster.NestId = nest.Id;
        monster.IsAwake = true;
        monsters.Add(Wire::SpawnData(battle, monster));
    }
    battle.TellAll("sw", Dict{{"e", monsters}});
}

/// The share of the health of the front chamber's monsters that is gone, counting those still to come.
float ShareBeaten(const Battle& battle, int team) {
    const DungeonLayer& layer = battle.Layers[team];
    const Strength strength = StrengthIn(battle, battle.Floor.Chambers[layer.LastOpen]);
    int whole = 0;
    int lost = 0;
    for (const Monster& monster : battle.Monsters) {
        if (monster.Layer != team || monster.ChamberNdx != layer.LastOpen || !monster.GuardsGate) continue;
        whole += monster.MaxHealth;
        lost += monster.MaxHealth - monster.Health;
    }
    for (const DungeonLayer::Nest& nest : layer.Nests) {
        for (size_t wave = nest.NextWave; nest.ChamberNdx == layer.LastOpen && wave < nest.Plan->Waves.size();
             ++wave) {
            for (const Asset<EnemySO>& config : nest.Plan->Waves[wave]) whole += HealthOf(*config, strength);
        }
    }
    // Equal sums also cover a chamber without guards, where 0 / 0 would not be a number. Otherwise
    // 100 lost of 400 gives 0.25.
    return lost == whole ? 1 : static_cast<float>(lost) / static_cast<float>(whole);
}

void RunFight(Battle& battle, int team) {
    DungeonLayer& layer = battle.Layers[team];
    if (HasEntered(battle, team, battle.Floor.Chambers[layer.LastOpen])) {
        for (DungeonLayer::Nest& nest : layer.Nests) {
            if (nest.ChamberNdx <= layer.LastOpen) RunNest(battle, team, nest);
        }
    }
    // Progress does not fall during a fight, so a healed monster takes nothing back.
    layer.Progress = std::max(layer.Progress, ShareBeaten(battle, team));
    if (layer.Progress < 1) return;

    // The nests up to the beaten room are ended, so that none sends waves behind the heroes.
    for (DungeonLayer::Nest& nest : layer.Nests) {
        if (nest.ChamberNdx <= layer.LastOpen) nest.NextWave = nest.Plan->Waves.size() + 1;
    }
    const List next = NextChambers(battle, layer);
    // With no chamber left OpensAt stays unset, so no gate opens after the last fight.
    layer.IsFinished = next.IsEmpty();
    if (layer.IsFinished) return;
    layer.OpensAt = battle.Now() + battle.Map->roomDelay;
    battle.TellAll("startUnlock", Dict{{"team", team}, {"rooms", next}});
}

void OpenGate(Battle& battle, int team) {
    const DungeonLayer& layer = battle.Layers[team];
    // Asked before OpenNext moves LastOpen. With both teams at 2, the one that opens now is first;
    // the other, opening later at 2 against 4, is not.
    const bool isFirst = layer.LastOpen >= battle.Layers[1 - team].LastOpen;
    battle.TellAll("unlocked",
                   Dict{{"team", team}, {"rooms", NextChambers(battle, layer)}, {"inFirst", isFirst}});
    OpenNext(battle, team);
    PlacePrizes(battle, team);
}

void DismissSummons(Battle& battle, int layer) {
    for (Monster& monster : battle.Monsters) {
        if (!monster.Master || monster.Layer != layer) continue;
        const bool hasExpired = monster.ExpiresAt && battle.HasCome(*monster.ExpiresAt);
        // Health is set directly, not through Combat, so a dismissed summon drops no loot, earns
        // no credit and performs no dying act.
        if (hasExpired || monster.Master->Layer != layer) monster.Health = 0;
    }
}

}  // namespace

void Prepare(Battle& battle, int team) {
    DungeonLayer& layer = battle.Layers[team];
    for (int index = 0; const Chamber& chamber : battle.Floor.Chambers) {
        // Nests and rifts of all chambers are listed at the start, in chamber order, which
        // OpenRift counts on. They point into the Floor, whose chambers must stay where they are.
        for (const Chamber::Nest& plan : chamber.Nests) layer.Nests.push_back({battle.NewId(), &plan, index});
        for (const Chamber::Rift& plan : chamber.Rifts) layer.Rifts.push_back({battle.NewId(), &plan, index});
        ++index;
    }
    Populate(battle, team);
    OpenNext(battle, team);
}

void Advance(Battle& battle, int team) {
    DungeonLayer& layer = battle.Layers[team];
    DismissSummons(battle, team);
    for (DungeonLayer::Rift& rift : layer.Rifts) {
        if (battle.HasCome(rift.OpenedAt + rift.Plan->OpenSeconds)) rift.IsOpen = false;
    }
    if (!layer.OpensAt) {
        RunFight(battle, team);
    } else if (battle.HasCome(*layer.OpensAt)) {
        OpenGate(battle, team);
    }
}

void PlacePrizes(Battle& battle, int team) {
    const Chamber& front = battle.Floor.Chambers[battle.Layers[team].LastOpen];
    for (Hero& hero : battle.Heroes) {
        if (hero.Team == team) Heroes::PlacePrizes(battle, hero, front, false);
    }
}

void Summon(Battle& battle, Fighter& master, const SpawnAtPointEffect& effect, Vec2 position) {
    // A monster's summons are as strong as its room makes them; a hero's are as strong as the map.
    const Chamber& chamber = battle.Floor.Chambers[master.AsHero() ? 0 : battle.LastOpenFor(master)];
    const Strength base = StrengthIn(battle, chamber);
    const Strength strength{base.Health * effect.hpMultiplier, base.Damage * effect.damageMultiplier,
                            effect.armorMultiplier};
    Monster& summoned = Create(battle, effect.enemySO, master.Layer, position, strength);
    // Create put it on the side against its layer's team; it has to fight for its master.
    summoned.Team = master.Team;
    summoned.Master = &master;
    summoned.IsAwake = effect.shouldAggro;
    if (effect.hasExpireTime) summoned.ExpiresAt = battle.Now() + effect.expireTime;
    battle.TellAll("sw", Dict{{"e", List{Wire::SpawnData(battle, summoned)}}});
}

void OpenRift(Battle& battle, int team) {
    DungeonLayer& layer = battle.Layers[team];
    DungeonLayer::Rift* nearest = nullptr;
    for (DungeonLayer::Rift& rift : layer.Rifts) {
        rift.IsOpen = false;
        // The last match wins: with rifts in chambers 1, 3 and 5 and LastOpen 4, the one in 3
        // opens. The loop closes them all first, so a layer has at most one open.
        if (rift.ChamberNdx <= layer.LastOpen) nearest = &rift;
    }
    if (!nearest) return;
    nearest->IsOpen = true;
    nearest->OpenedAt = battle.Now();
    nearest->Travellers = 0;
}

void TryRifts(Battle& battle, Hero& hero) {
    if (!hero.IsAlive() || hero.IsInvading() || hero.IsCarried || !battle.HasCome(hero.LockedUntil)) return;
    for (DungeonLayer::Rift& rift : battle.Layers[hero.Layer].Rifts) {
        if (!rift.IsOpen || distance(hero.Position, rift.Plan->Position) > rift.Plan->Size / 2 + hero.Radius)
            continue;
        // The traveller who fills the rift closes it and still gets through.
        if (++rift.Travellers == rift.Plan->MostTravellers) rift.IsOpen = false;
        return Heroes::Invade(battle, hero, rift.Plan->RecallSeconds);
    }
}

// A front step of 3 gives 2; the start room would give -1 and is raised to 0.
Standing StandingOf(const Battle& battle, const DungeonLayer& layer) {
    // The first step of a map is its start room.
    return {std::max(battle.Floor.Chambers[layer.LastOpen].StepNdx.value_or(0) - 1, 0), layer.Progress};
}

}  // namespace vm::Dungeon
