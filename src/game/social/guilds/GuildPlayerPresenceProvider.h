#pragma once

#include "game/social/PresenceCardsProvider.h"

namespace vm {

/// The presence cards of one guild's members, so that screens can show who is online.
class GuildPlayerPresenceProvider : public PresenceCardsProvider {
public:
    void StartListening(const std::string& guildId);
    /// The cards keep their last content.
    void StopAndClearGuildID();

private:
    std::optional<DocumentQuery> Query() const override;

    std::string guildID;
};

}  // namespace vm
