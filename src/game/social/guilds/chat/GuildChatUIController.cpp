#include "game/social/guilds/chat/GuildChatUIController.h"

#include "game/player/PlayerManager.h"
#include "game/social/guilds/GuildManager.h"
#include "game/social/guilds/GuildSummaryData.h"

namespace vm {

VM_DESCRIBE(GuildChatUIController, PCGBehaviour) {}

std::string GuildChatUIController::GetPlayerName(const std::string& uid, const std::string& fallbackName) {
    PlayerManager& player = *PlayerManager::inst;
    if (uid == player.GetUID()) return player.GetNickname();
    if (const Ptr<GuildManager>& guilds = player.GetGuildManager();
        guilds && guilds->GetMyGuildSummaryData()) {
        if (const GuildPlayerSummaryData* member = guilds->GetMyGuildSummaryData()->GetMemberData(uid))
            return member->Name;
    }
    return fallbackName.empty() ? "***PLAYERNAME***" : fallbackName;
}

}  // namespace vm
