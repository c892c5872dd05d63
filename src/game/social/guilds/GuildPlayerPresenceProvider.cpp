/*
 * Selects the documents of "friends" whose "g" equals guildID, and yields no query while guildID
 * is empty.
 */
#include "game/social/guilds/GuildPlayerPresenceProvider.h"

namespace vm {

VM_DESCRIBE(GuildPlayerPresenceProvider, PresenceCardsProvider) {
    VM_ACTIONS(StopAndClearGuildID);
}

void GuildPlayerPresenceProvider::StartListening(const std::string& guildId) {
    guildID = guildId;
    Restart();
}

void GuildPlayerPresenceProvider::StopAndClearGuildID() {
    // Cleared so that Query yields nothing until the next StartListening.
    guildID.clear();
    StopListener();
}

std::optional<DocumentQuery> GuildPlayerPresenceProvider::Query() const {
    if (guildID.empty()) return std::nullopt;
    return DocumentQuery::WhereEqual("friends", "g", guildID);
}

}  // namespace vm
