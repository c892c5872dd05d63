/*
 * Stores, converts, compares and prints the untyped value. Conversions start from the kind held in
 * `data`: AsInt and AsDateTime go through AsLong, while AsFloat and AsLong fall back on AsDouble,
 * so a rule for numbers set there reaches them all. What no branch accepts ends in ThrowExpected.
 * ToString and the printing helpers call each other, which writes nested containers out
 * recursively.
 */
#include "core/Value.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <ostream>

#include "core/Text.h"

namespace vm {
namespace {

/// Two to the 63rd: the first floating number that no integer holds.
constexpr double kIntegerLimit = 9223372036854775808.0;

// The whole text has to parse: "12" gives 12, while "12px", " 12", "+12" and "" give nothing. As
// an integer "12.5" gives nothing either, because parsing stops at the point.
template <class Number>
std::optional<Number> ParseNumber(std::string_view text) {
    Number number{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return number;
}

// Absent and null both print as null here, where ToString would leave a gap in the list.
std::string Quoted(const Value& value) {
    if (value.IsString()) return '"' + value.AsString() + '"';
    return value.HasValue() ? value.ToString() : "null";
}

std::string DescribeList(const List& list) {
    std::vector<std::string> items;
    for (const Value& item : list) items.push_back(Quoted(item));
    return '[' + Text::Join(items, ", ") + ']';
}

std::string DescribeDict(const Dict& dict) {
    std::vector<std::string> entries;
    for (const auto& [key, value] : dict) entries.push_back(fmt::format("\"{}\": {}", key, Quoted(value)));
    return '{' + Text::Join(entries, ", ") + '}';
}

}  // namespace

Value::Value() = default;
Value::Value(std::nullptr_t) : data(nullptr) {}
Value::Value(Flag flag) : data(flag.value) {}
Value::Value(Whole number) : data(number.value) {}
Value::Value(Fractional number) : data(number.value) {}
// `text` must point to a string, because std::string cannot be made from a null pointer. A literal
// nullptr picks the constructor for null instead.
Value::Value(const char* text) : data(std::string(text)) {}
Value::Value(std::string_view text) : data(std::string(text)) {}
Value::Value(std::string text) : data(std::move(text)) {}
Value::Value(List list) : data(std::move(list)) {}
Value::Value(Dict dict) : data(std::move(dict)) {}
Value::Value(DateTime timestamp) : data(timestamp) {}
Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(Value&&) noexcept = default;
Value::~Value() = default;

Value& Value::operator=(const Value& other) {
    // Through a copy, since `other` may live inside the container that this value is about to let go of.
    return *this = Value(other);
}

// kKinds is indexed by the variant's alternative, so its order has to follow that of `data` and
// Kind.
void Value::ThrowExpected(std::string_view expected) const {
    constexpr std::string_view kKinds[] = {"nothing", "null",   "a boolean",    "a number",   "a number",
                                           "text",    "a list", "a dictionary", "a timestamp"};
    throw ValueError("expected {}, found {}", expected, kKinds[data.index()]);
}

// Any number but zero is true. Text is matched against the two words only, so "1" throws here
// although AsDouble reads it as 1.
bool Value::AsBool() const {
    if (const auto* flag = std::get_if<bool>(&data)) return *flag;
    if (IsNumber() || IsNull()) return AsDouble() != 0;
    if (IsString() && Text::EqualsIgnoreCase(AsString(), "True")) return true;
    if (IsString() && Text::EqualsIgnoreCase(AsString(), "False")) return false;
    ThrowExpected("true or false");
}

bool Value::IsWholeIn(std::int64_t least, std::int64_t most) const {
    const auto* whole = std::get_if<std::int64_t>(&data);
    return whole && *whole >= least && *whole <= most;
}

// Rounding comes before the range check: 3000000000 throws instead of wrapping around.
int Value::AsInt() const {
    const std::int64_t number = AsLong();
    if (!std::in_range<int>(number)) throw ValueError("{} is out of range", number);
    return static_cast<int>(number);
}

// Integers, and text that holds one, are read without a detour through double, which is exact only
// up to 2 to the 53rd: "9007199254740993" would come back as 9007199254740992.
std::int64_t Value::AsLong() const {
    if (const auto* whole = std::get_if<std::int64_t>(&data)) return *whole;
    if (IsString()) {
        if (const auto whole = ParseNumber<std::int64_t>(AsString())) return *whole;
    }
    const double rounded = std::nearbyint(AsDouble());
    // The test is negated so that NaN, which fails both comparisons, throws as well. Without it
    // the cast below would be undefined for numbers beyond the range.
    if (!(rounded >= -kIntegerLimit && rounded < kIntegerLimit))
        throw ValueError("{} is out of range", rounded);
    return static_cast<std::int64_t>(rounded);
}

float Value::AsFloat() const {
    return static_cast<float>(AsDouble());
}

double Value::AsDouble() const {
    if (const auto* fractional = std::get_if<double>(&data)) return *fractional;
    if (const auto* whole = std::get_if<std::int64_t>(&data)) return static_cast<double>(*whole);
    if (const auto* flag = std::get_if<bool>(&data)) return *flag ? 1 : 0;
    if (IsNull()) return 0;
    if (IsString()) {
        if (const auto number = ParseNumber<double>(AsString())) return *number;
    }
    ThrowExpected("a number");
}

// Because AsLong does the reading, a fraction is rounded first, and numeric text works too.
DateTime Value::AsDateTime() const {
    if (const auto* timestamp = std::get_if<DateTime>(&data)) return *timestamp;
    return DateTime::FromDocumentTime(AsLong());
}

// The reference points into this value and lasts until it is changed or destroyed.
const std::string& Value::AsString() const {
    if (const auto* text = std::get_if<std::string>(&data)) return *text;
    ThrowExpected("text");
}

List Value::AsList() const {
    if (const auto* list = std::get_if<List>(&data)) return *list;
    ThrowExpected("a list");
}

Dict Value::AsDict() const {
    if (const auto* dict = std::get_if<Dict>(&data)) return *dict;
    ThrowExpected("a dictionary");
}

const Value& Value::operator[](std::string_view key) const {
    // Static, so that the reference handed out for an absent or null value outlives the call and
    // can be indexed again.
    static const Value kAbsent;
    if (const auto* dict = std::get_if<Dict>(&data)) return (*dict)[key];
    if (!HasValue()) return kAbsent;
    ThrowExpected(fmt::format("a dictionary with \"{}\"", key));
}

// Unlike the lookup by key, this throws for absent and null too.
const Value& Value::operator[](int index) const {
    if (const auto* list = std::get_if<List>(&data)) return (*list)[index];
    ThrowExpected("a list");
}

std::string Value::ToString() const {
    switch (GetKind()) {
        case Kind::Bool: return AsBool() ? "True" : "False";
        case Kind::Integer: return std::to_string(AsLong());
        // 0.1f is stored as 0.10000000149011612. It survives the trip through float unchanged, so
        // the float is printed, as 0.1. A double such as 0.123456789 does not survive it and is
        // printed in full.
        case Kind::Floating:
            // Most were floats before they were stored, and 0.1f should read as 0.1.
            return AsFloat() == AsDouble() ? fmt::format("{}", AsFloat()) : fmt::format("{}", AsDouble());
        case Kind::String: return AsString();
        case Kind::List: return DescribeList(AsList());
        case Kind::Dict: return DescribeDict(AsDict());
        case Kind::Timestamp: return Text::FormatDate(AsDateTime(), "yyyy-MM-dd HH:mm:ss");
        default: return "";
    }
}

// A value built from a cloned container starts with Origin 0, so the origin is carried over by
// hand.
Value Value::Clone() const {
    Value copy = IsList() ? Value(AsList().Clone()) : IsDict() ? Value(AsDict().Clone()) : *this;
    copy.Origin = Origin;
    return copy;
}

// Variants that hold different alternatives are never equal, so an integer and a floating number
// are compared as doubles first. Origin takes no part.
bool Value::operator==(const Value& other) const {
    if (IsNumber() && other.IsNumber() && GetKind() != other.GetKind()) return AsDouble() == other.AsDouble();
    return data == other.data;
}

void PrintTo(const Value& value, std::ostream* out) {
    *out << (value.IsAbsent() ? "absent" : Quoted(value));
}

}  // namespace vm
