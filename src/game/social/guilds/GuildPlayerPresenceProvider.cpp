#include "game/social/guilds/GuildPlayerPresenceProvider.h"

#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerManager.h"
#include "online/Documents.h"

namespace vm {

VM_DESCRIBE(GuildPlayerPresenceProvider, PCGBehaviour) {
    VM_ACTIONS(StopAndClearGuildID);
}

void GuildPlayerPresenceProvider::StartListening(const std::string& guildId) {
    guildID = guildId;
    StopListener();
    StartListener();
}

void GuildPlayerPresenceProvider::StopAndClearGuildID() {
    guildID.clear();
    StopListener();
}

const PlayerPresenceData* GuildPlayerPresenceProvider::GetPlayerInfoById(std::string_view playerId) const {
    const auto found = std::ranges::find(playerList, playerId, &PlayerPresenceData::PlayerUid);
    return found == playerList.end() ? nullptr : &*found;
}

void GuildPlayerPresenceProvider::OnEnable() {
    StartListener();
}

void GuildPlayerPresenceProvider::OnDisable() {
    StopListener();
}

void GuildPlayerPresenceProvider::OnApplicationPause(bool isPaused) {
    if (isPaused) return StopListener();
    StartListener();
}

void GuildPlayerPresenceProvider::OnApplicationQuit() {
    StopListener();
}

void GuildPlayerPresenceProvider::StartListener() {
    if (guildID.empty()) return;
    if (queryListener || !PlayerManager::inst || PlayerManager::inst->GetUID().empty()) {
        return GameUtils::LogDev("Presence guild too early to start listener or already started");
    }
    GameUtils::LogDev("Guild starting listener");
    queryListener = Documents::Listen(DocumentQuery::WhereEqual("friends", "g", guildID),
                                      {this, &GuildPlayerPresenceProvider::HandleSnapshot});
}

void GuildPlayerPresenceProvider::StopListener() {
    if (!queryListener) return GameUtils::LogDev("Presence guild no listener to stop");
    GameUtils::LogDev("Presence guild stopping listener");
    queryListener.Stop();
}

void GuildPlayerPresenceProvider::HandleSnapshot(const std::vector<DocumentSnapshot>& cards) {
    playerList.clear();
    for (const DocumentSnapshot& card : cards)
        playerList.push_back(PlayerPresenceData::FromDocument(card.Id, card.Data));
    OnDataRefresh.Invoke();
}

}  // namespace vm
