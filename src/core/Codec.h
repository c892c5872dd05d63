// Value to and from bytes. Decoding trusts nothing: it bounds size and depth, and throws CodecError.
#pragma once

#include "core/Value.h"

namespace vm {

/// The bytes are malformed, too many, or nested too deeply.
class CodecError : public Error {
public:
    using Error::Error;
};

/// The most that a decoder accepts.
struct CodecLimits {
    std::size_t Bytes = 4 << 20;
    /// Containers inside one another.
    int Depth = 64;
};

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
