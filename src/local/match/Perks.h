#pragma once

#include "game/combat/definitions/AbilityModifyPerkSO.h"
#include "local/match/Battle.h"

/// What perks do, and how they are offered.
namespace vm::Perks {

/// Gives a new hero its weapon's and its talents' perks, and with them its stats.
void Equip(Battle& battle, Hero& hero);
/// Draws the next offer that is due, unless one is open.
void OfferNext(Battle& battle, Hero& hero);
/// Answers the open offer. An index that it does not have is ignored.
void Choose(Battle& battle, Hero& hero, int index);
/// Works the hero's stats out from its levels and bonuses. Health gained is filled.
void RefreshStats(const Battle& battle, Hero& hero);

/// Those in force for one ability.
std::vector<Ptr<AbilityModifyPerkSO::Modification>> Modifications(const Hero& hero, int abilityNdx);
/// Of a basic attack, with the attack-speed and attack-range perks.
float AttackCooldown(const Hero& hero, int abilityNdx);
float AttackRange(const Hero& hero, int abilityNdx);
float StatusDamageBonus(const Hero& hero, const Asset<StatusEffectSO>& status);

bool CanApply(const PerkSO& perk);

}  // namespace vm::Perks
