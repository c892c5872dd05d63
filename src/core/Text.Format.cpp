#include "core/Text.h"

#include <chrono>
#include <cmath>

namespace vm::Text {
namespace {

constexpr int kMaxDigits = 15;

/// How a number is written.
struct NumberStyle {
    int minWhole = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool isGrouped = false;
    std::string prefix;
    std::string suffix;
};

/// A letter with an optional count of digits.
std::optional<NumberStyle> StandardStyle(std::string_view pattern) {
    if (pattern.size() > 3 || pattern.find_first_not_of("0123456789", 1) != std::string_view::npos) return {};
    const std::string_view digits = pattern.substr(1);
    const int count = digits.empty() ? 2 : std::min(Value(digits).AsInt(), kMaxDigits);
    switch (std::tolower(static_cast<unsigned char>(pattern.front()))) {
        case 'n': return NumberStyle{.minDecimals = count, .maxDecimals = count, .isGrouped = true};
        case 'f': return NumberStyle{.minDecimals = count, .maxDecimals = count};
        case 'p':
            return NumberStyle{.minDecimals = count, .maxDecimals = count, .isGrouped = true, .suffix = "%"};
        case 'd': return NumberStyle{.minWhole = digits.empty() ? 1 : count};
        default: return {};
    }
}

/// Digits that must be there ('0') or may be ('#'), with text around them.
NumberStyle PictureStyle(std::string_view pattern) {
    const std::size_t first = pattern.find_first_of("0#.");
    const std::size_t last = pattern.find_last_of("0#");
    if (last == std::string_view::npos) throw Error("\"{}\" is no number format", pattern);
    const std::string_view digits = pattern.substr(first, last + 1 - first);
    const std::string_view whole = digits.substr(0, digits.find('.'));
    const std::string_view decimals = digits.substr(std::min(whole.size() + 1, digits.size()), kMaxDigits);
    return {.minWhole = static_cast<int>(std::ranges::count(whole, '0')),
            .minDecimals = static_cast<int>(std::ranges::count(decimals, '0')),
            .maxDecimals = static_cast<int>(decimals.size()),
            .isGrouped = Contains(whole, ","),
            .prefix = std::string(pattern.substr(0, first)),
            .suffix = std::string(pattern.substr(last + 1))};
}

std::string WholePart(std::string digits, const NumberStyle& style) {
    if (digits == "0") digits.clear();
    digits.insert(0, std::max(0, style.minWhole - static_cast<int>(digits.size())), '0');
    for (int place = static_cast<int>(digits.size()) - 3; style.isGrouped && place > 0; place -= 3) {
        digits.insert(place, ",");
    }
    return digits;
}

std::string DecimalPart(std::string digits, const NumberStyle& style) {
    while (std::ssize(digits) > style.minDecimals && digits.back() == '0') digits.pop_back();
    return digits.empty() ? "" : '.' + digits;
}

std::string FormatArgument(std::string_view place, std::span<const Value> arguments) {
    const std::size_t colon = std::min(place.find(':'), place.size());
    const int index = Value(place.substr(0, colon)).AsInt();
    if (index < 0 || index >= std::ssize(arguments)) throw Error("There is no argument for {{{}}}", place);
    const Value& argument = arguments[index];
    const std::string_view pattern = place.substr(std::min(colon + 1, place.size()));
    if (argument.IsNumber() && !pattern.empty()) return FormatNumber(argument.AsDouble(), pattern);
    if (argument.IsTimestamp() && !pattern.empty()) return FormatDate(argument.AsDateTime(), pattern);
    return argument.ToString();
}

}  // namespace

std::string FormatNumber(double number, std::string_view pattern) {
    if (pattern.empty() || !std::isfinite(number)) return Value(number).ToString();
    const std::optional<NumberStyle> standard = StandardStyle(pattern);
    const NumberStyle style = standard ? *standard : PictureStyle(pattern);
    if (Contains(style.suffix, "%")) number *= 100;

    // Halves round away from zero, as people round them.
    const double unit = std::pow(10.0, style.maxDecimals);
    const double rounded = std::round(std::abs(number) * unit) / unit;
    const std::vector<std::string> parts = Split(fmt::format("{:.{}f}", rounded, style.maxDecimals), '.');
    return (number < 0 && rounded != 0 ? "-" : "") + style.prefix + WholePart(parts[0], style) +
           DecimalPart(parts.size() > 1 ? parts[1] : "", style) + style.suffix;
}

std::string FormatDate(DateTime time, std::string_view pattern) {
    using namespace std::chrono;
    constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const sys_time<milliseconds> instant{milliseconds(time.UnixMilliseconds)};
    const year_month_day date{floor<days>(instant)};
    const hh_mm_ss clock{instant - floor<days>(instant)};
    const std::pair<std::string_view, std::string> fields[] = {
        {"yyyy", fmt::format("{:04}", static_cast<int>(date.year()))},
        {"MMM", kMonths[(static_cast<unsigned>(date.month()) + 11) % 12]},
        {"MM", fmt::format("{:02}", static_cast<unsigned>(date.month()))},
        {"dd", fmt::format("{:02}", static_cast<unsigned>(date.day()))},
        {"d", fmt::format("{}", static_cast<unsigned>(date.day()))},
        {"HH", fmt::format("{:02}", clock.hours().count())},
        {"mm", fmt::format("{:02}", clock.minutes().count())},
        {"ss", fmt::format("{:02}", clock.seconds().count())}};
    std::string text(pattern);
    for (const auto& [symbol, value] : fields) text = Replace(text, symbol, value);
    return text;
}

std::string FormatList(std::string_view pattern, std::span<const Value> arguments) {
    std::string text;
    while (!pattern.empty()) {
        std::size_t used = 1;
        if (pattern.starts_with("{{") || pattern.starts_with("}}")) {
            text += pattern[used++];
        } else if (pattern.front() == '{') {
            const std::size_t close = pattern.find('}');
            if (close == std::string_view::npos) throw Error("A brace is not closed in \"{}\"", pattern);
            text += FormatArgument(pattern.substr(1, close - 1), arguments);
            used = close + 1;
        } else {
            text += pattern.front();
        }
        pattern.remove_prefix(used);
    }
    return text;
}

}  // namespace vm::Text
