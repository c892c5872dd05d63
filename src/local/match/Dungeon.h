#pragma once

#include "local/match/Battle.h"

namespace vm {

class SpawnAtPointEffect;

/// Each team's way through the rooms: monsters, spawners, gates and portals.
namespace Dungeon {

/// How far a team has come, as the HUD counts: fights won, and the share of the present one.
struct Standing {
    int Tier = 0;
    float Progress = 0;

    auto operator<=>(const Standing&) const = default;
};

/// Sets up a team's layer, with its first fight open. The heroes must have entered.
void Prepare(Battle& battle, int team);
/// One tick of a team's layer.
void Advance(Battle& battle, int team);
/// Lays out the power-ups of the chamber that the team has reached.
void PlacePrizes(Battle& battle, int team);
void Summon(Battle& battle, Fighter& master, const SpawnAtPointEffect& effect, Vec2 position);

/// Opens the portal nearest behind the team's front.
void OpenRift(Battle& battle, int team);
/// Sends the hero over if it stands in an open portal.
void TryRifts(Battle& battle, Hero& hero);

Standing StandingOf(const Battle& battle, const DungeonLayer& layer);

}  // namespace Dungeon
}  // namespace vm
