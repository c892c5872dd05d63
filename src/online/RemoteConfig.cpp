/*
 * Holds tunable values in three layers: defaults, fetched and active. Fetch sends a request and
 * starts a timer, and whichever ends first goes through FinishFetch, which records the outcome
 * and, on success, fills the fetched layer. Reads do not see that layer until Activate puts it in
 * force.
 */
#include "online/RemoteConfig.h"

#include <charconv>

#include "core/ProcessState.h"
#include "core/Schedule.h"
#include "online/BackendLink.h"

namespace vm::RemoteConfig {
namespace {

/// The three layers of values, and how fetching stands.
struct ConfigState {
    Dict Defaults;
    Dict Fetched;
    Dict Active;
    FetchSettings Settings;
    FetchInfo LastFetch;
};

ProcessState<ConfigState> state;

void FinishFetch(const TaskSource<>& source, const BackendReply& reply) {
    // The reply and the timeout both arrive here. The second one must change nothing, or a late
    // timeout would mark a good fetch as failed.
    if (source.GetTask().IsCompleted()) return;
    FetchInfo& info = state->LastFetch;
    if (!reply.Error.empty()) {
        info = {FetchStatus::Failure, FailureReason::Other, info.FetchTime};
    } else if (const Value& until = reply.Result["throttledUntil"]; until.HasValue()) {
        info = {FetchStatus::Failure, FailureReason::Throttled, info.FetchTime, until.AsDateTime()};
        source.SetFailure(OnlineError("The fetch was throttled"));
    } else {
        state->Fetched = reply.Result["values"].AsDict();
        info = {FetchStatus::Success, FailureReason::None, Time::UtcNow()};
    }
    Settle(source, reply);
}

template <class Number>
Number GetNumber(std::string_view key) {
    const std::string text = GetString(key);
    Number number = 0;
    // When nothing parses or the number is out of range, the 0 above stays. Parsing stops at the
    // first character that does not fit, so "12abc" gives 12, and "1.5" read as an integer gives
    // 1.
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

}  // namespace

void SetDefaults(const Dict& defaults) {
    state->Defaults = defaults.Clone();
}

FetchSettings& Settings() {
    return state->Settings;
}

Task<> Fetch(std::optional<double> maxCacheAge) {
    const TaskSource<> source;
    FetchInfo& info = state->LastFetch;
    const double age = Time::UtcNow().SecondsSince(info.FetchTime);
    // Only a success counts as a cache: after a failure, or while a fetch is pending, a new
    // request goes out however recent FetchTime is.
    if (info.Status == FetchStatus::Success && age < maxCacheAge.value_or(Settings().MinimumInterval)) {
        BackendLink::Get().Defer(Unowned([source] { source.SetResult(); }));
        return source.GetTask();
    }
    info.Status = FetchStatus::Pending;
    BackendLink::Get().Send({{"op", "config"}}, BackendLink::OnLoss::Fail,
                            Unowned([source](const BackendReply& reply) { FinishFetch(source, reply); }));
    Timers::AfterUnscaled(Settings().Timeout,
                          Unowned([source] { FinishFetch(source, {.Error = "The fetch timed out"}); }));
    return source.GetTask();
}

const FetchInfo& LastFetch() {
    return state->LastFetch;
}

void Activate() {
    // FinishFetch replaces the fetched layer rather than editing it, so a later fetch leaves the
    // values in force alone until the next call.
    state->Active = state->Fetched;
}

std::string GetString(std::string_view key) {
    return state->Active.GetString(key, state->Defaults.GetString(key));
}

std::int64_t GetLong(std::string_view key) {
    return GetNumber<std::int64_t>(key);
}

double GetDouble(std::string_view key) {
    return GetNumber<double>(key);
}

std::vector<std::string> KeysWithPrefix(std::string_view prefix) {
    std::set<std::string> keys;
    for (const Dict& values : {state->Defaults, state->Active}) {
        for (const auto& [key, value] : values) {
            if (key.starts_with(prefix)) keys.insert(key);
        }
    }
    return {keys.begin(), keys.end()};
}

}  // namespace vm::RemoteConfig
