/*
 * Turns JSON text or MessagePack bytes into a Value tree and back. Both decoders go through Read,
 * which checks the length and lets the parser library send its events to a Builder; the builder
 * fills containers in place and throws CodecError once a limit is passed. The encoders walk the
 * tree recursively with JsonWriter or Packer, carrying the depth along and appending to one
 * string. MessagePack brings timestamps back as timestamps, whereas JSON writes them as plain
 * numbers.
 */
#include "core/Codec.h"

#include <bit>
#include <cmath>
#include <limits>
#include <variant>

#include <nlohmann/json.hpp>

namespace vm {
namespace {

using Parser = nlohmann::json;

/// No honest tree is this deep; one that holds itself is.
constexpr int kDeepestWritten = 256;
constexpr std::uint8_t kTimestampExtension = 0xff;
constexpr std::int64_t kNanosecondsPerMillisecond = 1'000'000;

// The root is at depth 0, so 256 still passes and 257 throws. Without this, a list that holds
// itself would recurse until the stack ran out.
void CheckWrittenDepth(int depth) {
    if (depth > kDeepestWritten) throw CodecError("The value is nested too deeply to encode");
}

std::uint64_t ReadBigEndian(std::span<const std::uint8_t> bytes) {
    std::uint64_t number = 0;
    for (const std::uint8_t byte : bytes) number = number << 8 | byte;
    return number;
}

// The length alone picks the layout: 4 bytes are unsigned seconds, 8 pack both parts into one
// number, and 12 hold nanoseconds, then signed seconds.
DateTime ReadTimestamp(std::span<const std::uint8_t> bytes) {
    std::int64_t seconds = 0;
    std::uint64_t nanoseconds = 0;
    if (bytes.size() == 4) {
        seconds = static_cast<std::int64_t>(ReadBigEndian(bytes));
    } else if (bytes.size() == 8) {
        // The upper 30 bits are nanoseconds and the lower 34 are seconds.
        nanoseconds = ReadBigEndian(bytes) >> 34;
        seconds = static_cast<std::int64_t>(ReadBigEndian(bytes) & ((1ull << 34) - 1));
    } else if (bytes.size() == 12) {
        nanoseconds = ReadBigEndian(bytes.first(4));
        seconds = static_cast<std::int64_t>(ReadBigEndian(bytes.last(8)));
    } else {
        throw CodecError("Malformed timestamp");
    }
    // Keeps the multiplication by 1000 below from overflowing: 2^48 seconds is about 2.8e17
    // milliseconds, well inside 64 bits.
    constexpr std::int64_t kFarthestSeconds = 1ll << 48;
    if (seconds > kFarthestSeconds || seconds < -kFarthestSeconds) throw CodecError("Timestamp out of range");
    // Nanoseconds count forward even from negative seconds: -1 s with 999,000,000 ns gives -1 ms.
    // What is finer than a millisecond is cut off.
    return {seconds * 1000 + static_cast<std::int64_t>(nanoseconds) / kNanosecondsPerMillisecond};
}

/// Builds a Value from the parser's events, under the names that the parser calls.
class Builder {
public:
    explicit Builder(const CodecLimits& limits) : limits(limits) {}

    bool null() { return Add(nullptr); }
    bool boolean(bool flag) { return Add(flag); }
    bool number_integer(std::int64_t number) { return Add(number); }
    // Above the signed 64-bit maximum the number becomes a double and may lose its last digits:
    // 2^63 + 1 turns into 2^63.
    bool number_unsigned(std::uint64_t number) {
        return number <= std::numeric_limits<std::int64_t>::max() ? Add(number)
                                                                  : Add(static_cast<double>(number));
    }
    bool number_float(double number, const std::string&) { return Add(number); }
    bool string(std::string& text) { return Add(std::move(text)); }
    bool binary(Parser::binary_t& bytes) {
        if (bytes.subtype() != kTimestampExtension) throw CodecError("Unsupported binary value");
        return Add(ReadTimestamp(bytes));
    }
    // MessagePack announces how many entries follow; JSON does not.
    bool start_object(std::size_t count) {
        const Dict dict;
        dict.Reserve(Announced(count));
        return Open(dict);
    }
    bool start_array(std::size_t count) {
        const List list;
        list.Reserve(Announced(count));
        return Open(list);
    }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(std::string& text) {
        // Keys count towards the limit as well, so {"a":1} uses three: the dictionary, the key and
        // the number.
        Count();
        nextKey = std::move(text);
        return true;
    }
    // The parser's own message quotes the input, which may hold a secret.
    bool parse_error(std::size_t position, const std::string&, const Parser::exception&) {
        throw CodecError("Malformed data at byte {}", position);
    }

    Value Root;

private:
    /// Room made ahead for a container's entries. The count comes from the data, so it is only trusted so
    /// far: a short message can announce a huge one.
    static int Announced(std::size_t count) {
        constexpr std::size_t kMostReserved = 64;
        // The largest size_t is how the parser says that the count is unknown. A count of
        // 1,000,000 reserves room for 64, and the container grows as entries really arrive.
        return count == std::numeric_limits<std::size_t>::max()
                   ? 0
                   : static_cast<int>(std::min(count, kMostReserved));
    }

    void Count() {
        if (++built > limits.Values) throw CodecError("The data holds more than {} values", limits.Values);
    }
    bool Add(Value value) {
        Count();
        // With no container open, the value is the whole document.
        if (open.empty()) {
            Root = std::move(value);
        } else if (const Dict* dict = std::get_if<Dict>(&open.back())) {
            dict->Set(nextKey, std::move(value));
        } else {
            std::get<List>(open.back()).Add(std::move(value));
        }
        return true;
    }
    template <class Container>
    bool Open(Container container) {
        // Checked before the container is added. With a depth of 1, [1] is accepted and [[1]]
        // throws at the inner bracket.
        if (std::ssize(open) >= limits.Depth)
            throw CodecError("The data is nested more than {} deep", limits.Depth);
        // Added on opening rather than on closing, because nextKey still holds this container's
        // own key; its inner keys will overwrite that. The handle kept in open shares its contents
        // with the one just added, so later entries show up in the tree.
        Add(container);
        open.emplace_back(std::move(container));
        return true;
    }
    bool Close() {
        // The container is already in its parent or in Root, so closing only makes the parent
        // current again.
        open.pop_back();
        return true;
    }

    CodecLimits limits;
    std::size_t built = 0;
    /// The handles themselves rather than Values, which would give out a copy of the handle for every entry.
    std::vector<std::variant<Dict, List>> open;
    std::string nextKey;
};

Value Read(std::string_view bytes, Parser::input_format_t format, CodecLimits limits) {
    if (bytes.size() > limits.Bytes) throw CodecError("The data is longer than {} bytes", limits.Bytes);
    Builder builder(limits);
    // The result needs no check: each event returns true, and malformed input throws from
    // parse_error. Bytes left over after the first complete value are an error too.
    Parser::sax_parse(bytes.data(), bytes.data() + bytes.size(), &builder, format);
    return builder.Root;
}

/// Writes JSON text.
struct JsonWriter {
    void Write(const Value& value, int depth) {
        CheckWrittenDepth(depth);
        switch (value.GetKind()) {
            case Value::Kind::Absent:
            case Value::Kind::Null: Out += "null"; break;
            case Value::Kind::Bool: Out += value.AsBool() ? "true" : "false"; break;
            case Value::Kind::Integer: Out += std::to_string(value.AsLong()); break;
            // The library keeps a decimal point on whole numbers, so 2.0 is written as 2.0 and is
            // read back as a floating number, not an integer.
            case Value::Kind::Floating: Out += Parser(value.AsDouble()).dump(); break;
            case Value::Kind::String: WriteText(value.AsString()); break;
            case Value::Kind::List: WriteList(value.AsList(), depth); break;
            case Value::Kind::Dict: WriteDict(value.AsDict(), depth); break;
            case Value::Kind::Timestamp: Out += std::to_string(value.AsDateTime().UnixMilliseconds); break;
        }
    }
    void WriteText(const std::string& text) {
        // Invalid UTF-8 is replaced by the replacement character; the library's default would
        // throw. Other non-ASCII text is written as it is, not as escapes.
        Out += Parser(text).dump(-1, ' ', false, Parser::error_handler_t::replace);
    }
    void WriteList(const List& list, int depth) {
        Out += '[';
        for (const Value& item : list) {
            if (&item != list.begin()) Out += ',';
            BreakLine(depth + 1);
            Write(item, depth + 1);
        }
        // The closing bracket lines up with the line that opened the list, and an empty list stays
        // [] even when indented.
        if (!list.IsEmpty()) BreakLine(depth);
        Out += ']';
    }
    void WriteDict(const Dict& dict, int depth) {
        Out += '{';
        for (const DictEntry& entry : dict) {
            if (&entry != dict.begin()) Out += ',';
            BreakLine(depth + 1);
            WriteText(entry.Key);
            Out += IsIndented ? ": " : ":";
            Write(entry.Value, depth + 1);
        }
        if (!dict.IsEmpty()) BreakLine(depth);
        Out += '}';
    }
    void BreakLine(int depth) {
        if (IsIndented) Out.append("\n").append(std::size_t{2} * depth, ' ');
    }

    bool IsIndented;
    std::string Out;
};

/// Writes MessagePack. The tags are the format's own.
struct Packer {
    void Write(const Value& value, int depth) {
        CheckWrittenDepth(depth);
        switch (value.GetKind()) {
            case Value::Kind::Absent:
            case Value::Kind::Null: Put(0xc0); break;
            case Value::Kind::Bool: Put(value.AsBool() ? 0xc3 : 0xc2); break;
            case Value::Kind::Integer: WriteInteger(value.AsLong()); break;
            // The bits are copied as they are, so the double comes back exactly, infinities
            // included.
            case Value::Kind::Floating: Put(0xcb, std::bit_cast<std::uint64_t>(value.AsDouble()), 8); break;
            case Value::Kind::String: WriteText(value.AsString()); break;
            case Value::Kind::List:
                WriteCount(value.AsList().Count(), 0x90, 16, 0xdc);
                for (const Value& item : value.AsList()) Write(item, depth + 1);
                break;
            case Value::Kind::Dict:
                WriteCount(value.AsDict().Count(), 0x80, 16, 0xde);
                for (const auto& [key, item] : value.AsDict()) {
                    WriteText(key);
                    Write(item, depth + 1);
                }
                break;
            case Value::Kind::Timestamp: WriteTimestamp(value.AsDateTime()); break;
        }
    }
    // Picks the shortest of the signed forms. From -32 to 127 the low byte is the whole encoding:
    // 5 is 05 and -1 is ff. Beyond that a tag comes first, so 200 becomes d1 00 c8.
    void WriteInteger(std::int64_t number) {
        if (number >= -32 && number < 128) return Put(static_cast<std::uint8_t>(number));
        if (std::in_range<std::int16_t>(number)) return Put(0xd1, number, 2);
        if (std::in_range<std::int32_t>(number)) return Put(0xd2, number, 4);
        Put(0xd3, number, 8);
    }
    void WriteText(const std::string& text) {
        WriteCount(text.size(), 0xa0, 32, 0xda);
        Out += text;
    }
    /// A small count sits in its tag. The tag of a 32-bit count follows that of a 16-bit one.
    void WriteCount(std::size_t count, std::uint8_t smallTag, std::size_t smallEnd, std::uint8_t tag16) {
        if (count < smallEnd) return Put(smallTag | count);
        if (count <= 0xffff) return Put(tag16, count, 2);
        Put(tag16 + 1, count, 4);
    }
    void WriteTimestamp(DateTime time) {
        // Brings the remainder into 0 to 999 for times before 1970 too, since the nanoseconds are
        // unsigned. For -1 ms it is 999, and the seconds below become (-1 - 999) / 1000 = -1.
        const std::int64_t milliseconds = (time.UnixMilliseconds % 1000 + 1000) % 1000;
        // The 12 counts the 4 bytes of nanoseconds and 8 of seconds, not the extension type
        // between the length and them.
        Put(0xc7, 12, 1);
        Put(kTimestampExtension, milliseconds * kNanosecondsPerMillisecond, 4);
        PutNumber((time.UnixMilliseconds - milliseconds) / 1000, 8);
    }
    void Put(std::uint8_t tag, std::uint64_t number = 0, int size = 0) {
        Out += static_cast<char>(tag);
        PutNumber(number, size);
    }
    // Writes the lowest size bytes, highest first: 0x1234 in 2 bytes gives 12 34. Negative numbers
    // arrive in two's complement, so their low bytes are right at any width that holds them. A
    // size of 0 writes nothing.
    void PutNumber(std::uint64_t number, int size) {
        while (size-- > 0) Out += static_cast<char>(number >> 8 * size);
    }

    std::string Out;
};

}  // namespace

Value Json::Parse(std::string_view text, CodecLimits limits) {
    return Read(text, Parser::input_format_t::json, limits);
}

std::string Json::Write(const Value& value, Layout layout) {
    JsonWriter writer{.IsIndented = layout == Layout::Indented};
    writer.Write(value, 0);
    // Out is a member, so returning it without the move would copy the whole text.
    return std::move(writer.Out);
}

Value MessagePack::Decode(std::string_view bytes, CodecLimits limits) {
    return Read(bytes, Parser::input_format_t::msgpack, limits);
}

std::string MessagePack::Encode(const Value& value) {
    Packer packer;
    packer.Write(value, 0);
    return std::move(packer.Out);
}

}  // namespace vm
