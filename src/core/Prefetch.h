// A walk over thousands of objects scattered on the heap waits for each one's memory in turn, since what it
// does with one is too long for the processor to reach the next. Asking for the memory of one several steps
// ahead lets those waits overlap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vm {

constexpr std::size_t kCacheLineBytes = 64;

/// Starts loading every cache line that [address, address + bytes) touches, and waits for none. Reads nothing
/// and never faults, so the address may be that of something gone, or null.
inline void Prefetch(const void* address, std::size_t bytes = 1) {
    const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(address);
    // Steps of a line from the start, which a constant size unrolls, and the last byte's line, which they
    // miss when the start is not at a line's start.
    for (std::size_t offset = 0; offset < bytes; offset += kCacheLineBytes) {
        __builtin_prefetch(reinterpret_cast<const void*>(start + offset));
    }
    if (bytes > 1) __builtin_prefetch(reinterpret_cast<const void*>(start + bytes - 1));
}

}  // namespace vm
