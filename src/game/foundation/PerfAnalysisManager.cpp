/*
 * Turns the "spawn" part of a config into a filter and tests template names against it; without a
 * filter everything may spawn.
 */
#include "game/foundation/PerfAnalysisManager.h"

#include "core/Log.h"
#include "engine/scene/GameObject.h"

namespace vm {
namespace {

std::vector<std::string> NamesIn(const Value& list) {
    std::vector<std::string> names;
    if (!list.IsList()) return names;
    for (const Value& entry : list.AsList()) {
        if (entry.IsString()) names.push_back(entry.AsString());
    }
    return names;
}

bool Lists(const std::vector<std::string>& names, const std::string& name) {
    return std::ranges::find(names, name) != names.end();
}

}  // namespace

void PerfAnalysisManager::Configure(const Value& config) {
    // A value that is no dictionary leaves the present filter in force, while a dictionary without
    // a "spawn" dictionary removes it.
    if (!config.IsDict()) return;
    spawnFilter.reset();
    if (!config["spawn"].IsDict()) return;

    const Dict spawn = config["spawn"].AsDict();
    spawnFilter = {.Log = spawn.GetBool("log"),
                   .AllDisabled = spawn.GetBool("disabled"),
                   .Whitelist = NamesIn(spawn["whitelist"]),
                   .Blacklist = NamesIn(spawn["blacklist"])};
}

bool PerfAnalysisManager::FilterSpawn(const Template<GameObject>& original) const {
    if (!spawnFilter) return true;
    const std::string& name = original->Name();
    // With "disabled" set only whitelisted names get through and the blacklist is not read: a
    // whitelist of just A refuses B. Otherwise all but the blacklisted names pass.
    const bool isAllowed =
        spawnFilter->AllDisabled ? Lists(spawnFilter->Whitelist, name) : !Lists(spawnFilter->Blacklist, name);
    if (isAllowed && spawnFilter->Log) Log::Info("[PerfAnalysis] Spawn: {}", name);
    return isAllowed;
}

}  // namespace vm
