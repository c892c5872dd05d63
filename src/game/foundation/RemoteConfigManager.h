#pragma once

#include "core/Task.h"
#include "core/Value.h"

namespace vm {

/// Overrides one remote key. Each typed read takes the member of its own type.
struct FixedRemoteConfigEntry {
    std::string Key;
    std::string StringVal;
    std::int64_t LongVal = 0;
    float FloatVal = 0;
    bool BoolVal = false;
};

/// Tunable values from the backend, over the defaults in code and under the authored overrides. Reads are
/// valid at any time; an unknown key reads as empty, zero or false.
class RemoteConfigManager : public Object {
public:
    /// In developer mode every fetch goes to the backend, and the split tests are logged.
    void Initialize(bool isDeveloperMode, const Dict& defaults,
                    std::vector<FixedRemoteConfigEntry> overrides);
    /// Calls back when the fetch has ended, whatever its outcome. Only the latest callback is kept.
    void FetchLatestConfig(Action onComplete);

    std::string GetString(std::string_view key) const;
    int GetInt(std::string_view key) const;
    float GetFloat(std::string_view key) const;
    bool GetBool(std::string_view key) const;
    /// The texts of the active keys, without the overrides.
    Dict GetValuesWithPrefix(std::string_view prefix) const;
    /// The first override of the key, or null.
    const FixedRemoteConfigEntry* TryGetFixedConfig(std::string_view key) const;

private:
    void HandleFetchEnded(const Task<>& fetch);
    void Activate() const;
    void LogValues(std::string_view prefix, std::string_view label) const;

    bool developerMode = false;
    std::vector<FixedRemoteConfigEntry> fixedConfig;
    Action onFetchComplete;
};

}  // namespace vm
