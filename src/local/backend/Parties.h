// The backend's side of parties and lobby invites: the rules that guard the party nodes and the invite slots,
// and the slots themselves, which every account has. A player leads at most one party and one custom match.
#pragma once

#include "local/backend/Store.h"

namespace vm {
struct AccessRequest;
}

namespace vm::Parties {

/// Creates the player's free invite slots that are missing.
void EnsureInviteSlots(Store& db, const std::string& uid);
/// Whether the leader leads a party that lists each of the members; true for none.
bool IsLedBy(Store& db, const std::string& leader, const std::vector<std::string>& members);
/// The party or custom match ("parties" or "matches") that the player leads, in whichever instance; empty
/// when there is none. One lookup, however many lobbies there are.
Dict LedLobby(Store& db, const std::string& leader, const std::string& root);
/// Once a write has left its writer leading the node under `root`, ends the one that the writer led there
/// before, in any instance.
void EndEarlierLobby(const AccessRequest& request, const std::string& root);

}  // namespace vm::Parties
