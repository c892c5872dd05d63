/*
 * Translates a lobby and its records between the nested dictionaries of the database node and
 * plain structs. Reading goes from the outside in: the lobby parser calls the record parser for
 * people and seats alike and hands each its uid, since ToDictionary writes none. Writing mirrors
 * this, with people keyed by uid and seats told apart by their place in the list. The key strings
 * of the two directions must match, or a field is lost on a round trip.
 */
#include "game/social/custom/CustomMatchState.h"

#include "game/player/PlayerManager.h"
#include "game/progression/WeaponSO.h"
#include "game/social/guilds/GuildManager.h"

namespace vm {
namespace {

List ToList(const std::vector<std::string>& texts) {
    return List::From(texts);
}

}  // namespace

// The uid is set separately because UpdateWithCurrentPlayerInfo leaves it alone.
CustomMatchPlayerState CustomMatchPlayerState::ForLocalPlayer() {
    CustomMatchPlayerState record;
    record.uid = PlayerManager::inst->GetUID();
    record.UpdateWithCurrentPlayerInfo();
    return record;
}

CustomMatchPlayerState CustomMatchPlayerState::Seat(std::string uid, bool isBot, bool isEmpty, int team) {
    CustomMatchPlayerState seat;
    seat.uid = std::move(uid);
    seat.isBot = isBot;
    seat.isEmpty = isEmpty;
    seat.team = team;
    // A seat counts as ready from the start, since no person sits there to press ready; the
    // member's default is false.
    seat.isReady = true;
    return seat;
}

CustomMatchPlayerState CustomMatchPlayerState::FromDictionary(const Dict& record, std::string uid) {
    CustomMatchPlayerState parsed;
    parsed.uid = std::move(uid);
    parsed.name = record.GetString("name");
    parsed.guildName = record.GetString("guildName");
    parsed.playerLevel = record.GetInt("playerLevel");
    parsed.weaponId = record.GetString("weaponId");
    parsed.weaponLevel = record.GetInt("weaponLevel");
    parsed.team = record.GetInt("team");
    parsed.isReady = record.GetBool("isReady");
    // A record without this field counts as connected, as a freshly made one does.
    parsed.isConnected = record.GetBool("isConnected", true);
    parsed.inMatch = record.GetBool("inMatch");
    parsed.isBot = record.GetBool("isBot");
    parsed.isEmpty = record.GetBool("isEmpty");
    parsed.isMarkedForRemoveAt = record.GetDouble("isMarkedForRemoveAt");
    return parsed;
}

// Refreshes the profile part alone: team, isReady, isConnected, inMatch and the removal mark
// survive, so it can run on a record that is already in use. Clearing isBot and isEmpty makes the
// record a person's, whatever it was before.
void CustomMatchPlayerState::UpdateWithCurrentPlayerInfo() {
    const PlayerManager& player = *PlayerManager::inst;
    name = player.GetNickname();
    const Ptr<GuildManager> guilds = player.GetGuildManager();
    guildName = guilds ? guilds->GetMyGuildName() : "";
    playerLevel = player.GetPlayerLevel();
    weaponId = player.GetCurrentEquippedWeapon();
    const Asset<WeaponSO> weapon = player.GetCurrentEquippedWeaponSO();
    weaponLevel = weapon ? weapon->displayLevel() : 0;
    isBot = false;
    isEmpty = false;
}

Dict CustomMatchPlayerState::ToDictionary() const {
    return {
        {"name", name},         {"guildName", guildName},     {"playerLevel", playerLevel},
        {"weaponId", weaponId}, {"weaponLevel", weaponLevel}, {"team", team},
        {"isReady", isReady},   {"isConnected", isConnected}, {"inMatch", inMatch},
        {"isBot", isBot},       {"isEmpty", isEmpty},         {"isMarkedForRemoveAt", isMarkedForRemoveAt}};
}

CustomMatchState CustomMatchState::FromDictionary(const Dict& node) {
    CustomMatchState parsed;
    parsed.leaderUid = node.GetString("leaderUid");
    // The node stores the enum's number, so renumbering CustomMatchSearchState would misread
    // stored lobbies.
    parsed.state = static_cast<CustomMatchSearchState>(node.GetInt("state"));
    parsed.matchId = node.GetString("matchId");
    parsed.matchHost = node.GetString("matchHost");
    parsed.matchUIDs = node.GetList("matchUIDs").ToStrings();
    parsed.version = node.GetString("version");
    parsed.size = node.GetInt("size");
    // An entry that is no dictionary is dropped, while playerOrder below is read as it stands. A
    // uid in the order may therefore have no record, and FindPlayer gives null for it.
    for (const auto& [uid, record] : node.GetDict("players")) {
        if (record.IsDict())
            parsed.players.emplace(uid, CustomMatchPlayerState::FromDictionary(record.AsDict(), uid));
    }
    parsed.playerOrder = node.GetList("playerOrder").ToStrings();
    // Each entry adds exactly one seat, so the size before the push is the entry's index: [bot,
    // null, bot] gives the uids "0", "1" and "2", with "1" empty on team 0. Skipping an entry
    // would shift every position after it.
    for (const Value& seat : node.GetList("slots")) {
        // A gap in the stored seats reads as null: a seat that nothing fills.
        const std::string position = std::to_string(parsed.slots.size());
        parsed.slots.push_back(seat.IsDict() ? CustomMatchPlayerState::FromDictionary(seat.AsDict(), position)
                                             : CustomMatchPlayerState::Seat(position, false, true, 0));
    }
    parsed.kickedPlayers = node.GetList("kickedPlayers").ToStrings();
    parsed.tierNum = node.GetInt("tierNum");
    parsed.playerLevelMax = node.GetInt("playerLevelMax");
    parsed.weaponLevelMax = node.GetInt("weaponLevelMax");
    parsed.talentLevelMax = node.GetInt("talentLevelMax");
    parsed.bonusModifier = node.GetString("bonusModifier");
    parsed.challengeModifier = node.GetString("challengeModifier");
    return parsed;
}

// Empty seats are written as full records too, so the list keeps its length and each seat its
// index.
Dict CustomMatchState::ToDictionary() const {
    const Dict people;
    for (const auto& [uid, record] : players) people.Set(uid, record.ToDictionary());
    List seats;
    for (const CustomMatchPlayerState& seat : slots) seats.Add(seat.ToDictionary());
    return {{"leaderUid", leaderUid},
            {"state", static_cast<int>(state)},
            {"matchId", matchId},
            {"matchHost", matchHost},
            {"matchUIDs", ToList(matchUIDs)},
            {"version", version},
            {"size", size},
            {"players", people},
            {"playerOrder", ToList(playerOrder)},
            {"slots", seats},
            {"kickedPlayers", ToList(kickedPlayers)},
            {"tierNum", tierNum},
            {"playerLevelMax", playerLevelMax},
            {"weaponLevelMax", weaponLevelMax},
            {"talentLevelMax", talentLevelMax},
            {"bonusModifier", bonusModifier},
            {"challengeModifier", challengeModifier}};
}

// Bots and empty seats are not searched. The pointer leads into `players`, so it must not be kept
// once that entry is erased or the state is replaced or destroyed.
const CustomMatchPlayerState* CustomMatchState::FindPlayer(const std::string& uid) const {
    const auto found = players.find(uid);
    return found == players.end() ? nullptr : &found->second;
}

}  // namespace vm
