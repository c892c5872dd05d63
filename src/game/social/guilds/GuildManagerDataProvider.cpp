/*
 * Keeps at most one live subscription to the document of the player's guild and passes the data of
 * its snapshots to the guild manager. Enabling, resuming and the joined-or-left event lead to
 * StartListener, while disabling, pausing and quitting lead to StopListener. Both look at
 * docListener first, so a repeated start or stop only writes a log line.
 */
#include "game/social/guilds/GuildManagerDataProvider.h"

#include "game/foundation/EventManager.h"
#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerManager.h"
#include "game/social/guilds/GuildManager.h"
#include "online/Documents.h"

namespace vm {

VM_DESCRIBE(GuildManagerDataProvider, PCGBehaviour) {}

void GuildManagerDataProvider::OnEnable() {
    StartListener();
    EventManager::StartListening(GuildManager::Event_JoinedOrLeftGuild,
                                 {this, &GuildManagerDataProvider::Reconnect});
}

void GuildManagerDataProvider::OnDisable() {
    EventManager::StopListening(GuildManager::Event_JoinedOrLeftGuild,
                                {this, &GuildManagerDataProvider::Reconnect});
    StopListener();
}

void GuildManagerDataProvider::OnApplicationPause(bool isPaused) {
    if (isPaused) return StopListener();
    StartListener();
}

void GuildManagerDataProvider::OnApplicationQuit() {
    StopListener();
}

// The stop has to come first, because StartListener refuses while docListener is set. In the other
// order the start would be refused and the stop would then leave nothing listening.
void GuildManagerDataProvider::Reconnect() {
    StopListener();
    StartListener();
}

void GuildManagerDataProvider::StartListener() {
    const Ref<PlayerManager> player = PlayerManager::inst;
    // The event also comes after leaving a guild, and this return then keeps the listener stopped.
    if (!player || !player->GetGuildManager() || !player->GetGuildManager()->isInGuild) return;
    if (docListener || player->GetUID().empty()) {
        return GameUtils::LogDev("Presence too early to start listener or already started");
    }
    GameUtils::LogDev("Player starting listener");
    docListener = Documents::Listen("guilds", player->GetGuildManager()->GetMyGuildID(),
                                    {this, &GuildManagerDataProvider::HandleSnapshot});
}

void GuildManagerDataProvider::StopListener() {
    if (!docListener) return GameUtils::LogDev("Guild no listener to stop");
    GameUtils::LogDev("Guild stopping listener");
    docListener.Stop();
}

void GuildManagerDataProvider::HandleSnapshot(const DocumentSnapshot& snapshot) {
    const Ref<PlayerManager> player = PlayerManager::inst;
    // A deleted document, or a snapshot that arrives when no player is signed in, ends the
    // subscription.
    if (!snapshot.Exists || !player || player->GetUID().empty()) return StopListener();
    // The service of this moment: a newer fetch brings a new service, and a new listener with it.
    const Ptr<GuildManager> guilds = player->GetGuildManager();
    if (guilds && guilds->UpdateMyGuildDataAndCheckIfRemoved(snapshot.Data)) StopListener();
}

}  // namespace vm
