#pragma once

#include "game/match/connection/ConfigResponse.h"
#include "online/Realtime.h"

namespace vm {

/// Picks the copy of a backend function or database that an id belongs to: the same on every device.
class ShardingManager {
public:
    ShardingManager(ConfigResponse config, std::string uid)
        : config(std::move(config)), uid(std::move(uid)) {}

    /// Shard 0 is the unnumbered copy. A count below 1 is taken as 1.
    static int ShardOf(std::string_view id, int count);
    /// The database instance that holds the guild chat rooms of one shard.
    static std::string ChatInstanceName(int shard);
    /// Every database instance that a client given this start-up document may pick, but for the chat's,
    /// whose shard a guild names.
    static std::vector<std::string> InstanceNames(const ConfigResponse& config);

    std::string GetCommandShardedName(const std::string& functionName) const;
    // The roots of the database instances.
    RealtimeRef GetRealtimeDBInstance() const;
    RealtimeRef GetRealtimeDBInstanceForPartyGuid(std::string_view partyId) const;
    RealtimeRef GetRealtimeDBInstanceForCustomMatchGuid(std::string_view customMatchId) const;
    RealtimeRef GetRealtimeDBInstanceForChat(int shard) const;

private:
    ConfigResponse config;
    std::string uid;
};

}  // namespace vm
