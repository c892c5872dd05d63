// Matchmaking tickets. Those for one map are seated together in the order they came. A match starts when it
// is full or its oldest ticket has waited long enough; the seats that are left go to bots.
#include "game/match/TierMapSO.h"
#include "game/progression/Ladder.h"
#include "game/progression/TierSO.h"
#include "local/backend/AccessRules.h"
#include "local/backend/Backend.h"
#include "local/backend/LiveEvents.h"
#include "local/backend/Parties.h"
#include "local/backend/Rewards.h"
#include "local/match/CustomMatch.h"
#include "local/match/Matchmaking.h"
#include "local/match/TournamentMatch.h"

namespace vm {
namespace {

constexpr const char* kTickets = "tickets";
constexpr double kMatchingSeconds = 0.25;
/// A ticket of this age was left behind by a client that is gone.
constexpr double kStaleTicketSeconds = 60;

bool IsSolo(const TierMapSO& map) {
    return map.matchmakeType == "solo";
}

Asset<TierMapSO> MapOf(const Dict& ticket) {
    return FindByName(ContentRoot().maps, ticket.GetString("map"));
}

/// Its owner, and those who come along.
std::vector<std::string> PlayersOf(const std::string& uid, const Dict& ticket) {
    std::vector<std::string> players = ticket.GetList("uids").ToStrings();
    players.insert(players.begin(), uid);
    return players;
}

bool IsWaiting(const Dict& ticket) {
    return ticket.GetString("matchId").empty();
}

double WaitSeconds(Store& db, const std::string& uid, const TierMapSO& map) {
    return IsSolo(map) ? 0 : db.Player(uid).GetDouble("mmt");
}

/// The maps of lower tiers stay open, but not the fixed order that led out of them.
bool HasUnlocked(const Dict& player, const Asset<TierMapSO>& map) {
    const GlobalConfigSO& ladder = *ContentRoot().global;
    const int current = player.GetInt("tier", 1);
    for (int tier = 1; tier <= current; ++tier) {
        if (Ladder::TierAt(ladder, tier)->tierMapSO == map) return true;
    }
    return std::ranges::count(Ladder::TierAt(ladder, current)->fixedMapOrder, map) > 0;
}

/// Its owner and those who come along are players, each once, who fit in one team: the owner's party.
bool IsParty(Store& db, const std::vector<std::string>& players, const TierMapSO& map) {
    const auto isOnePlayer = [&](const std::string& player) {
        return db.HasPlayer(player) && std::ranges::count(players, player) == 1;
    };
    return std::ssize(players) <= map.teamSize && std::ranges::all_of(players, isOnePlayer) &&
           Parties::IsLedBy(db, players.front(), {players.begin() + 1, players.end()});
}

bool IsPlayable(Store& db, const std::string& uid, const Dict& ticket) {
    const Asset<TierMapSO> map = MapOf(ticket);
    const Dict options = ticket.GetDict("options");
    if (!map || ticket.GetString("type") != map->matchmakeType) return false;
    const std::vector<std::string> players = PlayersOf(uid, ticket);
    if (!IsParty(db, players, *map)) return false;
    // A timed event's maps are played only as its stages, by the owner's reach, and alone on a map for one.
    if (options.Contains("event") || map->isEventMap) {
        return options.Contains("event") && (players.size() == 1 || !map->singlePlayer) &&
               LiveEvents::MayPlay(db.Player(uid), db.NowOf(db.Player(uid)), options.GetDict("event"), map);
    }
    if (!options.IsEmpty()) return false;
    const auto hasUnlocked = [&](const std::string& player) { return HasUnlocked(db.Player(player), map); };
    return db.Settings.AllowsDevelopmentCommands || std::ranges::any_of(players, hasUnlocked);
}

/// A match that is being put together.
class Lobby {
public:
    Lobby(const Asset<TierMapSO>& map, const Dict& options)
        : match{.Map = map, .Type = map->matchmakeType, .Options = options} {}

    /// Those of one ticket stay together, in the team that has fewer players.
    bool TrySeat(const DocumentSnapshot& ticket) {
        if (MapOf(ticket.Data) != match.Map || (IsSolo(*match.Map) && !tickets.empty())) return false;
        if (ticket.Data.GetDict("options") != match.Options) return false;
        const std::vector<std::string> players = PlayersOf(ticket.Id, ticket.Data);
        std::vector<std::string>& team = SmallerTeam();
        const auto isSeated = [this](const std::string& uid) { return match.TeamOf(uid).has_value(); };
        if (std::ssize(team) + std::ssize(players) > match.Map->teamSize) return false;
        if (std::ranges::any_of(players, isSeated)) return false;

        team.insert(team.end(), players.begin(), players.end());
        tickets.push_back(ticket);
        return true;
    }

    void StartIfDue(Store& db) {
        const auto isDue = [&](const DocumentSnapshot& ticket) {
            const double waited = db.Now.SecondsSince(ticket.Data.GetDateTime("ct"));
            return ticket.Data.GetBool("force") || waited >= WaitSeconds(db, ticket.Id, *match.Map);
        };
        const bool isFull = std::ssize(SmallerTeam()) == match.Map->teamSize;
        if (!isFull && std::ranges::none_of(tickets, isDue)) return;

        const std::string matchId = Matchmaking::Record(db, match);
        for (const DocumentSnapshot& ticket : tickets) {
            db.Ensure(kTickets, ticket.Id).SetAll({{"matchId", matchId}, {"host", Backend::kMatchHost}});
        }
    }

private:
    std::vector<std::string>& SmallerTeam() {
        const bool hasOpponents = !match.Map->singlePlayer && !match.Map->otherTeamBots;
        return match.Teams[hasOpponents && match.Teams[1].size() < match.Teams[0].size() ? 1 : 0];
    }

    MatchRecord match;
    std::vector<DocumentSnapshot> tickets;
};

void MatchWaitingTickets(Store& db) {
    std::vector<DocumentSnapshot> tickets = db.All(kTickets);
    const auto createdAt = [](const DocumentSnapshot& ticket) { return ticket.Data.GetDateTime("ct"); };
    std::ranges::stable_sort(tickets, {}, createdAt);

    std::vector<Lobby> lobbies;
    for (const DocumentSnapshot& ticket : tickets) {
        const Asset<TierMapSO> map = MapOf(ticket.Data);
        const auto trySeat = [&](Lobby& lobby) { return lobby.TrySeat(ticket); };
        if (!map || db.Now.SecondsSince(createdAt(ticket)) > kStaleTicketSeconds) {
            db.Delete(kTickets, ticket.Id);
        } else if (IsWaiting(ticket.Data) && std::ranges::none_of(lobbies, trySeat)) {
            trySeat(lobbies.emplace_back(map, ticket.Data.GetDict("options")));
        }
    }
    for (Lobby& lobby : lobbies) lobby.StartIfDue(db);
}

/// A tournament match is played alone, and the leader of a custom match brings the lobby's players, so their
/// tickets name their match at once.
Dict CreateTicketFor(CommandCall& call, const MatchRecord& match) {
    call.Db.Put(kTickets, call.Uid,
                {{"uids", call.Request.GetList("uids")},
                 {"map", match.Map->Name()},
                 {"type", match.Type},
                 {"region", call.Request.GetString("region")},
                 {"options", call.Request.GetDict("options")},
                 {"ct", call.Db.Now},
                 {"force", false},
                 {"waitTime", 0},
                 {"matchId", match.Id},
                 {"host", Backend::kMatchHost}});
    return {{"success", true}};
}

Dict CreateMatchTicket(CommandCall& call) {
    const std::string type = call.Request.GetString("type");
    if (type == TournamentMatch::kType) return CreateTicketFor(call, TournamentMatch::Enter(call));
    if (type == CustomMatch::kType) return CreateTicketFor(call, CustomMatch::Enter(call));
    const Dict ticket{{"uids", call.Request.GetList("uids")},
                      {"map", call.Request.GetString("map")},
                      {"type", call.Request.GetString("type")},
                      {"region", call.Request.GetString("region")},
                      {"options", call.Request.GetDict("options")}};
    if (!IsPlayable(call.Db, call.Uid, ticket)) throw Refusal::With({{"success", false}});
    ticket.SetAll({{"ct", call.Db.Now},
                   {"force", false},
                   {"waitTime", WaitSeconds(call.Db, call.Uid, *MapOf(ticket))}});
    call.Db.Put(kTickets, call.Uid, ticket);
    MatchWaitingTickets(call.Db);
    return {{"success", true}};
}

Dict ForceMatchTicket(CommandCall& call) {
    const std::optional<Dict> ticket = call.Db.Find(kTickets, call.Uid);
    if (!ticket) throw Refusal::With({{"success", false}});
    ticket->Set("force", true);
    MatchWaitingTickets(call.Db);
    return {{"success", true}};
}

/// A player may withdraw their ticket, or write one that the command would have made.
bool MayWriteTicket(const AccessRequest& request) {
    if (!IsOwn(request)) return false;
    if (!request.After.HasValue()) return true;
    const Dict ticket = request.After.AsDict();
    return IsWaiting(ticket) && ticket["ct"] == request.Db.Now && ticket["force"].IsBool() &&
           IsPlayable(request.Db, request.Uid, ticket);
}

const CommandSet kCommands{{"createMatchTicket", CreateMatchTicket}, {"forceMatchTicket", ForceMatchTicket}};
const DocumentRule kTicketRule{kTickets, IsOwn, MayWriteTicket};
const BackendJob kMatching{kMatchingSeconds, [](Backend& backend) { backend.Transact(MatchWaitingTickets); }};

}  // namespace
}  // namespace vm
