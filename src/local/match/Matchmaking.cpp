#include "local/match/Matchmaking.h"

#include "game/match/TierMapSO.h"
#include "local/backend/Backend.h"
#include "local/backend/HostedRoom.h"
#include "local/backend/Rewards.h"

namespace vm {
namespace {

constexpr const char* kMatches = "matches";
/// How long a match waits for its room to be made.
constexpr double kUnplayedMatchSeconds = 60;
constexpr double kSweepSeconds = 10;
/// Of a match played again in the room of an earlier one: that room's key.
constexpr const char* kPlayedIn = "room";

MatchRecord ReadMatch(const std::string& id, const Dict& stored) {
    return {.Id = id,
            .Map = Requested(ContentRoot().maps, stored["map"]),
            .Type = stored.GetString("type"),
            .Options = stored.GetDict("options").Clone(),
            .Teams = {stored["teams"][0].AsList().ToStrings(), stored["teams"][1].AsList().ToStrings()}};
}

MatchRecord RecordTestMatch(Store& db, const std::string& uid, const Dict& options) {
    MatchRecord match{.Map = Requested(ContentRoot().maps, options["map"])};
    match.Type = match.Map->matchmakeType;
    match.Teams[0] = {uid};
    match.Id = Matchmaking::Record(db, match);
    return match;
}

/// The key of the room that plays the match: its own id, unless it is played again in an earlier one's room.
std::string RoomKeyOf(const DocumentSnapshot& match) {
    return match.Data.GetString(kPlayedIn, match.Id);
}

void SweepMatches(Backend& backend) {
    backend.Transact([&](Store& db) {
        for (const DocumentSnapshot& match : db.All(kMatches)) {
            const bool isOld = db.Now.SecondsSince(match.Data.GetDateTime("ct")) > kUnplayedMatchSeconds;
            if (isOld && !backend.FindRoom(Matchmaking::kRoomName, RoomKeyOf(match)))
                db.Delete(kMatches, match.Id);
        }
    });
}

const BackendJob kSweep{kSweepSeconds, SweepMatches};
/// A player's start looks for a match to rejoin.
const DocumentIndex kMatchesByPlayer{kMatches, "uids"};

}  // namespace

std::optional<int> MatchRecord::TeamOf(const std::string& uid) const {
    for (int team = 0; team < std::ssize(Teams); ++team) {
        if (std::ranges::count(Teams[team], uid) > 0) return team;
    }
    return std::nullopt;
}

std::string Matchmaking::Record(Store& db, const MatchRecord& match) {
    List uids;
    List teams;
    for (const std::vector<std::string>& team : match.Teams) {
        teams.Add(List::From(team));
        for (const std::string& uid : team) uids.Add(uid);
    }
    const std::string id = db.NewId();
    db.Put(kMatches, id,
           {{"map", match.Map->Name()},
            {"type", match.Type},
            {"options", match.Options.Clone()},
            {"teams", teams},
            {"uids", uids},
            {"ct", db.Now}});
    return id;
}

MatchRecord Matchmaking::MatchToJoin(Store& db, const std::string& uid, const Dict& options) {
    const std::string id = options.GetString(kRoomKey);
    if (id.empty() && db.Settings.AllowsDevelopmentCommands && options["map"].IsString()) {
        return RecordTestMatch(db, uid, options);
    }
    const std::optional<Dict> stored = db.Find(kMatches, id);
    Require(stored && stored->GetList("uids").Contains(uid), "No match has a seat for this player");
    return ReadMatch(id, *stored);
}

void Matchmaking::PlayInRoom(Store& db, const std::string& matchId, const std::string& roomKey) {
    if (matchId != roomKey) db.Ensure(kMatches, matchId).Set(kPlayedIn, roomKey);
}

bool Matchmaking::Retire(Store& db, const std::string& matchId) {
    if (!db.Find(kMatches, matchId)) return false;
    db.Delete(kMatches, matchId);
    return true;
}

// It is read off the living rooms, so a backend that was restarted offers no seat that it has lost.
Value Matchmaking::ReconnectRecord(const CommandCall& call) {
    for (const DocumentSnapshot& match :
         call.Db.Query(DocumentQuery::WhereContains(kMatches, "uids", call.Uid))) {
        const Ptr<HostedRoom> room = call.Host.FindRoom(kRoomName, RoomKeyOf(match));
        const Ptr<RoomSeat> seat = room ? room->FindSeat(call.Uid) : nullptr;
        const double secondsLeft = seat ? seat->SecondsStillHeld() : 0;
        if (secondsLeft <= 0) continue;
        return Dict{{"matchID", match.Id},
                    {"host", Backend::kMatchHost},
                    {"roomID", room->Id()},
                    {"sessionID", seat->SessionId},
                    {"ttl", call.Db.Now.AddSeconds(secondsLeft).UnixMilliseconds}};
    }
    return {};
}

}  // namespace vm
