/*
 * Answers which realtime instances a client may name, by running ShardingManager's own naming over
 * the announced counts.
 */
#include "local/backend/Instances.h"

#include <set>

#include "game/match/connection/ShardingManager.h"
#include "local/backend/GuildChat.h"

namespace vm {

const ConfigResponse& Instances::Announced() {
    static const ConfigResponse copies{.partyShards = 1, .customMatchShards = 1, .otherShards = 1};
    return copies;
}

bool Instances::IsNamed(std::string_view instance) {
    // Built once, at the first call. Raising a count in Announced() admits the added names here
    // too, with no list to keep in step.
    static const std::set<std::string, std::less<>> named = [] {
        const std::vector<std::string> picked = ShardingManager::InstanceNames(Announced());
        std::set<std::string, std::less<>> names(picked.begin(), picked.end());
        names.insert(ShardingManager::ChatInstanceName(GuildChat::kShard));
        return names;
    }();
    return named.contains(instance);
}

}  // namespace vm
