// The state of what fights. The rules are in Combat, Effects, Heroes and Brains. Times are seconds of match
// time.
#pragma once

#include <array>
#include <map>

#include "core/Math.h"
#include "core/Ref.h"
#include "core/Value.h"
#include "local/match/Roster.h"

namespace vm {

class AbilitySO;
class EnemySO;
class InteractableSO;
class OrbitalSO;
class StatusEffectSO;
struct Fighter;
struct Hero;

/// A status as one fighter has it.
struct HeldStatus {
    Asset<StatusEffectSO> Config;
    Fighter* Applier = nullptr;
    int Stacks = 0;
    double EndsAt = 0;
    double NextTickAt = 0;
};

/// A hero, a monster or a trap. The battle keeps each until the match is gone, so pointers to them stay good.
struct Fighter {
    virtual ~Fighter() = default;
    virtual Hero* AsHero() { return nullptr; }

    bool IsAlive() const { return Health > 0; }
    bool Opposes(const Fighter& other) const { return Layer == other.Layer && Team != other.Team; }
    /// From here to the edge of the other's body.
    float GapTo(const Fighter& other) const { return distance(Position, other.Position) - other.Radius; }

    int Id = 0;
    /// A layer's monsters are on the side of the team that invades it.
    int Team = 0;
    int Layer = 0;
    Vec2 Position{0};
    Vec2 Look{0, 1};
    /// Where it is walking; zero while it stands.
    Vec2 Heading{0};
    float Radius = 0.5f;

    int Health = 1;
    int MaxHealth = 1;
    float Damage = 0;
    float Armor = 0;
    float RunSpeed = 0;
    bool IsImmovable = false;

    /// By ability index.
    std::vector<Asset<AbilitySO>> Abilities;
    std::vector<HeldStatus> Statuses;
    /// Who summoned it.
    Fighter* Master = nullptr;
    /// A lunge or a leap is moving it.
    bool IsCarried = false;
    double CastingUntil = 0;
    double StandsUntil = 0;
    double InvulnerableUntil = 0;
    /// What it did since the last state was sent.
    List Actions;
};

/// A monster or a pet.
struct Monster : Fighter {
    Asset<EnemySO> Config;
    /// By ability index.
    std::vector<double> ReadyAt;
    int ChamberNdx = 0;
    /// Its room stays shut while it lives.
    bool GuardsGate = false;
    bool IsAwake = false;
    /// The spawner that it came from, or 0.
    int NestId = 0;
    int Xp = 0;
    std::optional<double> ExpiresAt;
};

/// An interactable.
struct Trap : Fighter {
    enum class Phase { Resting, WarmingUp, Active, Spent };

    Asset<InteractableSO> Config;
    Phase State = Phase::Resting;
    double PhaseEndsAt = 0;
    double NextStrikeAt = 0;
};

/// What stat perks have added up to, as fractions.
struct PerkBonuses {
    float Damage = 0;
    float AttackDamage = 0;
    float SpecialDamage = 0;
    float Health = 0;
    float Armor = 0;
    float RunSpeed = 0;
    float CritChance = 0;
    float CritDamage = 0;
    float BlockChance = 0;
    float SpecialCooldown = 0;
    float PotionCooldown = 0;
    float AttackSpeed = 0;
    float AttackRange = 0;
};

/// The charges of a special ability or a potion, which come back one after another.
struct AbilityCharges {
    int Held = 1;
    int Most = 1;
    float SecondsToNext = 0;
};

/// A player's or a bot's character.
struct Hero : Fighter {
    /// One of its orbitals.
    struct Orbit {
        Asset<OrbitalSO> Config;
        /// By fighter id.
        std::map<int, double> NextHitAt;
    };
    /// A power-up that lies on this hero's own screen.
    struct Pickup {
        std::string Id;
        std::string Type;
        Vec2 Position;
        bool IsForInvaders = false;
    };
    /// What the result screen lists.
    struct Score {
        int Damage = 0;
        int Healing = 0;
        int Kills = 0;
        int PlayerKills = 0;
    };
    /// What quests count, beyond the score.
    struct Deeds {
        /// Dealt by its special ability.
        int AbilityDamage = 0;
        /// By entity tag name.
        std::map<std::string, int> KillsByTag;
        int PlayerKillsInvading = 0;
        int PlayerKillsDefending = 0;
        int Potions = 0;
        int Rolls = 0;
        /// Put on others, by status name.
        std::map<std::string, int> StatusesApplied;
    };
    /// What the server knows of the movement that a client predicts.
    struct Prediction {
        /// The last reported position that was believed.
        Vec2 Trusted{0};
        /// How far from there the next may lie.
        float Leeway = 0;
        float Speed = 0;
        /// Until then, a position out of reach is taken for a late message and not corrected.
        double SettlesAt = 0;
    };

    Hero* AsHero() override { return this; }
    bool IsInvading() const { return Layer != Team; }

    Entrant Who;
    /// A client steers it. Otherwise a bot does, also for a player who is away.
    bool IsSteered = false;
    /// Its client has been greeted and is not ready yet. It stands still meanwhile.
    bool IsLoading = false;
    Prediction Predicted;
    double LockedUntil = 0;
    double DodgingUntil = 0;
    double NextDodgeAt = 0;
    double NextAttackAt = 0;
    /// By AbilityIndex: the special ability and the potion.
    std::array<AbilityCharges, 2> Charges;

    int Level = 1;
    int Xp = 0;
    /// Dropped on its screen and not yet claimed.
    int XpLying = 0;
    std::vector<Pickup> Pickups;
    /// Every perk that it has, once for each time it was given.
    std::vector<Asset<PerkSO>> Perks;
    std::vector<Asset<PerkSO>> PerksChosen;
    /// The offer that waits for its answer. The next is drawn only then, so that no limit is overrun.
    std::vector<Asset<PerkSO>> Offer;
    int OffersDue = 0;
    PerkBonuses Bonuses;
    std::vector<Orbit> Orbits;

    double RespawnAt = 0;
    float RespawnSeconds = 1;
    int Deaths = 0;
    double RecallAt = 0;
    int InvasionKills = 0;
    Score Scored;
    Deeds Done;

    // A bot's mind.
    int ChainStep = 0;
    double DawdlesUntil = 0;
    /// A bot: when a foe was last near the player whom it goes along with.
    double FoughtBesideAt = 0;

    // Cheats.
    bool IsInvincible = false;
    int ForcedRarity = 0;
};

}  // namespace vm
