#pragma once

#include "game/social/PresenceCardsProvider.h"

namespace vm {

/// The live cards of a few chosen players, for a screen that shows them.
class PlayerPresenceProvider : public PresenceCardsProvider {
public:
    /// The database answers for this many ids at once; the rest are not shown.
    static constexpr std::size_t kMostPlayers = DocumentQuery::kMostIds;

    void StartListeningToPlayerLists(const std::vector<std::string>& playerIds);
    /// The cards keep their last content.
    void StopAndClearPlayers();

private:
    std::optional<DocumentQuery> Query() const override;

    std::vector<std::string> playedUids;
};

}  // namespace vm
