/*
 * Checks where objects made with New land while a Cluster is in scope, and when they end. The
 * first test measures two blobs in one cluster, then uses that size for a block that a third blob
 * must overflow. The second reads a blob after its last owner has let go and expects the address
 * sanitizer to stop the process.
 */
#include <gtest/gtest.h>

#include "core/Ref.h"

namespace vm {
namespace {

struct Blob : Object {
    char bytes[100] = {};
};

std::ptrdiff_t Distance(const Ptr<Blob>& from, const Ptr<Blob>& to) {
    return reinterpret_cast<const char*>(to.Get()) - reinterpret_cast<const char*>(from.Get());
}

// What a cluster leaks, frees twice or frees the wrong way, the sanitizers of the check build report.
TEST(ClusterTest, ObjectsLieSideBySideUntilTheBlockIsFullAndEndWhenTheirOwnersLetGo) {
    // Measured, not computed from sizeof, so that whatever Used counts beside each object is
    // included.
    std::size_t twoBlobs;
    {
        const Cluster measuring(0);
        const Ptr<Blob> first = New<Blob>();
        const Ptr<Blob> second = New<Blob>();
        twoBlobs = measuring.Used();
    }
    Ptr<Blob> first, second, third, inner;
    {
        const Cluster cluster(twoBlobs);
        first = New<Blob>();
        {
            const Cluster nested(0);
            inner = New<Blob>();
        }
        second = New<Blob>();
        third = New<Blob>();
        // Used also counts the third blob, which did not fit, but not the one made under the
        // nested cluster.
        EXPECT_EQ(cluster.Used(), twoBlobs * 3 / 2);
    }
    EXPECT_EQ(Distance(first, second), static_cast<std::ptrdiff_t>(twoBlobs / 2));
    for (const Ptr<Blob>& outside : {inner, third}) {
        const std::ptrdiff_t distance = Distance(first, outside);
        EXPECT_TRUE(distance < 0 || distance >= static_cast<std::ptrdiff_t>(twoBlobs));
    }

    const Ref<Blob> watcher = second;
    first = nullptr;
    second = nullptr;
    EXPECT_FALSE(watcher);
    EXPECT_EQ(watcher.Get(), nullptr);
}

TEST(ClusterTest, AnObjectThatIsReadAfterItEndedIsCaughtAsOnTheHeap) {
#if !defined(__SANITIZE_ADDRESS__) && !__has_feature(address_sanitizer)
    GTEST_SKIP() << "Only the address checks see it";
#endif
    const Cluster cluster(1024);
    const Ptr<Blob> neighbour = New<Blob>();
    Ptr<Blob> ended = New<Blob>();
    // Taken while the blob still lives, since its Ptr is null afterwards; volatile keeps the
    // compiler from dropping the unused read.
    const volatile char* bytes = ended->bytes;
    ended = nullptr;
    EXPECT_DEATH(static_cast<void>(bytes[0]), "use-after-poison");
}

}  // namespace
}  // namespace vm
