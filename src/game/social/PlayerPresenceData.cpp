#include "game/social/PlayerPresenceData.h"

#include "game/foundation/util/GameUtils.h"
#include "game/player/PlayerManager.h"

namespace vm {

PlayerPresenceData::PlayerPresenceData(std::string uid, const Dict& document)
    : PlayerUid(std::move(uid)),
      PlayerName(document.GetString("n")),
      PlayerGuildID(document.GetString("g")),
      PlayerGuildName(document.GetString("gn")),
      PlayerLevel(document.GetInt("l")),
      WeaponName(document.GetString("w")),
      WeaponLevel(document.GetInt("wl")),
      Trophies(document.GetInt("t")),
      lastConnectedAt(document["lc"].IsTimestamp() ? document["lc"].AsDateTime() : DateTime()) {
    const DateTime now = PlayerManager::inst->ServerTime();
    IsOnline = document.GetBool("s") && lastConnectedAt > now.AddSeconds(-ONLINE_TIMEOUT_HOURS * 3600);
}

std::string PlayerPresenceData::LastPlayedAt() const {
    return GameUtils::DateTimeToTimeAgoString(lastConnectedAt, PlayerManager::inst->ServerTime());
}

}  // namespace vm
