// A mutator that knows the shape of a message: it drops, retypes or stretches one value deep inside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/Codec.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t capacity);

namespace vm {

/// Mutates the MessagePack message in data[0, size) in place, within capacity; gives the new size. Bytes that
/// are no message are left to the fuzzer's own byte mutations.
std::size_t MutateMessage(std::uint8_t* data, std::size_t size, std::size_t capacity, unsigned seed);

/// The input as a MessagePack list; none when it is no list.
inline std::optional<List> DecodedList(const std::uint8_t* data, std::size_t size) {
    try {
        return MessagePack::Decode({reinterpret_cast<const char*>(data), size}).AsList();
    } catch (const Error&) {
        return std::nullopt;
    }
}

}  // namespace vm

/// Has the fuzzer change a target's input as a MessagePack message, when it fuzzes.
#if VM_FUZZING
#define VM_MUTATE_AS_MESSAGE                                                              \
    extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,  \
                                                   std::size_t capacity, unsigned seed) { \
        return vm::MutateMessage(data, size, capacity, seed);                             \
    }
#else
#define VM_MUTATE_AS_MESSAGE
#endif
