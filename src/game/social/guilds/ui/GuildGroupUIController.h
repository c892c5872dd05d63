// The guild tab: locked below the tier that opens guilds, the search for a player in no guild, and the
// player's own guild otherwise. It also opens any guild's page by id.
#pragma once

#include "engine/scene/BetterEvent.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class GuildRosterUIController;
class ViewUIController;

/// The root of the guild tab.
class GuildGroupUIController : public PCGBehaviour {
public:
    Ref<ViewUIController> guildGroupViewUIController;
    Ref<ViewUIController> guildRosterViewUIController;
    Ref<GuildRosterUIController> guildRosterUIController;
    BetterEvent onNotInGuild, onInGuild, onGuildsLocked;

    void ShowInfoForGuildID(const std::string& guildId);
    void ShowDefaultGuildView();

private:
    void OnEnable() override;
    void OnDisable() override;
    void HandleRemoved();
    void EndWait();
    Routine OpenGuild(std::string guildId);

    bool shouldSkipAutoPresent = false;
    bool isOpeningGuild = false;
};

}  // namespace vm
