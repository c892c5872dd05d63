#pragma once

#include "local/match/Battle.h"

/// The life of a hero, whoever steers it: charges, experience, power-ups, death, and the way between the
/// layers.
namespace vm::Heroes {

void Enter(Battle& battle, Entrant who);
/// One tick of its cooldowns, its respawn and its recall.
void Advance(Battle& battle, Hero& hero);

/// The whole cooldown of the special ability or the potion.
float Cooldown(const Hero& hero, int abilityNdx);
void Recharge(Hero& hero, int abilityNdx, float seconds);
/// Uses the special ability or the potion, if it has a charge.
bool UseCharge(Battle& battle, Hero& hero, int abilityNdx, Fighter* target, std::optional<Vec2> point = {});
/// Does nothing unless its last dodge was long enough ago.
void Dodge(Battle& battle, Hero& hero);

/// 0 at the highest level.
int XpForNextLevel(const Battle& battle, const Hero& hero);
void GainXp(Battle& battle, Hero& hero, int xp);
/// Takes experience that lies on the hero's screen. A claim of more than that is refused.
void ClaimXp(Battle& battle, Hero& hero, int xp);
/// Each of the monster's opponents gets the whole of its loot.
void DropLoot(Battle& battle, const Monster& monster);
/// The player's tournament kill scores the monster's experience as points, shown where it fell.
void ScoreTournamentKill(Battle& battle, const Hero& killer, const Monster& monster);
void PlacePrizes(Battle& battle, Hero& hero, const Chamber& chamber, bool forInvaders);
/// Does nothing for an id that does not lie on the hero's screen.
void CollectPickup(Battle& battle, Hero& hero, const std::string& id);

/// The killer is null unless a hero gets the credit for the dealer's blow.
void Fall(Battle& battle, Hero& hero, Hero* killer, const Fighter& dealer);
void Invade(Battle& battle, Hero& hero, float seconds);

}  // namespace vm::Heroes
