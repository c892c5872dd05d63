/*
 * Fills patterns such as "{0:n2}" and writes numbers and plurals as the chosen language does.
 * FormatList walks a pattern with ScanPattern and hands each place to FormatArgument, which picks
 * a plural form, a number, a date or plain text. FormatNumber turns its pattern into a
 * NumberStyle, rounds, and lets WholePart and DecimalPart lay out the digits. The language is
 * process state set by UseLanguage and read through Rules at each use, so a change affects later
 * calls only. Dates do not depend on it.
 */
#include "core/Text.h"

#include <chrono>
#include <cmath>

#include "core/ProcessState.h"

namespace vm::Text {
namespace {

// A double keeps any number of up to 15 significant decimal digits, so more places would mostly
// show noise.
constexpr int kMaxDigits = 15;

int OneOrOther(double count) {
    // Only exactly 1 is singular: 0, 1.5 and -1 all take the other form.
    return count == 1 ? 0 : 1;
}

/// French and Portuguese say "one" for 0 and 1 alike, and for fractions below 2.
int OneBelowTwo(double count) {
    return std::abs(count) < 2 ? 0 : 1;
}

/// Whole counts ending in 1 (not 11) take one, in 2 to 4 (not 12 to 14) few, the rest many; fractions few.
int RussianForm(double count) {
    if (count != std::floor(count)) return 1;
    const auto whole = static_cast<long long>(std::abs(count));
    // 21 gives form 0, 22 gives 1, and 11, 12 and 25 give 2.
    if (whole % 10 == 1 && whole % 100 != 11) return 0;
    if (whole % 10 >= 2 && whole % 10 <= 4 && (whole % 100 < 12 || whole % 100 > 14)) return 1;
    return 2;
}

int OnlyForm(double) {
    return 0;
}

/// How a language writes numbers and chooses plural forms.
struct LanguageRules {
    std::string_view Code;
    std::string_view Group;
    std::string_view DecimalMark;
    // Gives the index of the form among those listed in a plural place, counted from 0.
    int (*Plural)(double);
    /// Spanish leaves four-digit numbers ungrouped.
    int MinGroupedDigits = 4;
};

// The first entry is also the fallback for languages not listed here.
constexpr LanguageRules kLanguages[] = {
    {"en", ",", ".", &OneOrOther},  {"fr", "\u00a0", ",", &OneBelowTwo},  // a no-break space
    {"it", ".", ",", &OneOrOther},  {"de", ".", ",", &OneOrOther},       {"es", ".", ",", &OneOrOther, 5},
    {"pt", ".", ",", &OneBelowTwo}, {"ru", "\u00a0", ",", &RussianForm},  // a no-break space
    {"ja", ",", ".", &OnlyForm},    {"ko", ",", ".", &OnlyForm},
};

// Null until a listed language is chosen.
ProcessState<const LanguageRules*> languageInUse;

const LanguageRules& Rules() {
    return *languageInUse ? **languageInUse : kLanguages[0];
}

/// How a number is written.
struct NumberStyle {
    // Zero lets a number below 1 start with its decimal mark, as the picture "#.##" does.
    int minWhole = 1;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool isGrouped = false;
    std::string prefix;
    std::string suffix;
};

/// A letter with an optional count of digits.
std::optional<NumberStyle> StandardStyle(std::string_view pattern) {
    // Expects a pattern that is not empty, which FormatNumber ensures. Anything but one character
    // and up to two digits is left to PictureStyle: "0.0" fails on its point, while "00" gets
    // through and falls to the default case below.
    if (pattern.size() > 3 || pattern.find_first_not_of("0123456789", 1) != std::string_view::npos) return {};
    const std::string_view digits = pattern.substr(1);
    // Without digits the count is 2, so "n" equals "n2"; "n20" is held to 15.
    const int count = digits.empty() ? 2 : std::min(Value(digits).AsInt(), kMaxDigits);
    switch (std::tolower(static_cast<unsigned char>(pattern.front()))) {
        case 'n': return NumberStyle{.minDecimals = count, .maxDecimals = count, .isGrouped = true};
        case 'f': return NumberStyle{.minDecimals = count, .maxDecimals = count};
        case 'p':
            // The suffix does more than decorate: FormatNumber multiplies by 100 when it sees the
            // percent sign, so 0.256 with "p1" gives "25.6%" in English.
            return NumberStyle{.minDecimals = count, .maxDecimals = count, .isGrouped = true, .suffix = "%"};
        // Here the count means whole digits, not decimals: 7 with "d3" gives "007".
        case 'd': return NumberStyle{.minWhole = digits.empty() ? 1 : count};
        default: return {};
    }
}

/// Digits that must be there ('0') or may be ('#'), with text around them.
NumberStyle PictureStyle(std::string_view pattern) {
    // For "$#,##0.0#" the digits are "#,##0.0#" and the prefix is "$". That asks for at least one
    // whole digit, one to two decimals and grouping, so 1234.5 becomes "$1,234.5" in English.
    const std::size_t first = pattern.find_first_of("0#.");
    const std::size_t last = pattern.find_last_of("0#");
    if (last == std::string_view::npos) throw Error("\"{}\" is no number format", pattern);
    const std::string_view digits = pattern.substr(first, last + 1 - first);
    const std::string_view whole = digits.substr(0, digits.find('.'));
    // Without a point `whole` is all of `digits`, and the min keeps the start at the end of the
    // text; one past it would make substr throw.
    const std::string_view decimals = digits.substr(std::min(whole.size() + 1, digits.size()), kMaxDigits);
    return {.minWhole = static_cast<int>(std::ranges::count(whole, '0')),
            .minDecimals = static_cast<int>(std::ranges::count(decimals, '0')),
            .maxDecimals = static_cast<int>(decimals.size()),
            .isGrouped = Contains(whole, ","),
            .prefix = std::string(pattern.substr(0, first)),
            .suffix = std::string(pattern.substr(last + 1))};
}

std::string WholePart(std::string digits, const NumberStyle& style) {
    // A lone zero counts as no digits, so minWhole decides whether it shows: 0.5 is "0.5" with
    // "0.##" but ".5" with "#.##".
    if (digits == "0") digits.clear();
    digits.insert(0, std::max(0, style.minWhole - static_cast<int>(digits.size())), '0');
    const bool isGrouped = style.isGrouped && std::ssize(digits) >= Rules().MinGroupedDigits;
    // Goes from right to left, so the places still to come do not shift, however many bytes the
    // separator has. "1234567" is cut at 4, then at 1.
    for (int place = static_cast<int>(digits.size()) - 3; isGrouped && place > 0; place -= 3) {
        digits.insert(static_cast<std::size_t>(place), Rules().Group);
    }
    return digits;
}

std::string DecimalPart(std::string digits, const NumberStyle& style) {
    while (std::ssize(digits) > style.minDecimals && digits.back() == '0') digits.pop_back();
    // When all decimals are dropped the mark goes too: 3 with "0.##" is "3", not "3.".
    return digits.empty() ? "" : std::string(Rules().DecimalMark) + digits;
}

std::string PluralArgument(const Value& count, std::string_view place) {
    // "0|item|items" yields "item" and "items". Split returns at least one piece, so there is
    // always a form to pick.
    const std::vector<std::string> forms = Split(place.substr(place.find('|') + 1), '|');
    const int form = count.IsNumber() ? PluralForm(count.AsDouble()) : 0;
    // A language may ask for more forms than the text lists; the last one then stands in. An
    // argument that is no number takes the first.
    return forms[static_cast<std::size_t>(std::min(form, static_cast<int>(forms.size()) - 1))];
}

std::string FormatArgument(std::string_view place, std::span<const Value> arguments) {
    // The first of the two marks decides, so a '|' after a ':' belongs to the number or date
    // pattern.
    const std::size_t colon = std::min(place.find_first_of(":|"), place.size());
    const int index = Value(place.substr(0, colon)).AsInt();
    if (index < 0 || index >= std::ssize(arguments)) throw Error("There is no argument for {{{}}}", place);
    const Value& argument = arguments[index];
    if (colon < place.size() && place[colon] == '|') return PluralArgument(argument, place);
    // With no mark, `colon` is already the size, and the min keeps substr in range and the pattern
    // empty. Arguments that are neither numbers nor timestamps ignore their pattern.
    const std::string_view pattern = place.substr(std::min(colon + 1, place.size()));
    if (argument.IsNumber() && !pattern.empty()) return FormatNumber(argument.AsDouble(), pattern);
    if (argument.IsTimestamp() && !pattern.empty()) return FormatDate(argument.AsDateTime(), pattern);
    return argument.ToString();
}

/// Walks a pattern, handing on each letter of its text ("{{" and "}}" as one brace) and each place between
/// braces.
template <class OnLetter, class OnPlace>
void ScanPattern(std::string_view pattern, OnLetter onLetter, OnPlace onPlace) {
    while (!pattern.empty()) {
        std::size_t used = 1;
        // Doubled braces are tested first, or "{{" would open a place. The index hands on the
        // second brace and raises `used` to 2.
        if (pattern.starts_with("{{") || pattern.starts_with("}}")) {
            onLetter(pattern[used++]);
        } else if (pattern.front() == '{') {
            // A place ends at the first closing brace, so it cannot contain one. A single '}'
            // outside a place is plain text.
            const std::size_t close = pattern.find('}');
            if (close == std::string_view::npos) throw Error("A brace is not closed in \"{}\"", pattern);
            onPlace(pattern.substr(1, close - 1));
            used = close + 1;
        } else {
            onLetter(pattern.front());
        }
        pattern.remove_prefix(used);
    }
}

}  // namespace

void UseLanguage(std::string_view code) {
    // Drops the region: "pt-BR" is looked up as "pt".
    const std::string_view language = code.substr(0, code.find('-'));
    const auto found = std::ranges::find(kLanguages, language, &LanguageRules::Code);
    *languageInUse = found == std::end(kLanguages) ? nullptr : &*found;
}

int PluralForm(double count) {
    return Rules().Plural(count);
}

std::string FormatNumber(double number, std::string_view pattern) {
    // Infinity and NaN have no digits to lay out, so they skip the pattern.
    if (pattern.empty() || !std::isfinite(number)) return Value(number).ToString();
    const std::optional<NumberStyle> standard = StandardStyle(pattern);
    const NumberStyle style = standard ? *standard : PictureStyle(pattern);
    // Only a percent sign after the digits scales the number; one in the prefix is mere text.
    if (Contains(style.suffix, "%")) number *= 100;

    // Halves round away from zero, as people round them.
    const double unit = std::pow(10.0, style.maxDecimals);
    // Done before fmt sees the number, since fmt would write 0.125 with two decimals as 0.12; this
    // gives 0.13.
    const double rounded = std::round(std::abs(number) * unit) / unit;
    const std::vector<std::string> parts = Split(fmt::format("{:.{}f}", rounded, style.maxDecimals), '.');
    // The sign looks at the rounded value, so -0.001 with "0.00" is "0.00", not "-0.00". It stands
    // before the prefix, as in "-$5".
    return (number < 0 && rounded != 0 ? "-" : "") + style.prefix + WholePart(parts[0], style) +
           DecimalPart(parts.size() > 1 ? parts[1] : "", style) + style.suffix;
}

std::string FormatDate(DateTime time, std::string_view pattern) {
    using namespace std::chrono;
    constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const sys_time<milliseconds> instant{milliseconds(time.UnixMilliseconds)};
    // Days are UTC. Flooring, unlike truncation, keeps the clock positive before 1970: one
    // millisecond before the epoch is 31 December, 23:59:59.
    const year_month_day date{floor<days>(instant)};
    const hh_mm_ss clock{instant - floor<days>(instant)};
    // Order matters, as each symbol is replaced in the result of the last: "MMM" must precede
    // "MM", and "dd" precede "d". The month names contain none of the symbols that follow them.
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
    ScanPattern(
        pattern, [&](char letter) { text += letter; },
        [&](std::string_view place) { text += FormatArgument(place, arguments); });
    return text;
}

std::vector<std::string> Places(std::string_view pattern) {
    std::vector<std::string> places;
    // Places come back whole, with format or forms, in order and with repeats: "{0:n2} {0}" gives
    // "0:n2" and "0".
    ScanPattern(pattern, [](char) {}, [&](std::string_view place) { places.emplace_back(place); });
    return places;
}

}  // namespace vm::Text
