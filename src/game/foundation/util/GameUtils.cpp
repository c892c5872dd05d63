/*
 * Turns spans of time into short translated texts, and holds small helpers for logging, request
 * parameters, the version and renderer layers. The time functions first break their seconds into a
 * Span, then pick the units worth showing. Most of them pass a term to Say, which translates it
 * and fills in the numbers. The functions keep no state of their own between calls.
 */
#include "game/foundation/util/GameUtils.h"

#include "core/Log.h"
#include "engine/device/Device.h"
#include "engine/render/Renderable.h"
#include "game/foundation/ApplicationConstants.h"
#include "game/foundation/localization/LocalizationUtilities.h"
#include "online/Sinks.h"

namespace vm::GameUtils {
namespace {

using LocalizationUtilities::TryGetTranslation;

/// The components of a span of time. All are negative or zero for a negative one.
struct Span {
    explicit Span(double seconds) {
        // Rounding to whole milliseconds comes before the split, so that it carries into the
        // larger units: 59.9996 seconds become 60000 ms and read as 1 minute and 0 seconds, not as
        // 60 seconds.
        const std::int64_t total = std::llround(seconds * 1000);
        Milliseconds = total % 1000;
        Seconds = total / 1000 % 60;
        Minutes = total / 60'000 % 60;
        // Days are the only unit without an upper bound. 90061.5 seconds split into 1 day, 1 hour,
        // 1 minute, 1 second and 500 ms.
        Hours = total / 3'600'000 % 24;
        Days = total / 86'400'000;
    }

    std::int64_t Days, Hours, Minutes, Seconds, Milliseconds;
};

template <class... Args>
std::string Say(std::string_view term, const Args&... args) {
    return Text::Format(TryGetTranslation(term), args...);
}

/// None below an hour.
std::optional<std::string> DaysOrHours(const Span& span) {
    // A second unit of zero is left out, and the minutes are not consulted once there are days.
    // Negative spans fail both tests and also give nothing.
    if (span.Days > 0) {
        return span.Hours != 0 ? Say("time_abbreviation_days_hours", span.Days, span.Hours)
                               : Say("time_abbreviation_days", span.Days);
    }
    if (span.Hours > 0) {
        return span.Minutes != 0 ? Say("time_abbreviation_hours_minutes", span.Hours, span.Minutes)
                                 : Say("time_abbreviation_hours", span.Hours);
    }
    return std::nullopt;
}

// Text of nothing but white space counts as blank; other text comes back untrimmed.
std::string OrWhenBlank(const std::string& text, const char* fallback) {
    return Text::Trim(text).empty() ? fallback : text;
}

void ReportFailure(std::string_view failure, std::string_view message) {
    Log::Error("{}: {}", message, failure);
    CrashReports::Log(message);
    CrashReports::LogException(failure);
}

}  // namespace

void LogException(const std::exception& failure, std::string_view message) {
    ReportFailure(failure.what(), message);
}

void LogException(const std::exception_ptr& failure, std::string_view message) {
    ReportFailure(MessageOf(failure), message);
}

void LogProduction(std::string_view message) {
    Log::Write(LogLevel::Info, message);
    CrashReports::Log(message);
}

void LogDev(std::string_view message) {
    if (ApplicationConstants::DevelopmentBuild) Log::Write(LogLevel::Debug, message);
}

std::string ErrorWithCode(std::string_view term, std::string_view code) {
    return fmt::format("{} Code {}", TryGetTranslation(term), code);
}

void InsertGlobalRequestParams(const Dict& request) {
    const Dict globals{{"appv", Application::Version()},
                       {"lang", OrWhenBlank(Localization::CurrentLanguageCode(), "en-US")},
                       {"ccode", OrWhenBlank(Device::CountryCode(), "unknown")},
                       {"plat", ApplicationConstants::Platform}};
    // The parameters are checked and added one by one, so a request may have gained some of them
    // by the time a later one throws.
    for (const auto& [key, value] : globals) {
        if (request.Contains(key)) throw Error("The request holds \"{}\" already", key);
        request.Set(key, value);
    }
}

std::string GetCompatibilityVersion() {
    const std::string version = Application::Version();
    const std::size_t lastPoint = version.rfind('.');
    // "1.4.2" gives "1.4.", and a version without a point gives an empty text.
    return lastPoint == std::string::npos ? "" : version.substr(0, lastPoint + 1);
}

std::string SpanToTimeString(double seconds, bool useMillisecond) {
    const Span span(seconds);
    // 7384 seconds are 2 h 3 min 4 s and end here as 2 hours and 3 minutes.
    if (const auto text = DaysOrHours(span)) return *text;
    if (span.Minutes > 0) return Say("time_abbreviation_minutes_seconds", span.Minutes, span.Seconds);
    if (!useMillisecond) return Say("time_abbreviation_seconds", span.Seconds);
    // Seconds and milliseconds are joined again as one number: 3 and 500 give 3.5.
    const double exactSeconds = static_cast<double>(span.Seconds * 1000 + span.Milliseconds) / 1000;
    return Say("time_abbreviation_seconds", Text::FormatNumber(exactSeconds, "0.####"));
}

std::string SpanToTimeStringWithSoon(double seconds) {
    const Span span(seconds);
    if (const auto text = DaysOrHours(span)) return *text;
    return span.Minutes > 0 ? Say("time_abbreviation_minutes", span.Minutes) : Say("Soon");
}

std::string DateTimeToTimeAgoString(DateTime time, DateTime now) {
    const Span span(now.SecondsSince(time));
    // Only the largest unit is told, so 90 minutes read as 1 hour. A time after `now` gives a
    // negative span and ends at "Just now".
    if (span.Days > 0) return Say("Ago", Say("time_abbreviation_days", span.Days));
    if (span.Hours > 0) return Say("Ago", Say("time_abbreviation_hours", span.Hours));
    if (span.Minutes > 0) return Say("Ago", Say("time_abbreviation_minutes", span.Minutes));
    return Say("Just now");
}

std::string MillisToTimeString(int milliseconds) {
    // Dividing before taking the absolute value keeps the lowest int from overflowing. The sign is
    // lost: -83456 reads like 83456.
    const Span span(std::abs(milliseconds / 1000.0));
    return fmt::format("{}:{:02}.<size=80%>{:03}", span.Minutes, span.Seconds, span.Milliseconds);
}

double ConvertToUnixTimestampSeconds(DateTime time) {
    // Unlike a cast, floor also rounds down before 1970: -0.5 becomes -1.
    return std::floor(time.UnixSeconds());
}

bool IsRendererOnCharacterLayer(const Ref<Renderable>& renderer) {
    if (!renderer) return false;
    const std::string& layer = renderer->GetObject()->Layer;
    // The victory layer does not count here.
    return layer == CharacterLayers::kFriendly || layer == CharacterLayers::kHostile ||
           layer == CharacterLayers::kTargeted;
}

}  // namespace vm::GameUtils
