#pragma once

#include <array>

#include "core/Ref.h"
#include "core/Value.h"

namespace vm {

class PerkSO;
class Random;
class TalentSO;
class TierMapSO;
class WeaponSO;

/// A player or a bot as it enters a match.
struct Entrant {
    /// An equipped talent.
    struct Talent {
        Asset<TalentSO> Config;
        int Level = 1;
    };

    /// A bot's is one that no account has.
    std::string Uid;
    bool IsBot = false;
    int Team = 0;
    std::string Name;
    std::string GuildName;
    int Level = 1;
    int Trophies = 0;
    int Tier = 1;
    Asset<WeaponSO> Weapon;
    int WeaponLevel = 1;
    std::vector<Talent> Talents;
    /// Cosmetic names by category.
    Dict Outfit;
    std::vector<std::string> Emotes;
    /// The records of earlier matches, under the keys that the result screen reads.
    Dict Bests;
};

namespace Roster {

Entrant FromPlayer(const std::string& uid, const Dict& player, int team, DateTime now);
/// The players, and a bot for every seat that they leave free of so many on each team.
std::vector<Entrant> FillWithBots(std::vector<Entrant> players, const TierMapSO& map, Random& chance,
                                  std::array<int, 2> seats);

}  // namespace Roster
}  // namespace vm
