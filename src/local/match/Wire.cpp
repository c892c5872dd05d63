/*
 * Puts the battle into the short-keyed messages that clients get, and checks the numbers that they
 * send. The Show functions mostly queue actions on a fighter, and State puts each queue into that
 * fighter's entry for the tick. World describes everything in full to one hero's client, Result
 * sums up the end, and ReadNumber and ReadWhole guard the way in. Dict and List share their
 * contents when handed on, so many helpers here fill a const one in place.
 */
#include "local/match/Wire.h"

#include "game/combat/definitions/AbilitySO.h"
#include "game/combat/definitions/EffectAddress.h"
#include "game/combat/definitions/EnemySO.h"
#include "game/combat/definitions/InteractableSO.h"
#include "game/combat/definitions/OrbitalSO.h"
#include "game/combat/definitions/PerkSO.h"
#include "game/combat/definitions/StatusEffectSO.h"
#include "game/combat/definitions/effects/ListEffects.h"
#include "game/player/PlayerConfigSO.h"
#include "game/progression/CosmeticSO.h"
#include "game/progression/Levelling.h"
#include "game/progression/WeaponSO.h"
#include "local/backend/Rewards.h"
#include "local/match/Combat.h"
#include "local/match/Dungeon.h"
#include "local/match/Heroes.h"

namespace vm::Wire {
namespace {

// ShowHit writes this code and WithoutImpacts looks for it, so both must use the same one.
constexpr std::string_view kImpact = "it";

int Fixed(float value) {
    // Hundredths as whole numbers: 1.25 goes out as 125.
    return RoundToInt(value * 100);
}

int Milliseconds(double seconds) {
    // A moment that has passed gives 0 rather than a negative time, so callers may subtract the
    // clock without checking: 1.5 seconds left is 1500, and -0.2 is 0.
    return RoundToInt(std::max(seconds, 0.0) * 1000);
}

template <class T>
List Addresses(const std::vector<Asset<T>>& definitions) {
    List addresses;
    // Every definition is followed without a check, so the list must hold no null.
    for (const Asset<T>& definition : definitions) addresses.Add(definition->Address());
    return addresses;
}

Dict Action(std::string_view code, Dict arguments) {
    // Arguments go by name under "d" here; ActByPosition puts a bare list under "1" instead, where
    // the order alone gives the values their meaning.
    return {{"t", code}, {"d", std::move(arguments)}};
}

void Act(const Fighter& fighter, std::string_view code, Dict arguments) {
    fighter.Actions.Add(Action(code, std::move(arguments)));
}

void ActByPosition(const Fighter& fighter, std::string_view code, List arguments) {
    fighter.Actions.Add(Dict{{"t", code}, {"1", std::move(arguments)}});
}

/// A status with neither icon nor look only carries a perk's triggers.
bool IsSeen(const HeldStatus& status) {
    return status.Config->showIcon || !status.Config->templateRef.IsNullOrInvalid();
}

Dict StatusAdded(const HeldStatus& status) {
    // One action stands for one stack, so it carries no count.
    return Action("is", {{"n", status.Config->Name()}, {"e", status.Applier->Id}});
}

Dict PawnEntry(const Battle& battle, const Fighter& pawn, const char* kind) {
    return {{"id", pawn.Id},
            {"t", kind},
            {"x", Fixed(pawn.Position.x)},
            {"z", Fixed(pawn.Position.y)},
            {"h", Fixed(pawn.Heading.x)},
            {"v", Fixed(pawn.Heading.y)},
            {"lx", Fixed(pawn.Look.x)},
            {"lz", Fixed(pawn.Look.y)},
            {"sp", Fixed(Combat::Speed(pawn))},
            {"hl", pawn.Health},
            {"mh", pawn.MaxHealth},
            {"dd", !pawn.IsAlive()},
            {"in", !battle.HasCome(pawn.InvulnerableUntil)},
            {"ro", Combat::IsRooted(pawn)}};
}

Dict HeroEntry(const Battle& battle, const Hero& hero) {
    const AbilityCharges& special = hero.Charges[AbilityIndex::kSpecial];
    const AbilityCharges& potion = hero.Charges[AbilityIndex::kPotion];
    const Dict entry = PawnEntry(battle, hero, "p");
    // "o" is the battle's clock in plain seconds, while the cooldowns next to it are in
    // milliseconds.
    entry.SetAll({{"tc", battle.Tick},
                  {"dg", !battle.HasCome(hero.DodgingUntil)},
                  {"o", battle.Now()},
                  {"lv", hero.Level},
                  {"xp", hero.Xp},
                  {"xpn", Heroes::XpForNextLevel(battle, hero)},
                  {"acm", special.Most},
                  {"ac", special.Held},
                  {"cl", Milliseconds(special.SecondsToNext)},
                  {"ct", Milliseconds(Heroes::Cooldown(hero, AbilityIndex::kSpecial))},
                  {"pcm", potion.Most},
                  {"pc", potion.Held},
                  {"pcl", Milliseconds(potion.SecondsToNext)},
                  {"pct", Milliseconds(Heroes::Cooldown(hero, AbilityIndex::kPotion))}});
    // Looks for the status that the hero's own weapon gives on a pickup. The key is left out while
    // the hero does not hold it.
    const auto buff =
        std::ranges::find(hero.Statuses, hero.Who.Weapon->pickupBuffStatus, &HeldStatus::Config);
    if (buff != hero.Statuses.end()) entry.Set("bt", Milliseconds(buff->EndsAt - battle.Now()));
    if (hero.IsInvading()) entry.Set("pt", Milliseconds(hero.RecallAt - battle.Now()));
    if (battle.Tournament && !hero.Who.IsBot) entry.Set("tp", battle.Tournament->Points);
    // The respawn times are sent for the dead alone: what is left, and the whole wait that it is
    // part of.
    if (!hero.IsAlive()) {
        entry.SetAll(
            {{"tr", Milliseconds(hero.RespawnAt - battle.Now())}, {"rt", Milliseconds(hero.RespawnSeconds)}});
    }
    return entry;
}

Dict TrapEntry(const Trap& trap) {
    // A resting trap is the one with all three flags false.
    return {{"id", trap.Id},
            {"a", trap.State == Trap::Phase::Active},
            {"sa", trap.State == Trap::Phase::WarmingUp},
            {"pd", trap.State == Trap::Phase::Spent}};
}

Dict ShotEntry(const Shot& shot) {
    return {{"id", shot.Id},
            {"x", Fixed(shot.Position.x)},
            {"z", Fixed(shot.Position.y)},
            {"h", Fixed(shot.Fired.Aim.x)},
            {"v", Fixed(shot.Fired.Aim.y)}};
}

Dict WithActions(Dict entry, const Fighter& fighter) {
    // A fighter with nothing queued has no "q" at all, which keeps its entry small.
    if (!fighter.Actions.IsEmpty()) entry.Set("q", fighter.Actions);
    return entry;
}

/// Adds what only the first entry of a pawn has. Its statuses come as the actions that brought them.
Dict AsSpawn(Dict entry, const Fighter& pawn) {
    List statuses;
    for (const HeldStatus& status : pawn.Statuses) {
        // A status with 3 stacks adds three "is" actions, so a client that comes late builds it up
        // the same way as one that saw it happen. Unseen statuses add none.
        for (int stack = 0; IsSeen(status) && stack < status.Stacks; ++stack)
            statuses.Add(StatusAdded(status));
    }
    entry.SetAll(
        {{"tm", pawn.Team}, {"rm", pawn.Layer}, {"r", Fixed(pawn.Radius)}, {"os", List()}, {"q", statuses}});
    return entry;
}

Dict SpawnData(const Battle& battle, const Hero& hero) {
    const Entrant& who = hero.Who;
    const Dict entry = AsSpawn(HeroEntry(battle, hero), hero);
    // AsSpawn has put an empty "os" list into the entry, and GetList hands out that very list, so
    // adding here fills the entry. It must therefore run after AsSpawn.
    for (const Hero::Orbit& orbit : hero.Orbits) entry.GetList("os").Add(orbit.Config->Address());
    entry.SetAll({{"uid", who.Uid},
                  {"n", who.Name},
                  {"gn", who.GuildName},
                  {"pt", who.Trophies},
                  {"wn", who.Weapon->Name()},
                  {"wl", who.WeaponLevel},
                  {"sr", Fixed(battle.HeroRules.sightRange)},
                  {"srp", Fixed(who.Weapon->pvpSightRange)},
                  {"ah", who.Outfit.GetString(CosmeticSO::kHead)},
                  {"ab", who.Outfit.GetString(CosmeticSO::kBody)},
                  {"at", who.Outfit.GetString(CosmeticSO::kTrail)},
                  {"aa", who.Outfit[CosmeticSO::kAttachment]}});
    return entry;
}

// Serves nests and rifts alike, since both have an Id and a Plan with a template and a position.
template <class Placed>
Dict FixtureEntry(const Placed& fixture, int layer, bool isActive) {
    return {{"id", fixture.Id},
            {"p", fixture.Plan->Template},
            {"x", Fixed(fixture.Plan->Position.x)},
            {"z", Fixed(fixture.Plan->Position.y)},
            {"a", isActive},
            {"r", layer}};
}

std::vector<MatchMessage> Fixtures(const Battle& battle) {
    List nests, rifts;
    // Both layers are sent whichever one the receiver is in; "r" tells them apart.
    for (const int layer : {0, 1}) {
        for (const auto& nest : battle.Layers[layer].Nests)
            nests.Add(FixtureEntry(nest, layer, !nest.IsSpent()));
        for (const auto& rift : battle.Layers[layer].Rifts) {
            // A nest counts as active until it is spent, a rift while it is open. Rifts have their
            // size and open time added on top.
            const Dict entry = FixtureEntry(rift, layer, rift.IsOpen);
            entry.SetAll({{"s", rift.Plan->Size}, {"t", rift.Plan->OpenSeconds}});
            rifts.Add(entry);
        }
    }
    return {{"sp", Dict{{"s", nests}}}, {"pt", Dict{{"p", rifts}}}};
}

Dict Statistics(const Hero& hero) {
    const Entrant& who = hero.Who;
    const int maxLevel = Levelling::MaxLevel(*ContentRoot().costs, *who.Weapon);
    return {{"id", who.Uid},
            {"name", who.Name},
            {"guildName", who.GuildName},
            {"level", who.Level},
            {"trophies", who.Trophies},
            {"tier", who.Tier},
            {"weapon", who.Weapon->Address()},
            {"weaponLevel", who.WeaponLevel},
            {"rarity", Levelling::WeaponRarity(who.WeaponLevel, maxLevel)},
            {"damage", hero.Scored.Damage},
            {"healing", hero.Scored.Healing},
            {"kills", hero.Scored.Kills},
            {"playerKills", hero.Scored.PlayerKills},
            {"perksChosen", Addresses(hero.PerksChosen)},
            {"bests", who.Bests}};
}

}  // namespace

void ShowCast(const Cast& cast, float seconds) {
    // The time goes out as plain seconds, unlike the milliseconds of the entries.
    Act(*cast.Caster, "a", {{"a", cast.AbilityNdx}, {"t", seconds}});
}

void ShowExecute(const Cast& cast, std::string_view code) {
    // A negative index means that no ability stands behind the cast, so there is nothing to play.
    if (cast.AbilityNdx >= 0) Act(*cast.Caster, code, {{"a", cast.AbilityNdx}});
}

void ShowPoint(const Cast& cast, Vec2 point) {
    // Coordinates are sent unscaled here, while ShowLine sends hundredths: 1.5 is 1.5 in this
    // action and 150 in that one.
    Act(*cast.Caster, "ip", {{"x", point.x}, {"z", point.y}, {"a", cast.AbilityNdx}});
}

void ShowLine(const Cast& cast, Vec2 from, Vec2 to) {
    ActByPosition(*cast.Caster, "il",
                  {cast.AbilityNdx, Fixed(from.x), Fixed(from.y), Fixed(to.x), Fixed(to.y)});
}

void ShowForecast(const Fighter& caster, int id, const ForecastEffect& effect,
                  const std::vector<Cast>& spots) {
    // Without a template the client has nothing to draw, so not even the closing "fe" is sent.
    if (effect.templateRef.IsNullOrInvalid()) return;
    constexpr int kTrackingTime = 0;
    for (const Cast& spot : spots) {
        const bool isMeasured = effect.resolveToLines && effect.inferLength;
        // A line that infers its length reaches from the caster to its spot. In other cases the
        // configured length is sent, whatever the distance.
        const float length = isMeasured ? distance(caster.Position, spot.Point) : effect.length.Get();
        // Built afresh for each spot, because addPoint appends to it. A list shared between spots
        // would carry the points of the earlier ones along.
        const List arguments{id,
                             effect.visibleToTeammates,
                             Fixed(caster.Look.x),
                             Fixed(caster.Look.y),
                             Milliseconds(effect.time),
                             EffectAddress::ToName(effect.templateRef.RuntimeKey()),
                             Fixed(effect.width),
                             Fixed(length),
                             kTrackingTime};
        const auto addPoint = [&](Vec2 point) {
            arguments.Add(Fixed(point.x));
            arguments.Add(Fixed(point.y));
        };
        // A line gives two points, the caster's first and then its end; a point gives only itself.
        // The code "fl" or "fp" below tells the client how many to expect.
        if (effect.resolveToLines) addPoint(caster.Position);
        addPoint(spot.Point);
        ActByPosition(caster, effect.resolveToLines ? "fl" : "fp", arguments);
    }
    // Nothing tracks, so the client need not remember the id.
    Act(caster, "fe", {{"i", id}});
}

void ShowShot(Battle& battle, Shot& shot, const std::string& templateAddress) {
    // A shot without a template is not marked as shown, so State leaves it out and Shots::Advance
    // does not report its end.
    if (templateAddress.empty()) return;
    const Cast& cast = shot.Fired;
    const Dict entry = ShotEntry(shot);
    // The radius, the carrier and the distance are read here, so the shot must be set up before it
    // is shown. "ol" is its flight time in seconds: 6 to go at a speed of 12 gives 0.5.
    entry.SetAll({{"t", "pr"},
                  {"p", templateAddress},
                  {"o", cast.Caster->Id},
                  {"an", cast.AbilityNdx},
                  {"rm", shot.Layer},
                  {"r", Fixed(shot.Radius)},
                  {"s", Fixed(shot.Speed)},
                  {"ol", shot.DistanceLeft / shot.Speed}});
    shot.IsShown = true;
    // The shot is told to everyone as a message of its own, while the action on the caster ties
    // its id to the ability that fired it.
    battle.TellAll("pr", Dict{{"e", List{entry}}});
    Act(*cast.Caster, "ps", {{"a", cast.AbilityNdx}, {"p", shot.Id}});
}

void ShowHit(const Cast& cast, const Fighter& target, const Hit& hit) {
    const Fighter& caster = *cast.Caster;
    const auto show = [&](const Fighter& actor, std::string_view code, const Dict& arguments) {
        // The fields that these carriers share are added to the carrier's own, which say what
        // dealt the hit. The arguments are a reference, but the Dict behind them is filled all the
        // same.
        arguments.SetAll(
            {{"t", target.Id}, {"h", hit.Amount}, {"k", hit.IsKill}, {"c", hit.IsCrit}, {"if", false}});
        Act(actor, code, arguments);
    };
    // The dead have no queue that is sent: the target shows what they left behind.
    const bool isPosthumous = !caster.IsAlive() && cast.By != Cast::Carrier::Status;
    // A hit by a dead caster is sent in the form of an ability's, with -1 as the ability, whatever
    // carried it. Hits by a status are excepted and keep their own form, which names the applier.
    switch (isPosthumous ? Cast::Carrier::Ability : cast.By) {
        case Cast::Carrier::Ability:
            return ActByPosition(
                isPosthumous ? target : caster, kImpact,
                {isPosthumous ? -1 : cast.AbilityNdx, target.Id, hit.Amount, hit.IsKill, hit.IsCrit, false});
        case Cast::Carrier::Projectile:
            return show(caster, "ph", {{"p", cast.CarrierId}, {"a", cast.AbilityNdx}});
        case Cast::Carrier::Orbital: return show(caster, "oh", {{"o", cast.CarrierId}});
        // Queued on the hero that was hit, with the trap's id as the source; the other carriers
        // queue on the caster.
        case Cast::Carrier::Trap: return show(target, "ih", {{"s", caster.Id}});
        case Cast::Carrier::Status:
            return show(caster, "sit",
                        {{"s", cast.Status.Applier->Id},
                         {"n", cast.Status.Config->Name()},
                         {"id", cast.Status.Config->ignoreDamageFloats}});
    }
}

void ShowBlock(const Fighter& blocker, const Fighter& dealer) {
    Act(blocker, "bl", {{"d", dealer.Id}});
}

void ShowStatusAdded(const Fighter& holder, const HeldStatus& status) {
    // The same test guards adding, ticking and ending, so a client never hears of the end of a
    // status that it was not told about.
    if (IsSeen(status)) holder.Actions.Add(StatusAdded(status));
}

void ShowStatusTick(const Fighter& holder, const HeldStatus& status) {
    if (IsSeen(status)) Act(holder, "ist", {{"n", status.Config->Name()}});
}

void ShowStatusEnded(const Fighter& holder, const HeldStatus& status) {
    // Mirrors the adding: a status that ends with 3 stacks sends three removals. It needs the
    // stacks that are ending, so it must be called before they are cleared.
    for (int stack = 0; IsSeen(status) && stack < status.Stacks; ++stack) {
        Act(holder, "isr", {{"n", status.Config->Name()}});
    }
}

void ShowPush(const Hero& hero, Vec2 push) {
    Act(hero, "pu", {{"h", push.x}, {"v", push.y}});
}

void ShowSync(const Hero& hero, int tick) {
    Act(hero, "s",
        {{"x", hero.Position.x},
         {"z", hero.Position.y},
         {"h", hero.Look.x},
         {"v", hero.Look.y},
         {"t", tick}});
}

void ShowDeath(const Hero& hero, const Hero* killer, const Fighter& dealer) {
    const Dict arguments{
        {"x", hero.Position.x},  {"z", hero.Position.y}, {"h", hero.Look.x}, {"v", hero.Look.y}, {"m", 0},
        {"e", killer == nullptr}};
    if (killer) {
        const Entrant& who = killer->Who;
        arguments.SetAll(
            {{"n", who.Name}, {"w", who.Weapon->Name()}, {"l", who.Level}, {"wl", who.WeaponLevel}});
    } else if (const auto* monster = dynamic_cast<const Monster*>(&dealer)) {
        arguments.SetAll({{"n", monster->Config->displayName.Key}, {"w", ""}, {"l", 0}, {"wl", 0}});
    }
    Act(hero, "d", arguments);
}

void ShowRespawn(const Hero& hero, float lockSeconds) {
    Act(hero, "r", {{"x", hero.Position.x}, {"z", hero.Position.y}, {"m", lockSeconds}});
}

void ShowCrossing(const Hero& hero, float lockSeconds) {
    Act(hero, "pl",
        {{"l", hero.Layer},
         {"p", hero.IsInvading()},
         {"s", !hero.IsAlive()},
         {"m", lockSeconds},
         {"x", hero.Position.x},
         {"z", hero.Position.y}});
}

Dict SpawnData(const Battle& battle, const Monster& monster) {
    const Dict entry = AsSpawn(PawnEntry(battle, monster, "e"), monster);
    entry.Set("p", monster.Config->Address());
    // The master's id goes as text, unlike the other ids, and is left out for a monster without a
    // master.
    if (monster.Master) entry.Set("me", std::to_string(monster.Master->Id));
    return entry;
}

Dict SpawnData(const Trap& trap) {
    const Dict entry = TrapEntry(trap);
    // What does not change after placing is sent this once; State repeats just the id and the
    // flags of TrapEntry.
    entry.SetAll({{"p", trap.Config->Address()},
                  {"x", Fixed(trap.Position.x)},
                  {"z", Fixed(trap.Position.y)},
                  {"lx", Fixed(trap.Look.x)},
                  {"lz", Fixed(trap.Look.y)},
                  {"tm", trap.Team},
                  {"rm", trap.Layer}});
    return entry;
}

MatchMessage PerkOffer(const Hero& hero) {
    List timesTaken;
    // One count for each perk on offer, in the same order, so "ps" and "pl" match by index: a perk
    // that the hero already holds twice has a 2.
    for (const Asset<PerkSO>& perk : hero.Offer) timesTaken.Add(std::ranges::count(hero.Perks, perk));
    // The message keeps a pointer to the hero, so it must not outlive it.
    return {"pk", Dict{{"ps", Addresses(hero.Offer)}, {"pl", timesTaken}}, &hero};
}

MatchMessage Pickups(const Hero& hero, const std::vector<Hero::Pickup>& pickups, bool forInvaders) {
    List entries;
    for (const Hero::Pickup& pickup : pickups) {
        entries.Add(
            Dict{{"t", pickup.Type}, {"i", pickup.Id}, {"x", pickup.Position.x}, {"z", pickup.Position.y}});
    }
    // An invader is in the other team's layer: for team 0, the pickups for invaders lie in layer 1
    // and the rest in layer 0.
    const int layer = forInvaders ? 1 - hero.Team : hero.Team;
    return {"pu", Dict{{"inv", forInvaders}, {"l", layer}, {"f", false}, {"p", entries}}, &hero};
}

std::vector<MatchMessage> World(const Battle& battle, const Hero& hero) {
    List heroes, perks, monsters, traps;
    for (const Hero& other : battle.Heroes) {
        heroes.Add(SpawnData(battle, other));
        perks.Add(Dict{{"id", other.Id}, {"p", Addresses(other.Perks)}});
    }
    for (const Monster& monster : battle.Monsters) {
        // Dead monsters are left out, but dead heroes are described above, since they come back.
        if (monster.IsAlive()) monsters.Add(SpawnData(battle, monster));
    }
    for (const Trap& trap : battle.Traps) traps.Add(SpawnData(trap));

    // Perks refer to heroes by id, and the message that introduces those heroes stands before
    // theirs.
    std::vector<MatchMessage> messages{{"sw", Dict{{"e", heroes}}},
                                       {"pp", Dict{{"pperks", perks}}},
                                       {"rm", Dict{{"e", monsters}, {"i", traps}}}};
    std::ranges::move(Fixtures(battle), std::back_inserter(messages));
    // An offer that is still open is sent again, so that the choice is not lost on a client that
    // starts over.
    if (!hero.Offer.empty()) messages.push_back(PerkOffer(hero));
    return messages;
}

Dict State(const Battle& battle) {
    List entities, fallen, traps, nests, rifts, tiers, progress;
    for (Fighter* pawn : battle.Present) {
        const Hero* hero = pawn->AsHero();
        entities.Add(WithActions(hero ? HeroEntry(battle, *hero) : PawnEntry(battle, *pawn, "e"), *pawn));
        // A dead monster is listed here besides its last entry, which may still carry actions.
        // Heroes are not, as their entry has a flag and the time to the respawn.
        if (!hero && !pawn->IsAlive()) fallen.Add(pawn->Id);
    }
    for (const Shot& shot : battle.Shots) {
        // Shots share the list with the pawns but have no flags or actions. Clients know nothing
        // of the hidden ones, so these are skipped.
        if (shot.IsShown) entities.Add(ShotEntry(shot));
    }
    // Traps can cast, so they have a queue of actions as well.
    for (const Trap& trap : battle.Traps) traps.Add(WithActions(TrapEntry(trap), trap));
    for (const DungeonLayer& layer : battle.Layers) {
        for (const auto& nest : layer.Nests) nests.Add(Dict{{"id", nest.Id}, {"a", !nest.IsSpent()}});
        for (const auto& rift : layer.Rifts) rifts.Add(Dict{{"id", rift.Id}, {"a", rift.IsOpen}});
        // Tiers and progress get one value per layer, so the index in the list is the layer.
        const Dungeon::Standing standing = Dungeon::StandingOf(battle, layer);
        tiers.Add(standing.Tier);
        progress.Add(Fixed(standing.Progress));
    }
    // The queues and the ended shots are only read here, not emptied. Whoever calls this each tick
    // must clear them afterwards, or the same actions go out again.
    return {{"m", Milliseconds(battle.Now())},
            {"t", tiers},
            {"p", progress},
            {"e", entities},
            {"s", nests},
            {"b", rifts},
            {"i", traps},
            {"f", fallen},
            {"c", battle.EndedShots}};
}

Dict WithoutImpacts(const Dict& state) {
    // Copying a Dict shares its contents, so without the clone the impacts would vanish from the
    // caller's state too.
    const Dict copy = state.Clone();
    for (const Value& entity : copy.GetList("e")) {
        const List actions = entity.AsDict().GetList("q");
        // Goes backwards because a removal moves up what follows: taking out index 1 of three puts
        // the last at 1, and that one has been looked at already.
        for (int index = actions.Count() - 1; index >= 0; --index) {
            // Drops just the hits in the short form. Those by projectiles, orbitals, traps and
            // statuses have other codes and stay.
            if (actions[index]["t"].AsString() == kImpact) actions.RemoveAt(index);
        }
    }
    return copy;
}

Dict Result(const Battle& battle, int winner, double seconds) {
    List tiers, progress;
    for (const DungeonLayer& layer : battle.Layers) {
        const Dungeon::Standing standing = Dungeon::StandingOf(battle, layer);
        tiers.Add(standing.Tier);
        // The progress is unscaled here, while State sends it in hundredths.
        progress.Add(standing.Progress);
    }
    const std::array<List, 2> teams;
    // The team is the index, so it must be 0 or 1. The lists can be filled although the array is
    // const.
    for (const Hero& hero : battle.Heroes) teams[hero.Team].Add(Statistics(hero));
    return {{"timeMS", Milliseconds(seconds)},
            {"winner", winner},
            {"t", tiers},
            {"p", progress},
            {"stats", List::From(teams)}};
}

float ReadNumber(const Dict& message, std::string_view key) {
    constexpr double kFarthest = 1e6;
    const Value& sent = message.At(key);
    // Asking for "not below" instead of "at or above" also refuses NaN, for which every comparison
    // is false. The limit itself is refused, and so are infinities; the check runs on the double,
    // before it is narrowed.
    if (!sent.IsNumber() || !(std::abs(sent.AsDouble()) < kFarthest))
        throw ValueError("'{}' is out of range", key);
    return sent.AsFloat();
}

std::optional<int> ReadWhole(const Dict& message, std::string_view key, int least, int most) {
    const Value& sent = message.At(key);
    if (!sent.IsInteger()) throw ValueError("'{}' is not a whole number", key);
    // A wrong type throws, but a whole number outside the range gives nothing and leaves the
    // choice to the caller: for 0 to 3, a 7 comes back empty and a text throws. Both bounds are
    // meant to be valid values, as the calls from OnAbility show.
    return sent.IsWholeIn(least, most) ? std::optional(sent.AsInt()) : std::nullopt;
}

}  // namespace vm::Wire
