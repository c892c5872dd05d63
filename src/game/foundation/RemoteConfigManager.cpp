/*
 * Answers typed reads of tunable values from the fixed overrides first and from the RemoteConfig
 * service second. Initialize has to come before a fetch, because the mode it stores decides how
 * the fetch is made. A fetch then runs from FetchLatestConfig to HandleFetchEnded, which activates
 * the new values only when the service reports success, and runs the stored callback after that.
 */
#include "game/foundation/RemoteConfigManager.h"

#include "core/Describe.h"
#include "core/Log.h"
#include "core/Text.h"
#include "online/RemoteConfig.h"

namespace vm {
namespace {

std::string Readable(DateTime time) {
    return Text::FormatDate(time, "yyyy-MM-dd HH:mm:ss");
}

void LogOutcome(const Task<>& fetch) {
    if (fetch.IsCanceled()) return Log::Info("Fetch canceled.");
    Log::Write(LogLevel::Info,
               fetch.Failure() ? "Fetch encountered an error." : "Fetch completed successfully!");
}

void LogFailure(const RemoteConfig::FetchInfo& info) {
    if (info.Reason == RemoteConfig::FailureReason::Throttled) {
        Log::Info("Fetch throttled until {}", Readable(info.ThrottledEndTime));
    } else {
        Log::Info("Fetch failed for unknown reason");
    }
}

}  // namespace

VM_DESCRIBE_RECORD(FixedRemoteConfigEntry) {
    VM_REQUIRED(Key);
    VM_FIELDS(StringVal, LongVal, FloatVal, BoolVal);
}

void RemoteConfigManager::Initialize(bool isDeveloperMode, const Dict& defaults,
                                     std::vector<FixedRemoteConfigEntry> overrides) {
    developerMode = isDeveloperMode;
    fixedConfig = std::move(overrides);
    RemoteConfig::SetDefaults(defaults);
    if (developerMode) RemoteConfig::Settings().MinimumInterval = 0;
}

void RemoteConfigManager::FetchLatestConfig(Action onComplete) {
    // Stored before the fetch is started, so that HandleFetchEnded finds it however soon the fetch
    // ends.
    onFetchComplete = std::move(onComplete);
    Log::Info("Fetching data...");
    const Task<> fetch = developerMode ? RemoteConfig::Fetch(0) : RemoteConfig::Fetch();
    fetch.Then({this, &RemoteConfigManager::HandleFetchEnded});
}

void RemoteConfigManager::HandleFetchEnded(const Task<>& fetch) {
    LogOutcome(fetch);
    // The branch follows the service's own record of the last fetch; the task passed in only feeds
    // the log line above.
    switch (RemoteConfig::LastFetch().Status) {
        case RemoteConfig::FetchStatus::Success: Activate(); break;
        case RemoteConfig::FetchStatus::Failure: LogFailure(RemoteConfig::LastFetch()); break;
        case RemoteConfig::FetchStatus::Pending: Log::Info("Latest Fetch call still pending."); break;
    }
    onFetchComplete();
}

void RemoteConfigManager::Activate() const {
    // Activation has to precede LogValues, which reads the active keys and would otherwise list
    // the values from before this fetch.
    RemoteConfig::Activate();
    Log::Info("Remote data loaded and ready (last fetch time {}).",
              Readable(RemoteConfig::LastFetch().FetchTime));
    if (!developerMode) return;
    LogValues("SPLIT", "Split");
    LogValues("REMOTE", "Remote");
}

void RemoteConfigManager::LogValues(std::string_view prefix, std::string_view label) const {
    for (const auto& [key, value] : GetValuesWithPrefix(prefix)) Log::Info("{} {} : {}", label, key, value);
}

// An override wins even where its StringVal was left out: an entry with only LongVal 5 reads here
// as an empty text, not as the remote one. The other typed reads treat their own members the same
// way.
std::string RemoteConfigManager::GetString(std::string_view key) const {
    const FixedRemoteConfigEntry* fixed = TryGetFixedConfig(key);
    return fixed ? fixed->StringVal : RemoteConfig::GetString(key);
}

int RemoteConfigManager::GetInt(std::string_view key) const {
    const FixedRemoteConfigEntry* fixed = TryGetFixedConfig(key);
    return static_cast<int>(fixed ? fixed->LongVal : RemoteConfig::GetLong(key));
}

float RemoteConfigManager::GetFloat(std::string_view key) const {
    const FixedRemoteConfigEntry* fixed = TryGetFixedConfig(key);
    return fixed ? fixed->FloatVal : static_cast<float>(RemoteConfig::GetDouble(key));
}

bool RemoteConfigManager::GetBool(std::string_view key) const {
    if (const FixedRemoteConfigEntry* fixed = TryGetFixedConfig(key)) return fixed->BoolVal;
    const std::string text = RemoteConfig::GetString(key);
    // "1", "true" and "TRUE" read as true. Other texts, such as "yes", "2" or the empty text of an
    // unknown key, read as false.
    return text == "1" || Text::EqualsIgnoreCase(text, "true");
}

Dict RemoteConfigManager::GetValuesWithPrefix(std::string_view prefix) const {
    Dict values;
    for (const std::string& key : RemoteConfig::KeysWithPrefix(prefix))
        values.Set(key, RemoteConfig::GetString(key));
    return values;
}

// The result points into fixedConfig, so it must not be kept across another call of Initialize,
// which replaces the vector.
const FixedRemoteConfigEntry* RemoteConfigManager::TryGetFixedConfig(std::string_view key) const {
    const auto found = std::ranges::find(fixedConfig, key, &FixedRemoteConfigEntry::Key);
    return found == fixedConfig.end() ? nullptr : &*found;
}

}  // namespace vm
