#pragma once

#include <optional>

#include "core/Signal.h"
#include "game/foundation/PCGBehaviour.h"
#include "game/social/PlayerPresenceData.h"
#include "online/DocumentTypes.h"
#include "online/Online.h"

namespace vm {

struct DocumentSnapshot;

/// The live presence cards that a query names, so that a screen can show who is online. Listens while it is
/// enabled, the app is in front and the query names someone.
class PresenceCardsProvider : public PCGBehaviour {
public:
    /// In the database's order. Someone without a card has none here.
    const std::vector<PlayerPresenceData>& GetPlayers() const { return playerList; }
    const PlayerPresenceData* GetPlayerInfoById(std::string_view playerId) const;

    /// After each new list of cards.
    Signal<> OnDataRefresh;

protected:
    /// None while there is no one to listen to.
    virtual std::optional<DocumentQuery> Query() const = 0;
    /// Listens afresh, after the query has changed. The cards keep their last content meanwhile.
    void Restart();
    void StopListener();

private:
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;

    void StartListener();
    void HandleSnapshot(const std::vector<DocumentSnapshot>& cards);

    std::vector<PlayerPresenceData> playerList;
    Subscription listener;
};

}  // namespace vm
