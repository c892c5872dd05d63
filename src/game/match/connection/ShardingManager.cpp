#include "game/match/connection/ShardingManager.h"

#include "core/Text.h"
#include "game/foundation/ApplicationConstants.h"

namespace vm {
namespace {

std::u16string ToUtf16(std::string_view text) {
    std::u16string units;
    for (const char32_t character : Text::Decode(text.substr(0, text.find('\0')))) {
        if (character > 0xffff) units += static_cast<char16_t>(0xd800 + ((character - 0x10000) >> 10));
        units += static_cast<char16_t>(character > 0xffff ? 0xdc00 + (character & 0x3ff) : character);
    }
    return units;
}

/// Fixed for good: stored data lies in the shard that it picks.
std::int32_t HashOf(std::string_view id) {
    std::uint32_t lanes[] = {5381, 5381};
    int lane = 0;
    for (const char16_t unit : ToUtf16(id)) {
        lanes[lane] = lanes[lane] * 33 ^ unit;
        lane = 1 - lane;
    }
    return static_cast<std::int32_t>(lanes[0] + lanes[1] * 1566083941u);
}

RealtimeRef Instance(const std::string& postfix, int shard) {
    const std::string name = ApplicationConstants::RealtimeDatabasePrefix + postfix + ApplicationConstants::Environment;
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
    return Instance(config.rtdbPartyPostfix + "custommatch-", ShardOf(customMatchId, config.customMatchShards));
}

RealtimeRef ShardingManager::GetRealtimeDBInstanceForChat(int shard) const {
    return RealtimeRef(fmt::format("{}{}-chat-{}", ApplicationConstants::RealtimeDatabasePrefix,
                                   ApplicationConstants::Environment, shard));
}

}  // namespace vm
