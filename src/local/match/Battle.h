// The state of one match, which the rules around it work on. It knows nothing of connections or storage, and
// all its chance comes from one seed.
#pragma once

#include <deque>
#include <list>

#include "core/Random.h"
#include "game/combat/definitions/effects/EffectConfig.h"
#include "local/match/Arena.h"
#include "local/match/Fighter.h"

namespace vm {

class GlobalConfigSO;
class PlayerConfigSO;

/// The circumstances in which an effect runs.
struct Cast {
    /// What delivers it, which decides how clients are told of a hit.
    enum class Carrier { Ability, Projectile, Orbital, Status, Trap };

    Fighter* Caster = nullptr;
    /// The pawn that was aimed at or struck, or the other pawn of a trigger. May be null.
    Fighter* Target = nullptr;
    Vec2 Point{0};
    Vec2 Aim{0, 1};
    /// A player chose the point by hand.
    bool IsAimed = false;
    /// -1 when no ability is behind it.
    int AbilityNdx = -1;
    Carrier By = Carrier::Ability;
    /// The projectile's id or the orbital's index.
    int CarrierId = 0;
    /// For a status's tick, as it was then.
    HeldStatus Status;
    /// A trigger's effects set off no further triggers.
    bool IsTriggered = false;
};

/// Something on its way: a projectile, or a lunge or leap that carries its caster.
struct Shot {
    Cast Fired;
    int Id = 0;
    int Layer = 0;
    Vec2 Position{0};
    float Radius = 0;
    float Speed = 0;
    float DistanceLeft = 0;
    bool Pierces = false;
    bool CarriesCaster = false;
    /// A caster with a clear line and room to land is carried straight, and does not slide along walls.
    bool IsAirborne = false;
    /// Clients have a view of it.
    bool IsShown = false;
    /// It stays put until clients have seen where it starts.
    bool IsFresh = false;
    // Either may be null.
    const EffectList* OnHit = nullptr;
    const EffectList* OnLanding = nullptr;
    std::vector<int> StruckIds;
};

/// Effects that wait for the end of a wind-up, or for a channel's next beat.
struct PendingEffects {
    double DueAt = 0;
    int Layer = 0;
    std::vector<Cast> Casts;
    const EffectList* Effects = nullptr;
    /// The action that shows the moment; may be empty.
    std::string_view ActionCode;
};

/// A forecast's mark on the floor, which bots step out of: a circle, or a strip with round ends.
struct DangerZone {
    const Fighter* Caster = nullptr;
    Vec2 From{0};
    Vec2 To{0};
    float Radius = 0;
    double ShownAt = 0;
    double EndsAt = 0;
};

/// One team's copy of the dungeon, and how far that team has come.
struct DungeonLayer {
    /// A spawner.
    struct Nest {
        bool IsSpent() const { return NextWave > Plan->Waves.size(); }

        int Id = 0;
        const Chamber::Nest* Plan = nullptr;
        int ChamberNdx = 0;
        size_t NextWave = 0;
    };
    /// A portal.
    struct Rift {
        int Id = 0;
        const Chamber::Rift* Plan = nullptr;
        int ChamberNdx = 0;
        bool IsOpen = false;
        double OpenedAt = 0;
        int Travellers = 0;
    };

    /// The chamber that the team fights in. All gates up to it are open.
    int LastOpen = 0;
    /// Set from when the chamber is cleared until the next one opens.
    std::optional<double> OpensAt;
    /// Of the present fight, from 0 to 1.
    float Progress = 0;
    bool IsFinished = false;
    std::vector<Nest> Nests;
    std::vector<Rift> Rifts;
};

/// A message for one hero's client, or for all.
struct MatchMessage {
    std::string Type;
    Value Payload;
    const Hero* To = nullptr;
};

/// The stage of a timed event that a match plays: whose record it counts on, and how much harder its monsters
/// are.
struct EventStage {
    std::string Id;
    /// A tower's index from 0, or a challenge's level from 1.
    int Stage = 0;
    float HpMult = 1;
    float DamageMult = 1;
};

/// What makes a match one of the weekly tournament: a time limit, the day's modifiers and points for kills.
struct TournamentPlay {
    double DurationSeconds = 0;
    std::vector<Asset<StatusEffectSO>> PlayerEffects;
    std::vector<Asset<StatusEffectSO>> EnemyEffects;
    int Points = 0;
    /// When the timed part began, once it has.
    std::optional<double> StartedAt;
};

/// What makes a match a custom one: its leader, who may end it early, and the effects of the lobby's
/// modifiers, which last the whole match.
struct CustomPlay {
    std::string LeaderUid;
    std::vector<Asset<StatusEffectSO>> PlayerEffects;
    std::vector<Asset<StatusEffectSO>> EnemyEffects;
};

/// Everything in one match.
struct Battle {
    static constexpr float kTickSeconds = 0.1f;

    Battle(const Asset<TierMapSO>& map, std::uint64_t seed);
    Battle(const Battle&) = delete;

    double Now() const { return Tick / 10.0; }
    bool HasCome(double time) const { return Now() + 0.001 >= time; }
    int NewId() { return ++lastId; }
    int LastOpenFor(const Fighter& fighter) const { return Layers[fighter.Layer].LastOpen; }
    bool Sees(const Fighter& viewer, Vec2 point) const {
        return Floor.Sees(viewer.Position, point, LastOpenFor(viewer));
    }
    /// Moves a fighter as far as the walls let it.
    void Shift(Fighter& fighter, Vec2 step) const {
        fighter.Position = Floor.Slide(fighter.Position, step, LastOpenFor(fighter));
    }
    void TellAll(std::string type, Value payload = {}) {
        Outbox.push_back({std::move(type), std::move(payload)});
    }
    void Tell(const Hero& hero, std::string type, Value payload) {
        Outbox.push_back({std::move(type), std::move(payload), &hero});
    }

    const Asset<TierMapSO> Map;
    const PlayerConfigSO& HeroRules;
    const GlobalConfigSO& Rules;
    Random Chance;
    const Arena Floor;
    int Tick = 0;

    std::deque<Hero> Heroes;
    /// The dead too.
    std::deque<Monster> Monsters;
    std::deque<Trap> Traps;
    /// The heroes, and the monsters whose death has not been sent. It grows while effects run.
    std::vector<Fighter*> Present;
    std::list<Shot> Shots;
    std::vector<PendingEffects> Pending;
    std::vector<DangerZone> Dangers;
    /// By the team whose home it is.
    std::array<DungeonLayer, 2> Layers;

    /// Only in a match of a timed event.
    std::optional<EventStage> Event;
    std::vector<MatchMessage> Outbox;
    /// None outside the weekly tournament.
    std::optional<TournamentPlay> Tournament;
    /// None outside a custom match.
    std::optional<CustomPlay> Custom;
    /// For the next state: the projectiles that have ended.
    List EndedShots;

private:
    int lastId = 0;
};

}  // namespace vm
