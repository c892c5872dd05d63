// The twenty kinds of quest rule. Each has one progress field, which is its requiredProgress, and perhaps
// filters. The local backend counts them against a match (local/backend/QuestProgress.cpp).
#pragma once

#include "game/combat/definitions/Kind.h"
#include "game/liveops/season/QuestConfigSO.h"

namespace vm {

class EntityTagConstant;
class StatusEffectSO;
class WeaponSO;

/// Perks of one rarity picked from offers (1 common ... 5 legendary).
class PerksChosenRule : public Kind<"perkschosen", BaseQuestRule> {
public:
    // The goal. The base class answers 0, so a kind that did not override requiredProgress() would
    // ask for nothing.
    int numChosen = 1;
    // A filter that leaves the goal alone: numChosen 3 with rarity 4 still requires 3. OnRead
    // refuses values outside 1 to 5.
    int rarity = 1;

    int requiredProgress() const override { return numChosen; }

protected:
    void OnRead() override;
};

/// Damage dealt by the special ability.
class DealAbilityDamageRule : public Kind<"ability", BaseQuestRule> {
public:
    int damage = 1;

    int requiredProgress() const override { return damage; }
};

// Ability damage narrowed by weapon element. The element never changes the goal: 500 damage with
// "Neutral" requires 500.
class DealAbilityDamageWithWeaponElementRule : public Kind<"abilityelement", BaseQuestRule> {
public:
    int damage = 1;
    // Must be one of ApplicationConstants::WeaponElements, or OnRead throws.
    std::string element = "Neutral";

    int requiredProgress() const override { return damage; }

protected:
    void OnRead() override;
};

/// The category is a weapon class, "Melee" or "Ranged".
class DealAbilityDamageWithWeaponTypeRule : public Kind<"abilitytype", BaseQuestRule> {
public:
    int damage = 1;
    // One of ApplicationConstants::WeaponClasses, a different list from the one behind the other
    // category fields.
    std::string category = "Melee";

    int requiredProgress() const override { return damage; }

protected:
    void OnRead() override;
};

// Has no filter and therefore nothing for OnRead to check.
class DealDamageRule : public Kind<"damage", BaseQuestRule> {
public:
    int damage = 1;

    int requiredProgress() const override { return damage; }
};

// The same element filter as in the ability rule, on damage in general.
class DealDamageWithWeaponElementRule : public Kind<"damageelement", BaseQuestRule> {
public:
    int damage = 1;
    std::string element = "Neutral";

    int requiredProgress() const override { return damage; }

protected:
    void OnRead() override;
};

// The category is a weapon category such as "Sword"; a class such as "Melee" belongs to the
// ability rule above.
class DealDamageWithWeaponTypeRule : public Kind<"damagetype", BaseQuestRule> {
public:
    int damage = 1;
    std::string category = "Sword";

    int requiredProgress() const override { return damage; }

protected:
    void OnRead() override;
};

/// Monsters defeated; with a tag, only those that carry it.
class DefeatEnemiesRule : public Kind<"enemykills", BaseQuestRule> {
public:
    int count = 1;
    // Unset by default, which counts every monster.
    Asset<EntityTagConstant> entityTag;

    int requiredProgress() const override { return count; }
};

// Carries two filters, a tag and one particular weapon, while the goal remains the count alone.
class DefeatEnemiesWithWeaponRule : public Kind<"enemykillswithweapon", BaseQuestRule> {
public:
    int count = 1;
    Asset<EntityTagConstant> entityTag;
    Asset<WeaponSO> weapon;

    int requiredProgress() const override { return count; }
};

// Combines the optional tag with a weapon element; OnRead checks the element, not the tag.
class DefeatEnemiesWithWeaponElementRule : public Kind<"enemykillswithweaponelement", BaseQuestRule> {
public:
    int count = 1;
    Asset<EntityTagConstant> entityTag;
    std::string element = "Neutral";

    int requiredProgress() const override { return count; }

protected:
    void OnRead() override;
};

class DefeatEnemiesWithWeaponTypeRule : public Kind<"enemykillswithweapontype", BaseQuestRule> {
public:
    int count = 1;
    Asset<EntityTagConstant> entityTag;
    // Must be one of ApplicationConstants::WeaponCategories, or OnRead throws.
    std::string category = "Sword";

    int requiredProgress() const override { return count; }

protected:
    void OnRead() override;
};

/// Heroes of the other team defeated: anywhere, while invading, or while defending the own dungeon.
class DefeatPlayersRule : public Kind<"playerkills", BaseQuestRule> {
public:
    // The values are written out so that reordering the names does not change their numbers.
    enum class PlayerKillType { Any = 0, Invader = 1, Defender = 2 };

    int numPlayers = 1;
    // Content that leaves this out gets the widest choice.
    PlayerKillType killType = PlayerKillType::Any;

    int requiredProgress() const override { return numPlayers; }
};

// Counts uses, with no filter for the sort of potion.
class UsePotionRule : public Kind<"potion", BaseQuestRule> {
public:
    int numUses = 1;

    int requiredProgress() const override { return numUses; }
};

/// Dodge rolls.
class RollRule : public Kind<"roll", BaseQuestRule> {
public:
    int numRolls = 1;

    int requiredProgress() const override { return numRolls; }
};

/// Statuses put on others; with a status, only that one.
class StatusAppliedRule : public Kind<"status", BaseQuestRule> {
public:
    int count = 1;
    // Unset by default, so any status counts.
    Asset<StatusEffectSO> status;

    int requiredProgress() const override { return count; }
};

/// Health restored.
class HealingRule : public Kind<"heal", BaseQuestRule> {
public:
    // Measured in health and not in events, hence a default of 100 where the other kinds start at
    // 1.
    int health = 100;

    int requiredProgress() const override { return health; }
};

// Plain wins; the three kinds below add a weapon, an element or a category as a filter.
class WinMatchRule : public Kind<"win", BaseQuestRule> {
public:
    int numWins = 1;

    int requiredProgress() const override { return numWins; }
};

class WinMatchWithWeaponRule : public Kind<"winweapon", BaseQuestRule> {
public:
    int numWins = 1;
    // Names one particular weapon asset; the element and category kinds below match by string
    // instead.
    Asset<WeaponSO> weapon;

    int requiredProgress() const override { return numWins; }
};

class WinMatchWithWeaponElementRule : public Kind<"winweaponelement", BaseQuestRule> {
public:
    int numWins = 1;
    std::string element = "Neutral";

    int requiredProgress() const override { return numWins; }

protected:
    void OnRead() override;
};

class WinMatchWithWeaponTypeRule : public Kind<"winweapontype", BaseQuestRule> {
public:
    int numWins = 1;
    // Checked against the same categories as the damage and enemy rules.
    std::string category = "Sword";

    int requiredProgress() const override { return numWins; }

protected:
    void OnRead() override;
};

}  // namespace vm
