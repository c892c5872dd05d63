// The one untyped tree: documents, replies, room messages and content.
// - Dict and List are shared handles: a copy is the same container, edited in place. Clone() copies deeply.
// - A Dict keeps insertion order. A read never inserts. Absent differs from null.
// - A wrong type, a missing value or an index out of range throws ValueError.
#pragma once

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "core/Error.h"
#include "core/Time.h"

namespace vm {

class Value;
struct DictEntry;

/// A value was absent, or not what its reader expected.
class ValueError : public Error {
public:
    using Error::Error;
};

/// A shared sequence of values. `List{list}` is a list that holds a list: copy a handle with `=`.
class List {
public:
    List();
    List(std::initializer_list<Value> values);
    /// From any range of things that make a Value.
    template <class Range>
    static List From(const Range& range) {
        List list;
        for (const auto& item : range) list.Add(item);
        return list;
    }

    int Count() const;
    bool IsEmpty() const { return Count() == 0; }
    const Value& operator[](std::int64_t index) const;
    bool Contains(const Value& value) const { return IndexOf(value) >= 0; }
    /// -1 when it is not there.
    int IndexOf(const Value& value) const;
    std::vector<std::string> ToStrings() const;

    void Add(Value value) const;
    void Insert(int index, Value value) const;
    void Set(int index, Value value) const;
    void RemoveAt(int index) const;
    /// Removes the first equal value.
    bool Remove(const Value& value) const;
    void Clear() const;
    /// Makes room for so many items in all, so that adding them does not move the others.
    void Reserve(int count) const;
    List Clone() const;

    /// Adding or removing during a loop over the same list is not allowed.
    const Value* begin() const;
    const Value* end() const;
    bool operator==(const List& other) const;

private:
    std::shared_ptr<std::vector<Value>> items;
};

/// A shared map from text to values: `Dict{{"x", 1}, {"name", name}}`, `for (auto& [key, value] : dict)`.
class Dict {
public:
    Dict();
    Dict(std::initializer_list<DictEntry> entries);

    int Count() const;
    bool IsEmpty() const { return Count() == 0; }
    bool Contains(std::string_view key) const;
    /// Absent for a missing key. The reference lasts until the dictionary is next changed.
    const Value& operator[](std::string_view key) const;
    /// Throws, naming the key, when it is missing.
    const Value& At(std::string_view key) const;
    std::vector<std::string> Keys() const;

    // The value converted as by Value's As...(), or the fallback when it is absent or null.
    bool GetBool(std::string_view key, bool fallback = false) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    std::int64_t GetLong(std::string_view key, std::int64_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    double GetDouble(std::string_view key, double fallback = 0) const;
    /// The text form of any value.
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    DateTime GetDateTime(std::string_view key, DateTime fallback = {}) const;
    /// An empty container, which is not inserted, when the value is absent or null.
    Dict GetDict(std::string_view key) const;
    List GetList(std::string_view key) const;

    // When the key is there (null too), these convert its value into `out`; otherwise `out` stays as it was.
    bool TryGetValue(std::string_view key, Value& out) const;
    bool TryGetBool(std::string_view key, bool& out) const;
    bool TryGetInt(std::string_view key, int& out) const;
    bool TryGetFloat(std::string_view key, float& out) const;
    /// A fixed number is an integer count of hundredths.
    bool TryGetFixedNumber(std::string_view key, float& out) const;
    bool TryGetFixedNumber(std::string_view key, int& out) const;
    /// Only text, or null (which reads as empty).
    bool TryGetString(std::string_view key, std::string& out) const;

    /// Setting an absent value removes the key.
    void Set(std::string_view key, Value value) const;
    /// Sets every entry of `other`.
    void SetAll(const Dict& other) const;
    /// The container under the key, inserted when the value is absent or null.
    Dict EnsureDict(std::string_view key) const;
    List EnsureList(std::string_view key) const;
    bool Remove(std::string_view key) const;
    void Clear() const;
    /// Makes room for so many entries in all, so that adding them does not move the others.
    void Reserve(int count) const;
    Dict Clone() const;

    /// Adding or removing during a loop over the same dictionary is not allowed.
    const DictEntry* begin() const;
    const DictEntry* end() const;
    /// By content, whatever the order.
    bool operator==(const Dict& other) const;

private:
    struct Table;
    std::shared_ptr<Table> table;
};

/// Absent, null, a boolean, an integer, a floating number, text, a list, a dictionary or a timestamp.
class Value {
public:
    enum class Kind { Absent, Null, Bool, Integer, Floating, String, List, Dict, Timestamp };

    Value();
    Value(std::nullptr_t);
    template <std::same_as<bool> B>
    Value(B flag) : Value(Flag{flag}) {}
    template <std::integral I>
        requires(!std::same_as<I, bool>)
    Value(I number) : Value(Whole{static_cast<std::int64_t>(number)}) {}
    template <std::floating_point F>
    Value(F number) : Value(Fractional{number}) {}
    Value(const char* text);
    Value(std::string_view text);
    Value(std::string text);
    Value(List list);
    Value(Dict dict);
    Value(DateTime timestamp);
    Value(const Value&);
    Value(Value&&) noexcept;
    Value& operator=(const Value&);
    Value& operator=(Value&&) noexcept;
    ~Value();

    Kind GetKind() const { return static_cast<Kind>(data.index()); }
    bool IsAbsent() const { return GetKind() == Kind::Absent; }
    bool IsNull() const { return GetKind() == Kind::Null; }
    /// Neither absent nor null.
    bool HasValue() const { return !IsAbsent() && !IsNull(); }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsInteger() const { return GetKind() == Kind::Integer; }
    bool IsNumber() const { return IsInteger() || GetKind() == Kind::Floating; }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsList() const { return GetKind() == Kind::List; }
    bool IsDict() const { return GetKind() == Kind::Dict; }
    bool IsTimestamp() const { return GetKind() == Kind::Timestamp; }
    /// An integer from `least` to `most`, as a count or an index from a client must be before it is used: the
    /// As...() below would also take a fraction, text or null for one.
    bool IsWholeIn(std::int64_t least, std::int64_t most) const;

    // Numbers, booleans and the text of either convert into each other, and null gives zero. Integers round
    // to the nearest, ties to even, and must be in range. Anything else throws, absent too.
    bool AsBool() const;
    int AsInt() const;
    std::int64_t AsLong() const;
    float AsFloat() const;
    double AsDouble() const;
    float AsFixedNumber() const { return static_cast<float>(AsInt()) / 100; }
    /// A timestamp, or a number read as document time.
    DateTime AsDateTime() const;

    // These convert nothing.
    const std::string& AsString() const;
    List AsList() const;
    Dict AsDict() const;

    /// The entry of a dictionary. Absent and null have no entries, so `doc["a"]["b"].HasValue()` is safe.
    const Value& operator[](std::string_view key) const;
    const Value& operator[](int index) const;

    /// Text as it is, a number in its shortest form, "True" or "False", a container much like JSON, else "".
    std::string ToString() const;
    Value Clone() const;
    /// By content; 1 equals 1.0.
    bool operator==(const Value& other) const;

    /// Where an authored value was written, as the content loader numbers places. 0 elsewhere.
    std::uint32_t Origin = 0;

private:
    struct Flag {
        bool value;
    };
    struct Whole {
        std::int64_t value;
    };
    struct Fractional {
        double value;
    };
    explicit Value(Flag flag);
    explicit Value(Whole number);
    explicit Value(Fractional number);
    [[noreturn]] void ThrowExpected(std::string_view expected) const;

    std::variant<std::monostate, std::nullptr_t, bool, std::int64_t, double, std::string, List, Dict,
                 DateTime>
        data;
};

/// One key of a dictionary with its value.
struct DictEntry {
    std::string Key;
    vm::Value Value;
};

/// How test failures show a value.
void PrintTo(const Value& value, std::ostream* out);

}  // namespace vm

template <>
struct fmt::formatter<vm::Value> : fmt::formatter<fmt::string_view> {
    auto format(const vm::Value& value, format_context& context) const {
        return fmt::formatter<fmt::string_view>::format(value.ToString(), context);
    }
};
