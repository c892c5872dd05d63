#pragma once

#include "core/Time.h"
#include "core/Value.h"

namespace vm {

/// One player's public card: name, guild, level, weapon, trophies and whether the player is online now.
/// Built from a presence document of "friends", which only the backend writes.
struct PlayerPresenceData {
    /// A card that was not refreshed for this long is offline, whatever it says.
    static constexpr double ONLINE_TIMEOUT_HOURS = 0.5;

    /// From a presence document, with pending server timestamps read as their previous values.
    PlayerPresenceData(std::string uid, const Dict& document);

    bool IsInGuild() const { return !PlayerGuildID.empty(); }
    /// How long ago the player was last seen, as text.
    std::string LastPlayedAt() const;

    std::string PlayerUid;
    std::string PlayerName;
    std::string PlayerGuildID;
    std::string PlayerGuildName;
    int PlayerLevel = 0;
    std::string WeaponName;
    int WeaponLevel = 0;
    int Trophies = 0;
    bool IsOnline = false;

private:
    DateTime lastConnectedAt;
};

}  // namespace vm
