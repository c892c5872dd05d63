/*
 * Holds one listener on the query that a subclass supplies and replaces the whole card list with
 * each snapshot before signalling. Enabling and resuming start the listener, disabling, pausing
 * and quitting stop it, and the start is guarded so that these may overlap.
 */
#include "game/social/PresenceCardsProvider.h"

#include "game/player/PlayerManager.h"
#include "online/Documents.h"

namespace vm {

VM_DESCRIBE(PresenceCardsProvider, PCGBehaviour) {}

// The pointer leads into playerList and is good until the next snapshot, which rebuilds the list.
const PlayerPresenceData* PresenceCardsProvider::GetPlayerInfoById(std::string_view playerId) const {
    const auto found = std::ranges::find(playerList, playerId, &PlayerPresenceData::PlayerUid);
    return found == playerList.end() ? nullptr : &*found;
}

void PresenceCardsProvider::Restart() {
    StopListener();
    StartListener();
}

void PresenceCardsProvider::OnEnable() {
    StartListener();
}

void PresenceCardsProvider::OnDisable() {
    StopListener();
}

void PresenceCardsProvider::OnApplicationPause(bool isPaused) {
    if (isPaused) return StopListener();
    StartListener();
}

void PresenceCardsProvider::OnApplicationQuit() {
    StopListener();
}

void PresenceCardsProvider::StartListener() {
    // An open listener is kept, so a changed query takes effect through Restart, which stops
    // first.
    if (listener || !PlayerManager::inst || PlayerManager::inst->GetUID().empty()) return;
    const std::optional<DocumentQuery> query = Query();
    if (!query) return;
    listener = Documents::Listen(*query, {this, &PresenceCardsProvider::HandleSnapshot});
}

void PresenceCardsProvider::StopListener() {
    listener.Stop();
}

void PresenceCardsProvider::HandleSnapshot(const std::vector<DocumentSnapshot>& cards) {
    playerList.clear();
    for (const DocumentSnapshot& card : cards)
        playerList.push_back(PlayerPresenceData::FromDocument(card.Id, card.Data));
    OnDataRefresh.Invoke();
}

}  // namespace vm
