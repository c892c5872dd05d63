// Friends, friend requests and invite links. The caps answer as {"listFull": true} or {"incomingMax": true},
// an invitation that leads nowhere as {"invalidCode": true}, and one between friends as
// {"alreadyFriends": true}; these change nothing, and the client shows
// its own message for each.
#include "local/backend/AccessRules.h"
#include "local/backend/Commands.h"
#include "local/backend/Friends.h"
#include "local/backend/Guilds.h"
#include "local/backend/ShortLinks.h"

namespace vm {
namespace {

using namespace Friends;

constexpr const char* kInvites = "friend_invites";
constexpr int kInviteCodeLength = 8;
/// An answered request keeps its sender from asking again for this long.
constexpr double kRejectionHours = 168;

const Dict kListFull{{"listFull", true}};

bool IsFull(Store& db, const std::string& uid) {
    return static_cast<int>(FriendsOf(db, uid).size()) >= MaxFriends(db);
}

/// Befriends the two, unless either list is full.
Dict Befriended(Store& db, const std::string& uid, const std::string& other) {
    if (AreFriends(db, uid, other)) return {};
    if (IsFull(db, uid) || IsFull(db, other)) return kListFull;
    Befriend(db, uid, other);
    return {};
}

Dict GetFriendInvite(CommandCall& call) {
    const Dict bookkeeping = call.Db.Ensure("bookkeeping", call.Uid);
    if (bookkeeping.GetString("inviteCode").empty()) {
        const std::string code = call.Db.NewId(kInviteCodeLength);
        call.Db.Put(kInvites, code, {{"uid", call.Uid}});
        bookkeeping.Set("inviteCode", code);
    }
    return {{"code", bookkeeping.GetString("inviteCode")}};
}

Dict AcceptFriendInvite(CommandCall& call) {
    const std::string code = call.Request.GetString("code");
    const std::optional<Dict> invite = code.empty() ? std::nullopt : call.Db.Find(kInvites, code);
    // A link that was mistyped, or the player's own, is no reason to stop the game.
    if (!invite || invite->GetString("uid") == call.Uid) return {{"invalidCode", true}};
    if (AreFriends(call.Db, call.Uid, invite->GetString("uid"))) return {{"alreadyFriends", true}};
    return Befriended(call.Db, call.Uid, invite->GetString("uid"));
}

Dict RemoveFriend(CommandCall& call) {
    Unfriend(call.Db, call.Uid, call.Request.GetString("friend"));
    return {};
}

/// The open or lately answered request from one player to another.
std::optional<DocumentSnapshot> RequestBetween(Store& db, const std::string& from, const std::string& to) {
    for (const DocumentSnapshot& request : db.Query(DocumentQuery::WhereEqual(kRequests, "rp", from))) {
        if (request.Data.GetString("tp") == to) return request;
    }
    return std::nullopt;
}

bool StillBlocks(const Store& db, const Dict& request) {
    return !request.Contains("ut") || db.Now < request.GetDateTime("ut").AddSeconds(kRejectionHours * 3600);
}

int OpenRequestsTo(Store& db, const std::string& uid) {
    return static_cast<int>(
        std::ranges::count_if(db.Query(DocumentQuery::WhereEqual(kRequests, "tp", uid)),
                              [](const DocumentSnapshot& request) { return !request.Data.Contains("ut"); }));
}

Dict FriendRequestGenerate(CommandCall& call) {
    const std::string target = call.Request.GetString("targetId");
    Require(target != call.Uid, "Nobody befriends themselves");
    // The bots that fill guilds and groups are asked in vain, as a player who never answers would be.
    if (!call.Db.HasPlayer(target) || AreFriends(call.Db, call.Uid, target)) return {};
    if (IsFull(call.Db, call.Uid)) return kListFull;
    const std::optional<DocumentSnapshot> earlier = RequestBetween(call.Db, call.Uid, target);
    if (earlier && StillBlocks(call.Db, earlier->Data)) return {};
    const auto incomingMax =
        call.Db.Settings.Switches.GetLong("friendRequestsIncomingMax", kDefaultIncomingMax);
    if (OpenRequestsTo(call.Db, target) >= incomingMax) return {{"incomingMax", true}};
    if (earlier) call.Db.Delete(kRequests, earlier->Id);

    const Dict player = call.Player();
    const std::string guildId = Guilds::GuildIdOf(player);
    const std::optional<Dict> guild = guildId.empty() ? std::nullopt : call.Db.Find(Guilds::kGuilds, guildId);
    call.Db.Put(kRequests, call.Db.NewId(),
                {{"tp", target},
                 {"rp", call.Uid},
                 {"rn", player["nickname"]},
                 {"rg", guild ? guildId : ""},
                 {"rgn", guild ? guild->GetString("name") : ""},
                 {"rl", player.GetInt("level", 1)},
                 {"rt", player.GetInt("trophies")},
                 {"ct", call.Db.Now}});
    return {};
}

/// A request to the caller that is not answered yet. None when it has gone while the caller's screen still
/// showed it: the two became friends, which drops the requests between them, or the caller answered it
/// already, as a second tap does before the list is drawn again.
std::optional<Dict> OpenRequestToCaller(CommandCall& call) {
    const std::optional<Dict> request = call.Db.Find(kRequests, call.Request.GetString("requestId"));
    if (!request) return std::nullopt;
    Require(request->GetString("tp") == call.Uid, "There is no such request");
    if (request->Contains("ut")) return std::nullopt;
    return request;
}

const Dict kGone{{"gone", true}};

Dict FriendRequestAccept(CommandCall& call) {
    const std::optional<Dict> request = OpenRequestToCaller(call);
    return request ? Befriended(call.Db, call.Uid, request->GetString("rp")) : kGone;
}

Dict FriendRequestReject(CommandCall& call) {
    const std::optional<Dict> request = OpenRequestToCaller(call);
    if (!request) return kGone;
    request->Set("ut", call.Db.Now);
    return {};
}

Dict ShortenLink(CommandCall& call) {
    return {{"code", ShortLinks::Shorten(call.Db, call.Uid, call.Request.GetString("link"),
                                         call.Request.GetDict("parameters"))}};
}

Dict ResolveShortLink(CommandCall& call) {
    return {{"link", ShortLinks::Resolve(call.Db, call.Request.GetString("code"))}};
}

bool IsOwnRequest(const AccessRequest& request) {
    const Value& data = request.Before;
    return data.IsDict() &&
           (data.AsDict().GetString("tp") == request.Uid || data.AsDict().GetString("rp") == request.Uid);
}

const CommandSet kCommands{{"getFriendInvite", GetFriendInvite},
                           {"acceptFriendInvite", AcceptFriendInvite},
                           {"removeFriend", RemoveFriend},
                           {"friendRequestGenerate", FriendRequestGenerate},
                           {"friendRequestAccept", FriendRequestAccept},
                           {"friendRequestReject", FriendRequestReject},
                           {"shortenLink", ShortenLink},
                           {"resolveShortLink", ResolveShortLink, CommandAccess::Anyone}};

/// Every player's card is public; only the backend writes it.
const DocumentRule kPresenceRule{Guilds::kPresence, AnyPlayer};
const DocumentRule kRequestRule{kRequests, IsOwnRequest};

// A player's friends, and the players seen latest, whom suggestions are drawn from; the guild's members
// whom its roster watches; a player's requests either way.
const DocumentIndex kCardsByFriend{Guilds::kPresence, "f"};
const DocumentIndex kCardsBySeen{Guilds::kPresence, "lc"};
const DocumentIndex kCardsByGuild{Guilds::kPresence, "g"};
const DocumentIndex kRequestsByReceiver{kRequests, "tp"};
const DocumentIndex kRequestsBySender{kRequests, "rp"};

}  // namespace
}  // namespace vm
