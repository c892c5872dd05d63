/*
 * Maps IDs to shard numbers, and those to the names of backend functions and database instances.
 * The player's uid picks the function copy and the general database, while a party or custom match
 * ID picks its own, so everyone who holds that ID and the same config reaches the same instance.
 * For chat the caller names the shard.
 */
#include "game/match/connection/ShardingManager.h"

#include "core/Unicode.h"
#include "game/foundation/ApplicationConstants.h"

namespace vm {
namespace {

/// Fixed for good: stored data lies in the shard that it picks.
std::int32_t HashOf(std::string_view id) {
    // Units at even positions go into the first lane, those at odd positions into the second. For
    // "A" the first becomes 5381 * 33 ^ 65 = 177636 and the second stays 5381. Unsigned arithmetic
    // makes overflow wrap instead of being undefined.
    std::uint32_t lanes[] = {5381, 5381};
    int lane = 0;
    // Hashes UTF-16 units, not bytes, and stops at the first null character. Changing either would
    // move some IDs to another shard.
    for (const char16_t unit : Unicode::ToUtf16(id.substr(0, id.find('\0')))) {
        lanes[lane] = lanes[lane] * 33 ^ unit;
        lane = 1 - lane;
    }
    return static_cast<std::int32_t>(lanes[0] + lanes[1] * 1566083941u);
}

std::string InstanceName(const std::string& postfix, int shard) {
    const std::string name =
        ApplicationConstants::RealtimeDatabasePrefix + postfix + ApplicationConstants::Environment;
    return shard == 0 ? name : fmt::format("{}-{}", name, shard);
}

std::string PartyPostfix(const ConfigResponse& config) {
    return config.rtdbPartyPostfix + "party-";
}

std::string CustomMatchPostfix(const ConfigResponse& config) {
    return config.rtdbPartyPostfix + "custommatch-";
}

}  // namespace

int ShardingManager::ShardOf(std::string_view id, int count) {
    // The hash is widened before abs, because the lowest 32-bit value has no positive counterpart
    // in 32 bits. A hash of -7 with 4 shards gives 3.
    return static_cast<int>(std::abs(std::int64_t{HashOf(id)}) % std::max(1, count));
}

std::string ShardingManager::GetCommandShardedName(const std::string& functionName) const {
    // A function without an entry keeps its plain name. Copy 2 of a listed one gets the suffix
    // "_2", whereas database names use a hyphen.
    const auto copies = config.functionShards.find(functionName);
    const int shard = copies == config.functionShards.end() ? 0 : ShardOf(uid, copies->second);
    return shard == 0 ? functionName : fmt::format("{}_{}", functionName, shard);
}

std::vector<std::string> ShardingManager::InstanceNames(const ConfigResponse& config) {
    std::vector<std::string> names;
    // These pairs have to match the postfixes and counts in the getters below, or a client could
    // pick an instance that is not listed. Counts of 2, 0 and 3 give 2 + 1 + 3 = 6 names.
    for (const auto& [postfix, count] : {std::pair{config.rtdbPostfix, config.otherShards},
                                         std::pair{PartyPostfix(config), config.partyShards},
                                         std::pair{CustomMatchPostfix(config), config.customMatchShards}}) {
        for (int shard = 0; shard < std::max(1, count); ++shard)
            names.push_back(InstanceName(postfix, shard));
    }
    return names;
}

RealtimeRef ShardingManager::GetRealtimeDBInstance() const {
    return RealtimeRef(InstanceName(config.rtdbPostfix, ShardOf(uid, config.otherShards)));
}

RealtimeRef ShardingManager::GetRealtimeDBInstanceForPartyGuid(std::string_view partyId) const {
    return RealtimeRef(InstanceName(PartyPostfix(config), ShardOf(partyId, config.partyShards)));
}

RealtimeRef ShardingManager::GetRealtimeDBInstanceForCustomMatchGuid(std::string_view customMatchId) const {
    return RealtimeRef(
        InstanceName(CustomMatchPostfix(config), ShardOf(customMatchId, config.customMatchShards)));
}

std::string ShardingManager::ChatInstanceName(int shard) {
    // Unlike the other instances, shard 0 is numbered here too.
    return fmt::format("{}{}-chat-{}", ApplicationConstants::RealtimeDatabasePrefix,
                       ApplicationConstants::Environment, shard);
}

RealtimeRef ShardingManager::GetRealtimeDBInstanceForChat(int shard) const {
    return RealtimeRef(ChatInstanceName(shard));
}

}  // namespace vm
