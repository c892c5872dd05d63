// A mutator that knows the shape of a message: it drops, retypes or stretches one value deep inside it.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t capacity);

namespace vm {

/// Mutates the MessagePack message in data[0, size) in place, within capacity; gives the new size. Bytes that
/// are no message are left to the fuzzer's own byte mutations.
std::size_t MutateMessage(std::uint8_t* data, std::size_t size, std::size_t capacity, unsigned seed);

}  // namespace vm
