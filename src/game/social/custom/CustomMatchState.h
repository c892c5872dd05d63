// A custom match's lobby as its node in the realtime database holds it: "matches/<code>".
#pragma once

#include "core/Value.h"

namespace vm {

/// One person in the lobby, or one seat that no person has taken: a bot or an empty seat.
struct CustomMatchPlayerState {
    /// The local player's record, from the player's current data, on team 0 and not ready.
    static CustomMatchPlayerState ForLocalPlayer();
    static CustomMatchPlayerState Seat(std::string uid, bool isBot, bool isEmpty, int team);
    /// `uid` is the key of a person in `players`, or the position of a seat.
    static CustomMatchPlayerState FromDictionary(const Dict& record, std::string uid);

    const std::string& Uid() const { return uid; }
    void SetUid(std::string id) { uid = std::move(id); }
    /// Takes the local player's name, guild, level and weapon.
    void UpdateWithCurrentPlayerInfo();
    /// The twelve stored fields.
    Dict ToDictionary() const;

    std::string name;
    std::string guildName;
    int playerLevel = 0;
    std::string weaponId;
    int weaponLevel = 0;
    /// 0 is blue and 1 red.
    int team = 0;
    bool isReady = false;
    bool isConnected = true;
    bool inMatch = false;
    bool isBot = false;
    bool isEmpty = false;
    /// Server time in seconds; 0 when not marked.
    double isMarkedForRemoveAt = 0;

private:
    std::string uid;
};

enum class CustomMatchSearchState { Lobby = 0, Searching = 1, Match = 2 };

/// The whole lobby. `players` and `slots` hold six records between them, and `playerOrder` names the
/// people in the order they came, the leader first.
struct CustomMatchState {
    /// An absent list is empty, and an absent text "".
    static CustomMatchState FromDictionary(const Dict& node);
    Dict ToDictionary() const;

    /// None for a uid that `players` does not list.
    const CustomMatchPlayerState* FindPlayer(const std::string& uid) const;

    std::string leaderUid;
    CustomMatchSearchState state = CustomMatchSearchState::Lobby;
    std::string matchId;
    std::string matchHost;
    std::vector<std::string> matchUIDs;
    std::string version;
    int size = 0;
    std::map<std::string, CustomMatchPlayerState> players;
    std::vector<std::string> playerOrder;
    std::vector<CustomMatchPlayerState> slots;
    std::vector<std::string> kickedPlayers;
    int tierNum = 0;
    int playerLevelMax = 0;
    int weaponLevelMax = 0;
    int talentLevelMax = 0;
    std::string bonusModifier;
    std::string challengeModifier;
};

}  // namespace vm
