#include "core/Cluster.h"

#include <new>

#include <sanitizer/asan_interface.h>

#include "core/Object.h"

namespace vm {

struct ClusterBlock {
    /// Where the pieces start, one cache line in, so that the alignment of any piece up to a line holds in
    /// the block.
    static constexpr std::size_t kHeaderBytes = 64;

    std::size_t Capacity;
    /// Past the last piece taken, or past what would have been taken once the block is full.
    std::size_t Used = 0;
    /// Those taken with it that live, in it or (once it was full) on the heap.
    int Pieces = 0;
    bool IsOpen = true;

    std::byte* Data() { return reinterpret_cast<std::byte*>(this) + kHeaderBytes; }
    bool Holds(const void* address) {
        const auto* byte = static_cast<const std::byte*>(address);
        return byte >= Data() && byte < Data() + Capacity;
    }
};

namespace {

thread_local Cluster* innermost = nullptr;

ClusterBlock* MakeBlock(std::size_t capacity) {
    void* memory = ::operator new(ClusterBlock::kHeaderBytes + capacity, std::align_val_t{64});
    auto* block = ::new (memory) ClusterBlock{capacity};
    // A piece is open to reads and writes only while it lives, so that the address checks still see a
    // piece that is used after it was given back.
    ASAN_POISON_MEMORY_REGION(block->Data(), capacity);
    return block;
}

void FreeBlock(ClusterBlock* block) {
    ::operator delete(block, ClusterBlock::kHeaderBytes + block->Capacity, std::align_val_t{64});
}

std::size_t RoundUp(std::size_t bytes, std::size_t alignment) {
    return (bytes + alignment - 1) / alignment * alignment;
}

}  // namespace

void* TakeMemory(std::size_t size, std::size_t alignment, ClusterBlock* block) {
    if (!block) return ::operator new(size, std::align_val_t{alignment});
    // Whatever was taken with the block keeps it, even from the heap, so that giving back can ask it.
    ++block->Pieces;
    const std::size_t start = RoundUp(block->Used, alignment);
    const bool fits = alignment <= ClusterBlock::kHeaderBytes && block->Used <= block->Capacity &&
                      start + size <= block->Capacity;
    block->Used = start + size;
    if (!fits) return ::operator new(size, std::align_val_t{alignment});
    ASAN_UNPOISON_MEMORY_REGION(block->Data() + start, size);
    return block->Data() + start;
}

void GiveMemory(void* address, std::size_t size, std::size_t alignment, ClusterBlock* block) {
    if (block && block->Holds(address)) {
        ASAN_POISON_MEMORY_REGION(address, size);
    } else {
        ::operator delete(address, size, std::align_val_t{alignment});
    }
    if (block && --block->Pieces == 0 && !block->IsOpen) FreeBlock(block);
}

Cluster::Cluster(std::size_t bytes) : block(MakeBlock(bytes)), outer(innermost) {
    innermost = this;
}

Cluster::~Cluster() {
    innermost = outer;
    block->IsOpen = false;
    if (block->Pieces == 0) FreeBlock(block);
}

ClusterBlock* Cluster::OpenBlock() {
    return innermost ? innermost->block : nullptr;
}

std::size_t Cluster::Used() const {
    return block->Used;
}

void ObjectDeleter::operator()(Object* object) const {
    void* memory = dynamic_cast<void*>(object);
    object->~Object();
    GiveMemory(memory, Size, Alignment, Block);
}

}  // namespace vm
