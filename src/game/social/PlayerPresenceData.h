// A player's public card: what other players see of them in lists and standings. The backend writes the
// presence documents; the client only reads them.
#pragma once

#include "core/Time.h"
#include "core/Value.h"

namespace vm {

/// One player's name, guild, level, weapon, trophies and whether they are online now.
class PlayerPresenceData {
public:
    /// A player is online while their flag is set and they connected less than this long ago.
    static constexpr double ONLINE_TIMEOUT_HOURS = 0.5;
    /// The connection time of a card that names none.
    static constexpr DateTime kNeverConnected{};

    /// From a presence document, keyed by the player's id.
    static PlayerPresenceData FromDocument(std::string playerUid, const Dict& document);
    /// The local player's own, from the player's state. It is never online.
    static PlayerPresenceData ForLocalPlayer();
    /// From the same keys in a backend function's reply, where "lc" is optional and counts seconds.
    static PlayerPresenceData FromFunctionResult(std::string playerUid, const Dict& result);

    bool IsInGuild() const { return !PlayerGuildID.empty(); }
    /// How long ago the player was last connected, in words.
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
    static PlayerPresenceData WithCommonKeys(std::string playerUid, const Dict& keys);
    static bool IsOnlineAt(bool flag, DateTime lastConnected, DateTime now);

    DateTime lastConnectedAt = kNeverConnected;
};

}  // namespace vm
