/*
 * Keeps live cards for a capped list of chosen players by supplying the query that the base class
 * listens with. An empty list yields no query, so clearing the players also keeps later enables
 * and resumes from listening.
 */
#include "game/social/PlayerPresenceProvider.h"

namespace vm {

VM_DESCRIBE(PlayerPresenceProvider, PresenceCardsProvider) {
    VM_ACTIONS(StopAndClearPlayers);
}

void PlayerPresenceProvider::StartListeningToPlayerLists(const std::vector<std::string>& playerIds) {
    playedUids.assign(playerIds.begin(), playerIds.begin() + static_cast<std::ptrdiff_t>(
                                                                 std::min(playerIds.size(), kMostPlayers)));
    Restart();
}

void PlayerPresenceProvider::StopAndClearPlayers() {
    StopListener();
    playedUids.clear();
}

std::optional<DocumentQuery> PlayerPresenceProvider::Query() const {
    if (playedUids.empty()) return std::nullopt;
    return DocumentQuery::WhereIdIn("friends", playedUids);
}

}  // namespace vm
