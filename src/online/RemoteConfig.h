#pragma once

#include "core/Value.h"
#include "online/Online.h"

/// Tunable values from the backend. Reads answer the activated values, else the defaults, else nothing.
namespace vm::RemoteConfig {

enum class FetchStatus { Success, Failure, Pending };
enum class FailureReason { None, Throttled, Other };

/// How the last fetch went.
struct FetchInfo {
    FetchStatus Status = FetchStatus::Pending;
    FailureReason Reason = FailureReason::None;
    /// Of the last fetch that succeeded.
    DateTime FetchTime;
    DateTime ThrottledEndTime;
};

/// In seconds.
struct FetchSettings {
    double Timeout = 30;
    double MinimumInterval = 12 * 60 * 60;
};

void SetDefaults(const Dict& defaults);
FetchSettings& Settings();

/// Asks the backend, unless the last fetch is younger than the given age (by default the minimum interval).
/// Fails with OnlineError.
Task<> Fetch(std::optional<double> maxCacheAge = {});
const FetchInfo& LastFetch();
/// Puts the fetched values in force.
void Activate();

std::string GetString(std::string_view key);
/// 0 for text that is no number.
std::int64_t GetLong(std::string_view key);
double GetDouble(std::string_view key);
/// Of defaults and activated values alike, sorted.
std::vector<std::string> KeysWithPrefix(std::string_view prefix);

}  // namespace vm::RemoteConfig
