// Objects made together are laid out together. While a Cluster is open, the objects made by New, their
// knots and their shared counts are taken side by side from one block, which goes when the last of them
// does; a copied subtree's frame then reads a few neighbouring cache lines instead of lines all over the
// heap. Without an open cluster, or once its block is full, each piece comes from the heap as usual.
// Clusters belong to the main thread, as objects do.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vm {

class Object;

/// The memory that a cluster lays out in. Counts the pieces of it that live.
struct ClusterBlock;

/// Memory for one piece: from the block if one is given and has room, else from the heap.
void* TakeMemory(std::size_t size, std::size_t alignment, ClusterBlock* block);
/// Gives back what TakeMemory took, told the same size, alignment and block.
void GiveMemory(void* address, std::size_t size, std::size_t alignment, ClusterBlock* block);

/// Lays out the objects made while it is open in one block. Clusters nest: the innermost one is used.
class Cluster {
public:
    /// A block of that many bytes. One of none lays nothing out, and only measures what a block would need.
    explicit Cluster(std::size_t bytes);
    ~Cluster();
    Cluster(const Cluster&) = delete;
    Cluster& operator=(const Cluster&) = delete;

    /// The block of the innermost open cluster, or null.
    static ClusterBlock* OpenBlock();
    /// The bytes that what was made in it so far takes, or would take, in a block.
    std::size_t Used() const;

private:
    ClusterBlock* block;
    Cluster* outer;
};

/// Ends an object that New made, and gives its memory back.
struct ObjectDeleter {
    ClusterBlock* Block;
    std::uint32_t Size;
    std::uint32_t Alignment;

    void operator()(Object* object) const;
};

/// Takes an object's shared count from the block of the object, so that the two lie together.
template <class T>
struct ClusterAllocator {
    using value_type = T;

    ClusterBlock* Block = nullptr;

    ClusterAllocator(ClusterBlock* block) : Block(block) {}
    template <class U>
    ClusterAllocator(const ClusterAllocator<U>& other) : Block(other.Block) {}

    T* allocate(std::size_t count) {
        return static_cast<T*>(TakeMemory(count * sizeof(T), alignof(T), Block));
    }
    void deallocate(T* address, std::size_t count) {
        GiveMemory(address, count * sizeof(T), alignof(T), Block);
    }
    template <class U>
    bool operator==(const ClusterAllocator<U>& other) const {
        return Block == other.Block;
    }
};

}  // namespace vm
