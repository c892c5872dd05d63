#include "game/social/PlayerPresenceProvider.h"

#include "core/Text.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerManager.h"
#include "online/Documents.h"

namespace vm {

VM_DESCRIBE(PlayerPresenceProvider, PCGBehaviour) {
    VM_ACTIONS(StopAndClearPlayers);
}

void PlayerPresenceProvider::StartListeningToPlayerLists(const std::vector<std::string>& playerIds) {
    playedUids.assign(playerIds.begin(), playerIds.begin() + std::min(playerIds.size(), kMostPlayers));
    StopListener();
    StartListener();
}

void PlayerPresenceProvider::StopAndClearPlayers() {
    StopListener();
    playedUids.clear();
}

const PlayerPresenceData* PlayerPresenceProvider::GetPlayerInfoById(std::string_view playerId) const {
    const auto found = std::ranges::find(playerList, playerId, &PlayerPresenceData::PlayerUid);
    return found == playerList.end() ? nullptr : &*found;
}

void PlayerPresenceProvider::OnEnable() {
    StartListener();
}

void PlayerPresenceProvider::OnDisable() {
    StopListener();
}

void PlayerPresenceProvider::OnApplicationPause(bool isPaused) {
    if (isPaused) return StopListener();
    StartListener();
}

void PlayerPresenceProvider::OnApplicationQuit() {
    StopListener();
}

void PlayerPresenceProvider::StartListener() {
    if (playedUids.empty() || playerQueryListener || !PlayerManager::inst ||
        PlayerManager::inst->GetUID().empty()) {
        return;
    }
    GameUtils::LogDev("Presence UIDS: " + Text::Join(playedUids, ","));
    playerQueryListener = Documents::Listen(DocumentQuery::WhereIdIn("friends", playedUids),
                                            {this, &PlayerPresenceProvider::HandleSnapshot});
}

void PlayerPresenceProvider::StopListener() {
    playerQueryListener.Stop();
}

void PlayerPresenceProvider::HandleSnapshot(const std::vector<DocumentSnapshot>& cards) {
    playerList.clear();
    for (const DocumentSnapshot& card : cards)
        playerList.push_back(PlayerPresenceData::FromDocument(card.Id, card.Data));
    OnDataRefresh.Invoke();
}

}  // namespace vm
