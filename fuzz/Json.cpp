// JSON text: decoding stays within its limits and throws nothing but CodecError; what it decodes writes back
// to text that decodes to the same value.
#include "core/Codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vm;
    Value value;
    try {
        value = Json::Parse({reinterpret_cast<const char*>(data), size}, {.Bytes = 1 << 16, .Depth = 16});
    } catch (const CodecError&) {
        return 0;
    }
    for (const Json::Layout layout : {Json::Layout::Compact, Json::Layout::Indented}) {
        const std::string text = Json::Write(value, layout);
        if (Json::Parse(text) != value)
            throw Error("{} does not read back as what it was written from", text);
    }
    return 0;
}
