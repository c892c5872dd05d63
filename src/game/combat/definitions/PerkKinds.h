// The perks that raise a stat, or give a status or orbitals.
#pragma once

#include "game/combat/definitions/Kind.h"
#include "game/combat/definitions/PerkSO.h"
#include "game/foundation/content/Tunable.h"

namespace vm {

class LoadedOrbital;
class LoadedStatusEffect;
class OrbitalSO;
class StatusEffectSO;

/// Raises one stat. Its class tells which.
class StatPerkSO : public PerkSO {
public:
    /// A fraction: 0.05 is 5 %.
    float percent = 0;

    float displayablePercentIncrease() const override { return percent * 100; }
    std::string displayableBonusString() const override = 0;
};

/// A stat perk with the label of its stat.
template <FixedText label>
class LabelledStatPerk : public StatPerkSO {
public:
    std::string displayableBonusString() const override { return label.Characters; }
};

// One class for each stat, since talents add their bonuses up by class.
class DamagePerkSO : public LabelledStatPerk<"base damage"> {};
class HealthPerkSO : public LabelledStatPerk<"health"> {};
class ArmorPerkSO : public LabelledStatPerk<"armor"> {};
class CritChancePerkSO : public LabelledStatPerk<"crit chance"> {};
class CritDamagePerkSO : public LabelledStatPerk<"crit damage"> {};
class BlockChancePerkSO : public LabelledStatPerk<"block chance"> {};
/// Lengthens the reach of basic attacks.
class AttackRangePerkSO : public LabelledStatPerk<"attack range"> {
public:
    /// A basic attack's reach, with the fractions of the perks held added up in `bonus`.
    static float Raise(float range, float bonus) { return range * (1 + bonus); }
};
class RunSpeedPerkSO : public LabelledStatPerk<"run speed"> {};
class AbilityCooldownPerkSO : public LabelledStatPerk<"ability cooldown reduction"> {};
class AbilityDamagePerkSO : public LabelledStatPerk<"ability damage"> {};
/// Basic attacks follow one another sooner.
class AutoCooldownPerkSO : public LabelledStatPerk<"attack speed"> {
public:
    /// A basic attack's cooldown, at a speed raised by the fractions added up in `bonus`: 0.25 swings
    /// five times in the time that four swings took.
    static float Shorten(float cooldown, float bonus) { return cooldown / (1 + bonus); }
};
class AutoDamagePerkSO : public LabelledStatPerk<"basic attack damage"> {};
class PotionCooldownPerkSO : public LabelledStatPerk<"potion cooldown reduction"> {};

/// Gives its holder a status for the rest of the match.
class PersistentStatusEffectPerkSO : public PerkSO {
public:
    Asset<StatusEffectSO> status;
    /// A status for each level, in order.
    std::vector<Asset<StatusEffectSO>> statusLevels;

    Task<Ptr<LoadedPerk>> LoadAsync() const override;
};

/// Raises the damage of one status by a fraction.
class StatusDamagePerkSO : public PerkSO {
public:
    TunableFloat percent;
    Asset<StatusEffectSO> statusEffect;

    float displayablePercentIncrease() const override { return percent * 100.f; }
    std::string displayableBonusString() const override { return "status damage"; }
    Task<Ptr<LoadedPerk>> LoadAsync() const override;
};

/// Sets orbitals circling its holder.
class OrbitalPerkSO : public PerkSO {
public:
    Asset<OrbitalSO> orbital;
    int count = 0;

    Task<Ptr<LoadedPerk>> LoadAsync() const override;
};

/// A perk with the statuses that it gives.
class LoadedPersistentStatusEffectPerk : public LoadedPerk {
public:
    Ptr<LoadedStatusEffect> Status;
    std::vector<Ptr<LoadedStatusEffect>> StatusLevels;
};

/// A perk with the status that it strengthens.
class LoadedStatusDamagePerk : public LoadedPerk {
public:
    Ptr<LoadedStatusEffect> StatusEffect;
};

/// A perk with its orbital.
class LoadedOrbitalPerk : public LoadedPerk {
public:
    Ptr<LoadedOrbital> Orbital;
};

}  // namespace vm
