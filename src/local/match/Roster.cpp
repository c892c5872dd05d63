/*
 * Turns stored player records and bot profiles into the entrants of a match. FromPlayer copies
 * what a match needs out of one player's record, with the talents and outfit in force at that
 * moment. FillWithBots then takes the entrants gathered so far and adds bots, drawn from the
 * profiles and ranges of the map, until the seats are full.
 */
#include "local/match/Roster.h"

#include "game/match/TierMapSO.h"
#include "game/player/PlayerConfigSO.h"
#include "game/progression/CosmeticSO.h"
#include "game/progression/Ladder.h"
#include "game/progression/Levelling.h"
#include "game/progression/TalentSO.h"
#include "game/progression/WeaponSO.h"
#include "local/backend/Rewards.h"

namespace vm::Roster {
namespace {

/// The last map's trophy range is open-ended.
constexpr int kBotTrophySpread = 400;

std::vector<Entrant::Talent> EquippedTalents(const Dict& player, const std::string& loadoutId) {
    const Dict loadout = player.GetDict("talentLoadouts").GetDict(loadoutId);
    std::vector<Entrant::Talent> talents;
    for (const char* category : {TalentSO::OFFENSE, TalentSO::DEFENSE}) {
        for (const Value& name : loadout.GetList(category)) {
            // A name that matches no talent is skipped. The loadout only names the talents; their
            // levels come from the player's own progress.
            const Asset<TalentSO> talent = FindByName(ContentRoot().talents, name.ToString());
            if (talent) talents.push_back({talent, Levelling::StateOf(*talent, player).GetInt("level")});
        }
    }
    return talents;
}

/// A timed cosmetic is worn for as long as it lasts, unless its owner has put it away.
Dict OutfitOf(const Dict& player, DateTime now) {
    // The outfit is cloned so that the timed pieces set below do not end up in the player's
    // record.
    const Dict outfit = player.GetDict("currentOutfit").Clone();
    for (const Asset<TimedCosmeticSO>& timed : ContentRoot().timedCosmetics) {
        const Dict state = player.GetDict("timedCosmetics").GetDict(timed->Name());
        // The difference is negative while the expiry lies ahead: ten seconds before it, it is
        // -10. At the very second of expiry it is 0 and the piece is no longer worn. A timed piece
        // replaces whatever the outfit has in its category.
        if (!state.GetBool("disabled") && now.SecondsSince(state.GetDateTime("expireAt")) < 0) {
            outfit.Set(timed->cosmetic->category, timed->cosmetic->Name());
        }
    }
    return outfit;
}

void EquipBotTalents(Entrant& bot, const std::vector<Asset<TalentSO>>& talents,
                     const std::vector<int>& levels) {
    // The lists are matched slot by slot and the shorter one ends the loop. Three talents with
    // levels 2 and 0 give only the first, at level 2, as a level of 0 leaves the slot empty.
    for (size_t slot = 0; slot < std::min(talents.size(), levels.size()); ++slot) {
        if (levels[slot] > 0) bot.Talents.push_back({talents[slot], levels[slot]});
    }
}

// The uid and the team are left for FillWithBots to set. The values are drawn one after another
// from the same generator, so another order of draws would give other bots for the same seed.
Entrant MakeBot(const PlayerBotProfileSO& profile, const TierMapSO& map, Random& chance) {
    Entrant bot;
    bot.IsBot = true;
    bot.Name = profile.botName;
    bot.Level = chance.Range(map.minBotLevel, map.maxBotLevel + 1);
    // A map from 3000 to 100000 trophies is cut to 3000 to 3400, while one from 0 to 300 keeps its
    // own maximum. The tier below follows from the number drawn.
    bot.Trophies = chance.Range(map.minTrophy, std::min(map.maxTrophy, map.minTrophy + kBotTrophySpread) + 1);
    bot.Tier = Ladder::TierForTrophies(*ContentRoot().global, bot.Trophies);
    bot.Weapon = profile.weapon;
    bot.WeaponLevel = chance.Range(map.minBotWeaponLevel, map.maxBotWeaponLevel + 1);
    EquipBotTalents(bot, profile.offenseTalents, map.talentOffenseSlotLevels);
    EquipBotTalents(bot, profile.defenseTalents, map.talentDefenseSlotLevels);
    for (const Asset<CosmeticSO>& piece : {profile.head, profile.body, profile.trail}) {
        if (piece) bot.Outfit.Set(piece->category, piece->Name());
    }
    return bot;
}

/// One whose name is not in the match yet, while there are such.
Asset<PlayerBotProfileSO> DrawProfile(const TierMapSO& map, int team, const std::vector<Entrant>& entered,
                                      Random& chance) {
    // The team's own profiles come first, then those of the map, then the general ones. These are
    // copies, so the erasing below leaves the content as it is.
    auto profiles = team == 0 ? map.team1BotProfiles : map.team2BotProfiles;
    if (profiles.empty()) profiles = map.botProfiles;
    if (profiles.empty()) profiles = ContentRoot().botProfiles;
    auto unused = profiles;
    std::erase_if(unused, [&](const Asset<PlayerBotProfileSO>& profile) {
        return std::ranges::count(entered, profile->botName, &Entrant::Name) > 0;
    });
    // Once every name is taken, names repeat, so that a seat can still be filled.
    return chance.Pick(unused.empty() ? profiles : unused);
}

}  // namespace

Entrant FromPlayer(const std::string& uid, const Dict& player, int team, DateTime now) {
    const Asset<WeaponSO> weapon = Requested(ContentRoot().weapons, player["currentWeapon"]);
    // This state also names the talent loadout, so the talents follow the weapon that is equipped.
    const Dict weaponState = Levelling::StateOf(*weapon, player);
    return {.Uid = uid,
            .Team = team,
            .Name = player.GetString("nickname"),
            .GuildName = player.GetDict("guild").GetString("name"),
            .Level = player.GetInt("level", 1),
            .Trophies = player.GetInt("trophies"),
            .Tier = player.GetInt("tier", 1),
            .Weapon = weapon,
            .WeaponLevel = weaponState.GetInt("level", 1),
            .Talents = EquippedTalents(player, weaponState.GetString("talents")),
            .Outfit = OutfitOf(player, now),
            .Emotes = player.GetDict("cosmetics").GetList(CosmeticSO::kEmote).ToStrings(),
            .Bests = player.GetDict("bests").Clone()};
}

std::vector<Entrant> FillWithBots(std::vector<Entrant> entered, const TierMapSO& map, Random& chance,
                                  std::array<int, 2> seats) {
    // On a single-player map only team 0 is filled, whatever seats says of team 1.
    for (int team = 0; team < (map.singlePlayer ? 1 : 2); ++team) {
        // Players beyond the number of seats are kept; the team then just gets no bots. Each bot
        // joins the list before the next is drawn, so DrawProfile sees its name.
        while (std::ranges::count(entered, team, &Entrant::Team) < seats[team]) {
            Entrant bot = MakeBot(*DrawProfile(map, team, entered, chance), map, chance);
            // The list only grows, so its size gives each bot another number: after three players
            // come bot-3 and bot-4.
            bot.Uid = fmt::format("bot-{}", entered.size());
            bot.Team = team;
            entered.push_back(std::move(bot));
        }
    }
    return entered;
}

}  // namespace vm::Roster
