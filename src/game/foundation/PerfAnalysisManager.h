#pragma once

#include "core/Ref.h"
#include "core/Value.h"

namespace vm {

class GameObject;

/// The server's switch for spawning chosen templates, for finding out which effects cost frame time.
class PerfAnalysisManager {
public:
    /// Takes the player document's "perf" entry. Without one, the filter in force stays.
    void Configure(const Value& config);
    /// Whether the template may be spawned.
    bool FilterSpawn(const Template<GameObject>& original) const;

private:
    struct SpawnFilter {
        bool Log = false;
        /// Only the whitelist is spawned; otherwise all but the blacklist.
        bool AllDisabled = false;
        std::vector<std::string> Whitelist;
        std::vector<std::string> Blacklist;
    };

    std::optional<SpawnFilter> spawnFilter;
};

}  // namespace vm
