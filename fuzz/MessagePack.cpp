// MessagePack: decoding stays within its limits and throws nothing but CodecError; what it decodes encodes to
// bytes that decode to the same value.
#include "Mutations.h"
#include "core/Codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vm;
    Value value;
    try {
        value =
            MessagePack::Decode({reinterpret_cast<const char*>(data), size}, {.Bytes = 1 << 16, .Depth = 16});
    } catch (const CodecError&) {
        return 0;
    }
    // Encoded twice, since a NaN equals nothing.
    const std::string bytes = MessagePack::Encode(value);
    if (MessagePack::Encode(MessagePack::Decode(bytes)) != bytes)
        throw Error("A value changed on its way through");
    return 0;
}

VM_MUTATE_AS_MESSAGE
