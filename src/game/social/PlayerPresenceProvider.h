#pragma once

#include "core/Signal.h"
#include "game/foundation/PCGBehaviour.h"
#include "game/social/PlayerPresenceData.h"
#include "online/Online.h"

namespace vm {

struct DocumentSnapshot;

/// The live cards of a few chosen players, for a screen that shows them. Listens while it is enabled and the
/// app is in front.
class PlayerPresenceProvider : public PCGBehaviour {
public:
    /// The database answers for this many ids at once; the rest are not shown.
    static constexpr std::size_t kMostPlayers = 10;

    void StartListeningToPlayerLists(const std::vector<std::string>& playerIds);
    /// The cards keep their last content.
    void StopAndClearPlayers();
    /// In the database's order, not the ids'. An id without a card gives none.
    const std::vector<PlayerPresenceData>& GetPlayers() const { return playerList; }
    const PlayerPresenceData* GetPlayerInfoById(std::string_view playerId) const;

    /// After each new list of cards.
    Signal<> OnDataRefresh;

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;

    void StartListener();
    void StopListener();
    void HandleSnapshot(const std::vector<DocumentSnapshot>& cards);

    std::vector<PlayerPresenceData> playerList;
    Subscription playerQueryListener;
    std::vector<std::string> playedUids;
};

}  // namespace vm
