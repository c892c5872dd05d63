// Value to and from bytes. Decoding trusts nothing: it bounds size, depth and how many values it builds, and
// throws CodecError.
#pragma once

#include <limits>

#include "core/Value.h"

namespace vm {

/// The bytes are malformed, too many, nested too deeply, or hold too many values.
class CodecError : public Error {
public:
    using Error::Error;
};

/// The most that a decoder accepts. The defaults are for what anyone may have sent; what this program wrote
/// itself opts out of the count with kTrustedLimits.
struct CodecLimits {
    std::size_t Bytes = 4 << 20;
    /// Containers inside one another.
    int Depth = 64;
    /// Of every kind, containers too, and the keys of dictionaries. Each one costs far more to build than the
    /// byte that can announce it.
    std::size_t Values = 2048;
};

/// For stored data, files and content that this program wrote itself: bounded by length and depth alone.
constexpr CodecLimits kTrustedLimits{.Values = std::numeric_limits<std::size_t>::max()};

namespace Json {

enum class Layout { Compact, Indented };

Value Parse(std::string_view text, CodecLimits limits = {});
/// A timestamp becomes its Unix milliseconds; absent, and a number that is not finite, become null.
std::string Write(const Value& value, Layout layout = Layout::Compact);

}  // namespace Json

/// Keeps every kind of Value apart, timestamps too. Absent becomes null.
namespace MessagePack {

Value Decode(std::string_view bytes, CodecLimits limits = {});
std::string Encode(const Value& value);

}  // namespace MessagePack
}  // namespace vm
