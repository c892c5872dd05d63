// The guild chat screen. Its cells and the report popover name players through it, so that a member's name
// follows the guild document and someone who left still has the name that the message carried.
#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

/// The chat of the player's own guild.
class GuildChatUIController : public PCGBehaviour {
public:
    /// The local player's nickname, a member's name from the guild document, the fallback, or a placeholder.
    static std::string GetPlayerName(const std::string& uid, const std::string& fallbackName);
};

}  // namespace vm
