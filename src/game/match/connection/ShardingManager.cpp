#include "game/match/connection/ShardingManager.h"

#include "core/Unicode.h"
#include "game/foundation/ApplicationConstants.h"

namespace vm {
namespace {

/// Fixed for good: stored data lies in the shard that it picks.
std::int32_t HashOf(std::string_view id) {
    std::uint32_t lanes[] = {5381, 5381};
    int lane = 0;
    for (const char16_t unit : Unicode::ToUtf16(id.substr(0, id.find('\0')))) {
        lanes[lane] = lanes[lane] * 33 ^ unit;
        lane = 1 - lane;
    }
    return static_cast<std::int32_t>(lanes[0] + lanes[1] * 1566083941u);
}

RealtimeRef Instance(const std::string& postfix, int shard) {
    const std::string name =
        ApplicationConstants::RealtimeDatabasePrefix + postfix + ApplicationConstants::Environment;
    return RealtimeRef(shard == 0 ? name : fmt::format("{}-{}", name, shard));
}

}  // namespace

int ShardingManager::ShardOf(std::string_view id, int count) {
    return static_cast<int>(std::abs(std::int64_t{HashOf(id)}) % std::max(1, count));
}

std::string ShardingManager::GetCommandShardedName(const std::string& functionName) const {
    const auto copies = config.functionShards.find(functionName);
    const int shard = copies == config.functionShards.end() ? 0 : ShardOf(uid, copies->second);
    return shard == 0 ? functionName : fmt::format("{}_{}", functionName, shard);
}

RealtimeRef ShardingManager::GetRealtimeDBInstance() const {
    return Instance(config.rtdbPostfix, ShardOf(uid, config.otherShards));
}

RealtimeRef ShardingManager::GetRealtimeDBInstanceForPartyGuid(std::string_view partyId) const {
    return Instance(config.rtdbPartyPostfix + "party-", ShardOf(partyId, config.partyShards));
}

RealtimeRef ShardingManager::GetRealtimeDBInstanceForCustomMatchGuid(std::string_view customMatchId) const {
    return Instance(config.rtdbPartyPostfix + "custommatch-",
                    ShardOf(customMatchId, config.customMatchShards));
}

std::string ShardingManager::ChatInstanceName(int shard) {
    return fmt::format("{}{}-chat-{}", ApplicationConstants::RealtimeDatabasePrefix,
                       ApplicationConstants::Environment, shard);
}

RealtimeRef ShardingManager::GetRealtimeDBInstanceForChat(int shard) const {
    return RealtimeRef(ChatInstanceName(shard));
}

}  // namespace vm
