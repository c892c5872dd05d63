// A party node, "parties/<code>", is written by its members straight from their clients. Anyone signed in may
// read one under a well-formed code, since joining reads it first. The creator writes it as its leader and
// only member; afterwards each member writes only its own record, and only the leader the party's own fields
// or the whole node. A join adds the joiner's whole record and may raise "size" to the new count; no party
// holds more than three. A leader's new party ends the one that it led before.
//
// An invite slot, "invites/<invitee>" for parties and "custommatch_invites/<invitee>" for custom matches, is
// created free by the backend. Another player may fill a free slot with an invite from themself, and its
// owner may free it; nobody deletes one.
#include "local/backend/Parties.h"

#include "game/social/LobbyCode.h"
#include "game/social/PartyInviteManager.h"
#include "game/social/PartyManager.h"
#include "game/social/custom/CustomMatchInviteManager.h"
#include "local/backend/AccessRules.h"

namespace vm {
namespace {

constexpr const char* kPlayers = "players";
constexpr const char* kSize = "size";
constexpr const char* kParties = "parties";
/// The bookkeeping's note of where the player last made a lobby under each root: {instance, code}.
constexpr const char* kLedLobbies = "ledLobbies";

Dict AsDict(const Value& node) {
    return node.IsDict() ? node.AsDict() : Dict();
}

/// The keys whose values differ, either way.
std::set<std::string> ChangedKeys(const Dict& before, const Dict& after) {
    std::set<std::string> changed;
    for (const Dict& side : {before, after}) {
        for (const std::string& key : side.Keys()) {
            if (before[key] != after[key]) changed.insert(key);
        }
    }
    return changed;
}

bool IsCreation(const AccessRequest& request, const Dict& after) {
    const std::vector<std::string> members = after.GetDict(kPlayers).Keys();
    return after.GetString("leaderUid") == request.Uid && members == std::vector{request.Uid} &&
           (!after.Contains(kSize) || after[kSize].IsWholeIn(1, 1));
}

/// Only the caller's own record changes, and "size" only to count a join.
bool IsMembersOwnChange(const AccessRequest& request, const Dict& before, const Dict& after, bool isLeader) {
    const Dict playersBefore = before.GetDict(kPlayers);
    const Dict playersAfter = after.GetDict(kPlayers);
    const int members = static_cast<int>(playersAfter.Keys().size());
    if (members > PartyManager::MAX_PLAYERS) return false;
    if (ChangedKeys(playersBefore, playersAfter) != std::set<std::string>{request.Uid} &&
        ChangedKeys(playersBefore, playersAfter).size() > 0)
        return false;
    // A record that comes whole is a join; a piece of one is a late write of a member whom the party let go.
    const bool joins = !playersBefore.Contains(request.Uid) && playersAfter.Contains(request.Uid);
    if (joins && !AsDict(playersAfter[request.Uid]).Contains("name")) return false;
    for (const std::string& key : ChangedKeys(before, after)) {
        if (key == kPlayers) continue;
        if (key == kSize) {
            if (!joins || !after[kSize].IsWholeIn(members, members) || members <= before.GetInt(kSize, 1))
                return false;
        } else if (!isLeader || key == "leaderUid" || key == "version") {
            return false;
        }
    }
    return true;
}

bool MayReadParty(const AccessRequest& request) {
    return IsValidLobbyCode(request.Id);
}

bool MayWriteParty(const AccessRequest& request) {
    if (!IsValidLobbyCode(request.Id)) return false;
    const Dict before = AsDict(request.Before);
    const Dict after = AsDict(request.After);
    if (!request.Before.HasValue()) return !request.After.HasValue() || IsCreation(request, after);
    const bool isLeader = before.GetString("leaderUid") == request.Uid;
    if (!request.After.HasValue()) return isLeader;
    return IsMembersOwnChange(request, before, after, isLeader);
}

/// The lobby under `root` that a note {instance, code} names, while the leader still leads it; else empty.
Dict StillLed(Store& db, const Dict& note, const std::string& root, const std::string& leader) {
    const std::string code = note.GetString("code");
    if (code.empty()) return {};
    const Dict lobby = AsDict(db.ReadNode(note.GetString("instance"), root + "/" + code));
    return lobby.GetString("leaderUid") == leader ? lobby : Dict();
}

template <class Kind>
bool MayReadInviteSlot(const AccessRequest& request) {
    const std::string inviter = AsDict(request.Before).GetString(Kind::kInviter);
    return IsOwn(request) || inviter.empty() || inviter == request.Uid;
}

template <class Kind>
bool MayWriteInviteSlot(const AccessRequest& request) {
    if (!request.Before.HasValue() || !request.After.HasValue()) return false;
    const Dict before = AsDict(request.Before);
    const Dict after = AsDict(request.After);
    const std::set<std::string> keys{Kind::kInviter, Kind::kName, Kind::kLobby, Kind::kTime};
    const std::vector<std::string> written = after.Keys();
    if (!std::ranges::all_of(written, [&](const std::string& key) { return keys.contains(key); }))
        return false;
    const std::string inviter = after.GetString(Kind::kInviter);
    if (IsOwn(request)) {
        return inviter.empty() && after.GetString(Kind::kLobby).empty() &&
               before[Kind::kTime] == after[Kind::kTime];
    }
    return before.GetString(Kind::kInviter).empty() && inviter == request.Uid &&
           IsValidLobbyCode(after.GetString(Kind::kLobby)) && after[Kind::kTime] == request.Db.Now;
}

template <class Kind>
void EnsureInviteSlot(Store& db, const std::string& uid) {
    if (!db.Find(Kind::kCollection, uid)) {
        db.Put(Kind::kCollection, uid, {{Kind::kInviter, ""}, {Kind::kName, ""}, {Kind::kLobby, ""}});
    }
}

void EndEarlierParty(const AccessRequest& request) {
    Parties::EndEarlierLobby(request, kParties);
}

const TreeRule kPartyRule{kParties, MayReadParty, MayWriteParty, EndEarlierParty};
const DocumentRule kInviteSlots{PartyInvites::kCollection, MayReadInviteSlot<PartyInvites>,
                                MayWriteInviteSlot<PartyInvites>};
const DocumentRule kCustomMatchInviteSlots{CustomMatchInvites::kCollection,
                                           MayReadInviteSlot<CustomMatchInvites>,
                                           MayWriteInviteSlot<CustomMatchInvites>};
// The client watches the slots that its player has filled.
const DocumentIndex kInviteSlotsByInviter{PartyInvites::kCollection, PartyInvites::kInviter};
const DocumentIndex kCustomMatchInviteSlotsByInviter{CustomMatchInvites::kCollection,
                                                     CustomMatchInvites::kInviter};

}  // namespace

void Parties::EnsureInviteSlots(Store& db, const std::string& uid) {
    EnsureInviteSlot<PartyInvites>(db, uid);
    EnsureInviteSlot<CustomMatchInvites>(db, uid);
}

bool Parties::IsLedBy(Store& db, const std::string& leader, const std::vector<std::string>& members) {
    if (members.empty()) return true;
    const Dict players = LedLobby(db, leader, kParties).GetDict(kPlayers);
    return std::ranges::all_of(members, [&](const std::string& uid) { return players.Contains(uid); });
}

// A leader leads at most one lobby under each root, the one that its note names.
Dict Parties::LedLobby(Store& db, const std::string& leader, const std::string& root) {
    const std::optional<Dict> bookkeeping = db.Find("bookkeeping", leader);
    if (!bookkeeping) return {};
    return StillLed(db, bookkeeping->GetDict(kLedLobbies).GetDict(root), root, leader);
}

// The game makes a new lobby only once it has left the last, so the earlier one is what a client that was
// cut off left behind, or what a stranger piles up. Its members hear it go as when its leader leaves. The
// note makes this cost the same however many lobbies there are.
void Parties::EndEarlierLobby(const AccessRequest& request, const std::string& root) {
    if (AsDict(request.After).GetString("leaderUid") != request.Uid) return;
    const Dict led = request.Db.Ensure("bookkeeping", request.Uid).EnsureDict(kLedLobbies);
    const Dict earlier = led.GetDict(root);
    const std::string instance = earlier.GetString("instance");
    const std::string code = earlier.GetString("code");
    if (instance == request.Instance && code == request.Id) return;
    if (!StillLed(request.Db, earlier, root, request.Uid).IsEmpty())
        request.Db.WriteNode(instance, root + "/" + code, nullptr);
    led.Set(root, Dict{{"instance", request.Instance}, {"code", request.Id}});
}

}  // namespace vm
