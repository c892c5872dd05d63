/*
 * Builds a player's public card from one of three sources: a presence document, a backend
 * function's reply or the local player's own state. The first two share their short keys through
 * WithCommonKeys and differ in how they give the last connection time. Online status is worked out
 * when the card is built and does not change as time passes, while LastPlayedAt measures from the
 * moment it is called.
 */
#include "game/social/PlayerPresenceData.h"

#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerManager.h"
#include "game/social/guilds/GuildManager.h"

namespace vm {
namespace {

// Falls back on the device's clock while there is no PlayerManager.
DateTime ServerNow() {
    return PlayerManager::inst ? PlayerManager::inst->ServerTime() : Time::UtcNow();
}

}  // namespace

PlayerPresenceData PlayerPresenceData::WithCommonKeys(std::string playerUid, const Dict& keys) {
    PlayerPresenceData card;
    card.PlayerUid = std::move(playerUid);
    card.PlayerName = keys.GetString("n");
    card.PlayerGuildID = keys.GetString("g");
    card.PlayerGuildName = keys.GetString("gn");
    card.PlayerLevel = keys.GetInt("l");
    card.WeaponName = keys.GetString("w");
    card.WeaponLevel = keys.GetInt("wl");
    card.Trophies = keys.GetInt("t");
    return card;
}

bool PlayerPresenceData::IsOnlineAt(bool flag, DateTime lastConnected, DateTime now) {
    // The flag alone is not enough, since it may stay set after a player is gone. 0.5 hours is
    // 1800 seconds: at 12:00:00 a connection at 11:30:01 counts as online, one at exactly 11:30:00
    // does not.
    return flag && lastConnected > now.AddSeconds(-ONLINE_TIMEOUT_HOURS * 3600);
}

PlayerPresenceData PlayerPresenceData::FromDocument(std::string playerUid, const Dict& document) {
    PlayerPresenceData card = WithCommonKeys(std::move(playerUid), document);
    // Must come before the online check, which uses the time. Without "lc" the card keeps
    // kNeverConnected and so is offline.
    if (document["lc"].HasValue()) card.lastConnectedAt = document["lc"].AsDateTime();
    card.IsOnline = IsOnlineAt(document.GetBool("s"), card.lastConnectedAt, ServerNow());
    return card;
}

PlayerPresenceData PlayerPresenceData::ForLocalPlayer() {
    // Needs both the PlayerManager and its guild manager to exist.
    const PlayerManager& player = *PlayerManager::inst;
    const GuildManager& guild = *player.GetGuildManager();
    PlayerPresenceData card;
    card.PlayerUid = player.GetUID();
    card.PlayerName = player.GetNickname();
    card.PlayerGuildID = guild.GetMyGuildID();
    card.PlayerGuildName = guild.GetMyGuildName();
    card.PlayerLevel = player.GetPlayerLevel();
    card.WeaponName = player.GetCurrentEquippedWeapon();
    card.WeaponLevel = player.GetWeaponState(card.WeaponName).GetInt("level", 1);
    card.Trophies = player.GetTrophies();
    return card;
}

PlayerPresenceData PlayerPresenceData::FromFunctionResult(std::string playerUid, const Dict& result) {
    PlayerPresenceData card = WithCommonKeys(std::move(playerUid), result);
    // Without a time the card is returned offline, even if its flag is set.
    if (!result["lc"].IsDict()) return card;
    card.lastConnectedAt = DateTime::FromUnixSeconds(static_cast<double>(result["lc"]["_seconds"].AsLong()));
    card.IsOnline = IsOnlineAt(result.GetBool("s"), card.lastConnectedAt, ServerNow());
    return card;
}

std::string PlayerPresenceData::LastPlayedAt() const {
    return GameUtils::DateTimeToTimeAgoString(lastConnectedAt, ServerNow());
}

}  // namespace vm
