/*
 * Seats people and bots in a custom lobby, judges whether its match can start and decides which
 * writes to its stored node are allowed. Join and RemoveMember edit a node in place, while
 * MayWrite compares a node before and after a write. For an existing lobby, a person who is not
 * its leader may only join or leave with the seating those two produce, or edit their own record.
 * Both sides share JoiningTeam and OrderWithout, so a change to seating has to be made on both.
 * The setup checks, seat cycling and MatchOptions read a parsed CustomMatchState and leave the
 * caller's copy unchanged.
 */
#include "game/social/custom/CustomMatchRules.h"

#include "game/social/LobbyCode.h"

namespace vm::CustomMatchRules {
namespace {

/// The keys that the join and leave transactions change.
constexpr std::array<std::string_view, 4> kSeatingKeys{"players", "playerOrder", "slots", "size"};

/// Numbers the seats from 0, as the transactions store them.
void NumberSeats(const List& seats) {
    for (int position = 0; position < seats.Count(); ++position) {
        // The list is a handle, so this edits the caller's seats even through a const reference.
        // An entry that is not a dictionary gets no number but still uses up its position.
        if (seats[position].IsDict()) seats[position].AsDict().Set("uid", std::to_string(position));
    }
}

/// People and bots by team.
std::array<int, kNumTeams> TeamSizes(const CustomMatchState& state) {
    std::array<int, kNumTeams> sizes{};
    const auto count = [&](int team) {
        // A team outside the range is counted nowhere, which keeps the index within the array.
        if (team >= 0 && team < kNumTeams) ++sizes[team];
    };
    for (const auto& [uid, person] : state.players) count(person.team);
    for (const CustomMatchPlayerState& seat : state.slots) {
        if (seat.isBot) count(seat.team);
    }
    return sizes;
}

/// A person who joins takes the first seat and its team, in place of its bot; an empty seat's team may be
/// full, and then they go to the other.
int JoiningTeam(const Dict& lobby) {
    const CustomMatchState state = CustomMatchState::FromDictionary(lobby);
    if (state.slots.empty()) return 0;
    const CustomMatchPlayerState& seat = state.slots.front();
    const int team = std::clamp(seat.team, 0, kNumTeams - 1);
    // Taking over a bot leaves the team's total as it was, so only an empty seat needs the size
    // check. With two teams of three, an empty seat on team 0 when that team has three sends the
    // joiner to 1 - 0 = team 1.
    if (seat.isBot || TeamSizes(state)[team] < kMaxPlayersPerTeam) return seat.team;
    return kNumTeams - 1 - team;
}

/// The seats without the numbers that the transactions write into them.
List SeatsOf(const Dict& node) {
    List seats;
    for (const Value& seat : node.GetList("slots")) {
        // Cloned because the number is removed next, and the node being compared must keep its
        // own. A malformed seat becomes an empty dictionary, so later seats keep their positions.
        const Dict copy = seat.IsDict() ? seat.AsDict().Clone() : Dict();
        copy.Remove("uid");
        seats.Add(copy);
    }
    return seats;
}

List Without(const List& list, int index) {
    const List rest = list.Clone();
    rest.RemoveAt(index);
    return rest;
}

bool SameExceptSeating(const Dict& before, const Dict& after) {
    std::set<std::string> keys;
    // Keys of both sides are gathered, so a setting that was added or dropped counts as a change
    // just as an edited one does.
    for (const Dict& node : {before, after}) {
        for (const std::string& key : node.Keys()) keys.insert(key);
    }
    return std::ranges::all_of(keys, [&](const std::string& key) {
        return std::ranges::count(kSeatingKeys, key) > 0 || before[key] == after[key];
    });
}

bool OthersUnchanged(const Dict& before, const Dict& after, const std::string& uid) {
    std::set<std::string> keys;
    for (const Dict& people : {before, after}) {
        for (const std::string& key : people.Keys()) keys.insert(key);
    }
    return std::ranges::all_of(
        keys, [&](const std::string& key) { return key == uid || before[key] == after[key]; });
}

// Drops at most one entry, the last match, and works on a copy. A uid that is not listed leaves
// the order as it was.
List OrderWithout(const List& order, const std::string& uid) {
    const List rest = order.Clone();
    for (int index = rest.Count() - 1; index >= 0; --index) {
        if (rest[index] == Value(uid)) {
            rest.RemoveAt(index);
            break;
        }
    }
    return rest;
}

/// A person other than the leader joins, leaves or edits their own record.
bool IsOwnSeating(const std::string& uid, const Dict& before, const Dict& after) {
    const Dict peopleBefore = before.GetDict("players");
    const Dict peopleAfter = after.GetDict("players");
    if (!SameExceptSeating(before, after) || !OthersUnchanged(peopleBefore, peopleAfter, uid)) return false;
    // The comparison above skips the size, so it is tied to the number of records here.
    if (after.GetInt("size") != peopleAfter.Count()) return false;
    const bool wasIn = peopleBefore.Contains(uid);
    const bool isIn = peopleAfter.Contains(uid);
    const List order = before.GetList("playerOrder");
    const List seats = SeatsOf(before);
    const int team = (isIn ? peopleAfter : peopleBefore).GetDict(uid).GetInt("team");

    // Nobody came or went, so this is an edit of the person's own record. Other fields may change,
    // but a new team, order or seat is refused.
    if (wasIn == isIn) {
        const bool keepsTeam = !isIn || peopleBefore.GetDict(uid).GetInt("team") == team;
        return keepsTeam && after.GetList("playerOrder") == order && SeatsOf(after) == seats;
    }
    if (isIn) {
        List expectedOrder = order.Clone();
        expectedOrder.Add(uid);
        // The test for seats must come before Without, which removes index 0. The team is worked
        // out from the lobby before the join, as Join does it.
        return peopleBefore.Count() < kMaxPlayers && !seats.IsEmpty() && JoiningTeam(before) == team &&
               SeatsOf(after) == Without(seats, 0) && after.GetList("playerOrder") == expectedOrder;
    }
    // Leaving has to match RemoveMember: someone on team 1 who leaves seats A, B must produce a
    // bot on team 1, then A, B.
    const List seatsAfter = SeatsOf(after);
    if (seatsAfter.IsEmpty() || !seatsAfter[0].IsDict()) return false;
    const Dict given = seatsAfter[0].AsDict();
    return given.GetBool("isBot") && !given.GetBool("isEmpty") && given.GetInt("team") == team &&
           Without(seatsAfter, 0) == seats && after.GetList("playerOrder") == OrderWithout(order, uid);
}

/// Only a person's own join seats them, so that a leader cannot bring anyone into a match.
bool SeatsNobodyNew(const std::string& leader, const Dict& before, const Dict& after) {
    const Dict people = before.GetDict("players");
    return std::ranges::all_of(after.GetDict("players").Keys(),
                               [&](const std::string& uid) { return uid == leader || people.Contains(uid); });
}

}  // namespace

bool IsLobbyCode(std::string_view code) {
    return IsValidLobbyCode(code);
}

SetupValidation IsSetupValid(const CustomMatchState& state) {
    // The limit is tested first, so four against none is reported as too many players, not as too
    // few.
    if (!KeepsTeamLimit(state)) return SetupValidation::TooManyPlayersOnTeam;
    const std::array<int, kNumTeams> sizes = TeamSizes(state);
    // Bots count too, so one person against one bot is a valid setup.
    return sizes[0] == 0 || sizes[1] == 0 ? SetupValidation::NotEnoughPlayersOnTeam : SetupValidation::Valid;
}

bool KeepsTeamLimit(const CustomMatchState& state) {
    return std::ranges::all_of(TeamSizes(state), [](int size) { return size <= kMaxPlayersPerTeam; });
}

bool CanMatchStart(const CustomMatchState& state) {
    // Only people have to be ready and connected; bots are not asked.
    const auto isSet = [](const auto& entry) { return entry.second.isReady && entry.second.isConnected; };
    return IsSetupValid(state) == SetupValidation::Valid && state.state == CustomMatchSearchState::Lobby &&
           std::ranges::all_of(state.players, isSet);
}

// Steps a seat through a cycle: empty, bot on team 0, bot on team 1, then empty again. The seat
// keeps its uid throughout.
CustomMatchPlayerState NextSeat(const CustomMatchPlayerState& seat) {
    if (seat.isEmpty || !seat.isBot) return CustomMatchPlayerState::Seat(seat.Uid(), true, false, 0);
    if (seat.team != 0) return CustomMatchPlayerState::Seat(seat.Uid(), false, true, 0);
    return CustomMatchPlayerState::Seat(seat.Uid(), true, false, 1);
}

// Works on its own copy of the state, so a seat can be tried out before it is kept. A uid that
// matches no seat changes nothing.
CustomMatchState WithSeat(CustomMatchState state, const CustomMatchPlayerState& seat) {
    for (CustomMatchPlayerState& held : state.slots) {
        if (held.Uid() == seat.Uid()) held = seat;
    }
    return state;
}

CustomMatchPlayerState NextSeatWithinLimit(const CustomMatchState& state,
                                           const CustomMatchPlayerState& seat) {
    // Moves on at least one step. With three on team 0 and two on team 1, an empty seat skips the
    // bot on team 0, which would make four, and becomes a bot on team 1.
    CustomMatchPlayerState next = NextSeat(seat);
    // An empty seat always keeps the limit, and it is at most two steps away.
    while (!next.isEmpty && !KeepsTeamLimit(WithSeat(state, next))) next = NextSeat(next);
    return next;
}

Dict MatchOptions(const CustomMatchState& state) {
    const Dict teams;
    for (int team = 0; team < kNumTeams; ++team) {
        List uids;
        for (const auto& [uid, person] : state.players) {
            if (person.team == team) uids.Add(uid);
        }
        const auto isTeamBot = [team](const CustomMatchPlayerState& seat) {
            return seat.isBot && seat.team == team;
        };
        const int bots = static_cast<int>(std::ranges::count_if(state.slots, isTeamBot));
        // A team with neither people nor bots is left out. One person against two bots gives team
        // 0 one uid and 0 bots, and team 1 no uids and 2 bots.
        if (!uids.IsEmpty() || bots > 0)
            teams.Set(std::to_string(team), Dict{{"uids", uids}, {"bots", bots}});
    }
    const Dict customMatch{{"teams", teams},
                           {"playerLevelMax", state.playerLevelMax},
                           {"weaponLevelMax", state.weaponLevelMax},
                           {"talentLevelMax", state.talentLevelMax},
                           {"leaderUid", state.leaderUid}};
    if (!state.bonusModifier.empty()) customMatch.Set("bonusModifier", state.bonusModifier);
    if (!state.challengeModifier.empty()) customMatch.Set("challengeModifier", state.challengeModifier);
    return {{"customMatch", customMatch}};
}

JoinResult Join(Value& node, const std::string& uid, const Dict& record, const std::string& version) {
    if (!node.IsDict()) return JoinResult::NotFound;
    const Dict lobby = node.AsDict();
    if (lobby.GetString("version") != version) return JoinResult::OtherVersion;
    const Dict people = lobby.EnsureDict("players");
    // Joining again succeeds without touching the node, so a repeat takes no second seat. This
    // comes before the size check, so a member of a full lobby is not told that it is full.
    if (people.Contains(uid)) return JoinResult::Joined;
    if (people.Count() >= kMaxPlayers) return JoinResult::Full;

    // The team is set on a copy, so the caller's record stays as it was.
    const Dict joiner = record.Clone();
    const List seats = lobby.GetList("slots").Clone();
    if (!seats.IsEmpty()) {
        // Must run before the joiner is added to the people, or they would count towards the team
        // size that picks their team. Without seats, the record keeps the team it came with.
        joiner.Set("team", JoiningTeam(lobby));
        seats.RemoveAt(0);
        NumberSeats(seats);
    }
    people.Set(uid, joiner);
    const List order = lobby.GetList("playerOrder").Clone();
    order.Add(uid);
    lobby.SetAll({{"slots", seats}, {"playerOrder", order}, {"size", people.Count()}});
    return JoinResult::Joined;
}

// False means that the node was left untouched, because there is no lobby or the person is not in
// it.
bool RemoveMember(Value& node, const std::string& uid) {
    if (!node.IsDict() || !node.AsDict().GetDict("players").Contains(uid)) return false;
    const Dict lobby = node.AsDict();
    const Dict people = lobby.GetDict("players");
    const int team = people.GetDict(uid).GetInt("team");
    people.Remove(uid);
    const List seats = lobby.GetList("slots").Clone();
    // The bot takes the leaver's team, so team sizes stay the same. Being first, it is also the
    // seat that the next joiner takes.
    seats.Insert(0, CustomMatchPlayerState::Seat("", true, false, team).ToDictionary());
    NumberSeats(seats);
    lobby.SetAll({{"slots", seats},
                  {"playerOrder", OrderWithout(lobby.GetList("playerOrder"), uid)},
                  {"size", people.Count()}});
    return true;
}

bool MayWrite(const std::string& uid, const Value& before, const Value& after) {
    if (!before.IsDict()) {
        if (!after.HasValue()) return true;
        if (!after.IsDict()) return false;
        const Dict lobby = after.AsDict();
        // A new lobby must start with its creator as leader, sole member and sole entry in the
        // order.
        return lobby.GetString("leaderUid") == uid && lobby.GetDict("players").Keys() == std::vector{uid} &&
               lobby.GetList("playerOrder") == List{uid};
    }
    // The leader stays the leader: a lobby handed to nobody would be one that nobody ends.
    if (before.AsDict().GetString("leaderUid") == uid) {
        if (!after.HasValue()) return true;
        if (!after.IsDict() || after.AsDict().GetString("leaderUid") != uid) return false;
        // A lobby stored before the limit was kept can still be mended.
        const bool keepsLimit = !KeepsTeamLimit(CustomMatchState::FromDictionary(before.AsDict())) ||
                                KeepsTeamLimit(CustomMatchState::FromDictionary(after.AsDict()));
        return SeatsNobodyNew(uid, before.AsDict(), after.AsDict()) && keepsLimit;
    }
    // Nobody but the leader can delete an existing lobby, since a removed node is not a
    // dictionary.
    return after.IsDict() && IsOwnSeating(uid, before.AsDict(), after.AsDict());
}

}  // namespace vm::CustomMatchRules
