// The rules of a custom-match lobby that the client and the backend share: which codes are lobby codes, the
// join and removal transactions on the stored node, whether a setup may start, what the leader's match asks
// of the match server, and who may write what.
#pragma once

#include "game/social/custom/CustomMatchState.h"

namespace vm {

enum class SetupValidation { Valid = 0, NotEnoughPlayersOnTeam = 1, TooManyPlayersOnTeam = 2 };

namespace CustomMatchRules {

constexpr int kMaxPlayers = 6;
constexpr int kMaxPlayersPerTeam = 3;
constexpr int kNumTeams = 2;

/// Eight ASCII letters or digits: a code becomes a path in the database and travels in invites.
bool IsLobbyCode(std::string_view code);

SetupValidation IsSetupValid(const CustomMatchState& state);
/// No team has more than three, people and bots together: a change that would break that is refused, so that
/// the lobby can always start.
bool KeepsTeamLimit(const CustomMatchState& state);
/// The setup is valid, the lobby is waiting, and every person is ready and connected.
bool CanMatchStart(const CustomMatchState& state);
/// A seat's tap cycles it: empty, a blue bot, a red bot, empty again.
CustomMatchPlayerState NextSeat(const CustomMatchPlayerState& seat);
/// The lobby with the seat of that position in its place; unchanged for a position that is no seat.
CustomMatchState WithSeat(CustomMatchState state, const CustomMatchPlayerState& seat);
/// The seat's next state that keeps the team limit: the cycle passes over a bot of a team that is full.
CustomMatchPlayerState NextSeatWithinLimit(const CustomMatchState& state, const CustomMatchPlayerState& seat);
/// The "customMatch" options of the leader's ticket: the teams with their people and bots, the caps, the
/// leader and the modifiers.
Dict MatchOptions(const CustomMatchState& state);

/// How a join transaction went.
enum class JoinResult { Joined, NotFound, OtherVersion, Full };
/// Takes the first seat, with its team, and adds the record under uid. A player who is listed already keeps
/// their seat, team and place. Changes the node only for `Joined`.
JoinResult Join(Value& node, const std::string& uid, const Dict& record, const std::string& version);
/// Takes a person out and gives their seat back as a bot of their team at the front. False, with nothing
/// changed, when the node does not list them.
bool RemoveMember(Value& node, const std::string& uid);

/// Whether uid may turn the stored node `before` into `after` (either absent when there is none). The leader
/// may delete it or write anything but another person's arrival, another leader or a team of more than three;
/// anyone may create a lobby that they lead. Another person may change only their own record, but not its
/// team, and may join or leave by the transactions above.
bool MayWrite(const std::string& uid, const Value& before, const Value& after);

}  // namespace CustomMatchRules
}  // namespace vm
