// The words in which definitions speak of pawns: stats, tags, and filters over both.
#pragma once

#include "game/combat/definitions/Kind.h"
#include "game/foundation/content/Tunable.h"

namespace vm {

class StatusEffectSO;

/// The keys by which filters and buffs name a stat.
namespace EntityStat {

constexpr std::string_view Speed = "speed";
constexpr std::string_view Damage = "damage";
constexpr std::string_view Armor = "armor";
constexpr std::string_view Health = "health";
constexpr std::string_view MaxHealth = "max-health";
constexpr std::string_view HealthPercent = "health-pct";
constexpr std::string_view BlockChance = "block-chance";
constexpr std::string_view ReflectChance = "reflect-chance";
constexpr std::string_view CritDamageMultiplier = "crit-damage-mult";
constexpr std::string_view CritChance = "crit-chance";
constexpr std::string_view MarkedCritChance = "marked-crit-chance";
constexpr std::string_view DamageMitigation = "damage-mitigation";
constexpr std::string_view Invulnerability = "invulnerability";
constexpr std::string_view Silence = "silence";
constexpr std::string_view StackCapacity = "stack-capacity";
constexpr std::string_view XpGain = "xp-gain";
constexpr std::string_view Root = "root";

}  // namespace EntityStat

/// A label on monsters, such as "boss", that filters and quests can ask for.
class EntityTagConstant : public StringConstant {};

/// A requirement on a pawn, which the match server evaluates.
class TargetFilter : public Object {
public:
    virtual std::string_view Type() const = 0;
};

/// Anyone.
class AlwaysPassesTargetFilter : public Kind<"always-passes", TargetFilter> {};

/// A pawn with one of the tags.
class EntityTagWhitelistTargetFilter : public Kind<"entity-tag-whitelist", TargetFilter> {
public:
    std::vector<Asset<EntityTagConstant>> entityTags;
};

/// A pawn that no wall hides from the caster.
class HasLineOfSightTargetFilter : public Kind<"has-los", TargetFilter> {};

/// A pet of the caster's own master.
class HasSameMasterTargetFilter : public Kind<"has-same-master", TargetFilter> {};

/// A pawn with a status. A bound of -1 is no bound.
class HasStatusTargetFilter : public Kind<"has-status", TargetFilter> {
public:
    Asset<StatusEffectSO> status;
    int minStackCount = -1;
    int maxStackCount = -1;
};

/// A pawn in its own team's dungeon.
class IsDefenderTargetFilter : public Kind<"is-defender", TargetFilter> {};

/// A pawn in the other team's dungeon.
class IsInvaderTargetFilter : public Kind<"is-invader", TargetFilter> {};

/// The pawn that summoned the caster.
class IsMyMasterTargetFilter : public Kind<"is-my-master", TargetFilter> {};

/// A pawn that the caster summoned.
class IsMyPetTargetFilter : public Kind<"is-my-pet", TargetFilter> {};

/// A pawn that passes every filter.
class LogicalAndTargetFilter : public Kind<"logical-and", TargetFilter> {
public:
    std::vector<Ptr<TargetFilter>> childFilters;
};

/// A pawn that passes any filter.
class LogicalOrTargetFilter : public Kind<"logical-or", TargetFilter> {
public:
    std::vector<Ptr<TargetFilter>> childFilters;
};

/// A pawn that fails a filter.
class LogicalNotTargetFilter : public Kind<"logical-not", TargetFilter> {
public:
    Ptr<TargetFilter> negatedFilter;
};

/// A pawn with a stat in a range.
class StatTargetFilter : public Kind<"stat", TargetFilter> {
public:
    /// A key of EntityStat.
    std::string entityStatType;
    bool hasMinimum = false;
    float minValue = 0;
    bool hasMaximum = false;
    float maxValue = 0;
};

}  // namespace vm
