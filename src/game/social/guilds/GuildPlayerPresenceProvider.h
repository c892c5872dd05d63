#pragma once

#include "core/Signal.h"
#include "game/foundation/PCGBehaviour.h"
#include "game/social/PlayerPresenceData.h"
#include "online/Online.h"

namespace vm {

struct DocumentSnapshot;

/// The presence cards of one guild's members, so that screens can show who is online. Listens while it is
/// enabled, the app is in front and a guild is set.
class GuildPlayerPresenceProvider : public PCGBehaviour {
public:
    void StartListening(const std::string& guildId);
    /// The cards keep their last content.
    void StopAndClearGuildID();
    /// Refilled on each snapshot.
    const std::vector<PlayerPresenceData>& GetPlayers() const { return playerList; }
    /// None for someone without a card.
    const PlayerPresenceData* GetPlayerInfoById(std::string_view playerId) const;

    /// Raised after each new list of cards.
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
    Subscription queryListener;
    std::string guildID;
};

}  // namespace vm
