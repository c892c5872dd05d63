// Tickets become matches here, and the match room reads them. A match is recorded before any ticket names it,
// and stays until it is retired or is a minute old and has no room.
#pragma once

#include <array>

#include "core/Ref.h"
#include "core/Value.h"

namespace vm {

class Store;
class TierMapSO;
struct CommandCall;

/// Who plays what.
struct MatchRecord {
    /// None for a player whom the match does not name.
    std::optional<int> TeamOf(const std::string& uid) const;

    std::string Id;
    Asset<TierMapSO> Map;
    /// The ticket's "type": the map's pool, or the name of a special mode.
    std::string Type;
    /// The ticket's play options.
    Dict Options;
    /// The uids of each team's players, at most the map's team size. The other seats are for bots.
    std::array<std::vector<std::string>, 2> Teams;
};

namespace Matchmaking {

// The match room is registered under this name, and keyed by this join option.
constexpr const char* kRoomName = "raid";
constexpr const char* kRoomKey = "matchId";

/// Stores the match under a new id, and gives that.
std::string Record(Store& db, const MatchRecord& match);
/// The match that a player's join options name. Throws Refusal unless there is one and it names the player.
/// With development commands on, options that name a "map" instead get a match for that player alone.
MatchRecord MatchToJoin(Store& db, const std::string& uid, const Dict& options);
/// The match is played in the room that was made for an earlier one, which keeps that one's key.
void PlayInRoom(Store& db, const std::string& matchId, const std::string& roomKey);
/// The match is over: it can get no second room, and its held seats are no longer offered at start-up. False
/// if it was retired before.
bool Retire(Store& db, const std::string& matchId);

/// The "reconnect" entry of the caller's start-up reply: absent unless a match room holds a seat for them.
Value ReconnectRecord(const CommandCall& call);

}  // namespace Matchmaking
}  // namespace vm
