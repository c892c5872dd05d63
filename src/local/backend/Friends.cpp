/*
 * Keeps friendships and online state on the presence cards, and picks the players to suggest.
 * Cards and player documents are changed in place as the store hands them out, with no Put
 * afterwards. Cards are created elsewhere, by Guilds::WritePresence for players, and a player
 * without one is passed over here.
 */
#include "local/backend/Friends.h"

#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/player/PlayerConfigSO.h"
#include "local/backend/Guilds.h"
#include "local/backend/Rewards.h"
#include "local/backend/Store.h"

namespace vm::Friends {
namespace {

using Guilds::kPresence;

/// Suggestions are players who were here this recently.
constexpr double kSuggestionDays = 7;
/// Suggestions are the nearest in trophies among so many of the players seen latest, so that drawing them
/// costs the same however many players there are.
constexpr int kSuggestionPool = 100;

void Link(Store& db, const std::string& uid, const std::string& other, bool isLinked) {
    const std::optional<Dict> card = db.Find(kPresence, uid);
    if (!card) return;
    const List friends = card->EnsureList("f");
    // Removing first keeps the entry single when two friends are linked again.
    friends.Remove(other);
    if (isLinked) friends.Add(other);
}

// Either player may have asked, or both, so each direction is searched: the query narrows by "rp"
// and the loop compares "tp".
void DropRequestsBetween(Store& db, const std::string& uid, const std::string& other) {
    for (const DocumentSnapshot& request : db.Query(DocumentQuery::WhereEqual(kRequests, "rp", uid))) {
        if (request.Data.GetString("tp") == other) db.Delete(kRequests, request.Id);
    }
    for (const DocumentSnapshot& request : db.Query(DocumentQuery::WhereEqual(kRequests, "rp", other))) {
        if (request.Data.GetString("tp") == uid) db.Delete(kRequests, request.Id);
    }
}

}  // namespace

// Reads the friendship from the far side: it collects the cards that name this player, not the
// list on the player's own card. AreFriends looks at the other's card too.
std::vector<std::string> FriendsOf(Store& db, const std::string& uid) {
    std::vector<std::string> friends;
    for (const DocumentSnapshot& card : db.Query(DocumentQuery::WhereContains(kPresence, "f", uid)))
        friends.push_back(card.Id);
    return friends;
}

bool AreFriends(Store& db, const std::string& uid, const std::string& other) {
    const std::optional<Dict> card = db.Find(kPresence, other);
    return card && card->GetList("f").Contains(uid);
}

int MaxFriends(const Store& db) {
    return static_cast<int>(db.Settings.Switches.GetLong("maxFriends", ContentRoot().player->maxFriends));
}

// The cap is not looked at here, so a caller that enforces MaxFriends has to do so beforehand.
void Befriend(Store& db, const std::string& uid, const std::string& other) {
    Link(db, uid, other, true);
    Link(db, other, uid, true);
    DropRequestsBetween(db, uid, other);
}

void Unfriend(Store& db, const std::string& uid, const std::string& other) {
    Link(db, uid, other, false);
    Link(db, other, uid, false);
}

void SetOnline(Store& db, const std::string& uid, bool isOnline) {
    const std::optional<Dict> card = db.Find(kPresence, uid);
    if (!card) return;
    card->Set("s", isOnline);
    // Stamped on going offline as well, so the card of an absent player tells when they left.
    // RefreshSuggestions picks its pool by this time.
    card->Set("lc", db.Now);
}

void RefreshSuggestions(Store& db, const std::string& uid) {
    const Dict player = db.Player(uid);
    const List recent = player.GetList("recentUids");
    const std::vector<std::string> friends = FriendsOf(db, uid);
    const int trophies = player.GetInt("trophies");
    const DateTime since = db.Now.AddSeconds(-kSuggestionDays * 86400);
    std::vector<std::pair<int, std::string>> byDistance;
    // The pool is drawn before the filters, and a rejected card is not replaced, so fewer than
    // kMostSuggestions may remain.
    for (const std::string& id : db.LatestBy(kPresence, "lc", kSuggestionPool)) {
        const std::optional<Dict> card = db.Find(kPresence, id);
        // A card alone is not enough: Guilds::AddBot writes cards for bots without making a player
        // for them.
        const bool isCandidate = card && id != uid && db.HasPlayer(id) && !recent.Contains(id) &&
                                 std::ranges::find(friends, id) == friends.end() &&
                                 card->GetDateTime("lc") >= since;
        if (isCandidate) byDistance.emplace_back(std::abs(card->GetInt("t") - trophies), id);
    }
    // Pairs sort by distance, then by id. For a player with 500 trophies, cards with 480, 560 and
    // 500 lie 20, 60 and 0 away and come out as 500, 480, 560.
    std::ranges::sort(byDistance);
    // The minimum keeps a short list short: growing four candidates to ten would add empty ids.
    byDistance.resize(std::min<std::size_t>(byDistance.size(), kMostSuggestions));
    List suggested;
    for (const auto& [distance, id] : byDistance) suggested.Add(id);
    player.Set("suggestUids", suggested);
}

}  // namespace vm::Friends
