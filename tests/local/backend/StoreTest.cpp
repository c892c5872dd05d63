#include <gtest/gtest.h>

#include "local/backend/Database.h"
#include "local/backend/Store.h"

namespace vm {
namespace {

/// A node of many children, each of a few leaves, in a database of its own.
class StoreTest : public testing::Test {
protected:
    static std::string KeyAt(int index) { return fmt::format("{:016}", index); }

    /// Writes children 0 to count - 1 under "rooms/r".
    void Fill(int count) {
        Dict children;
        for (int index = 0; index < count; ++index)
            children.Set(KeyAt(index), Dict{{"t", "chat"}, {"ts", index}, {"d", Dict{{"m", "hello"}}}});
        store.WriteNode("main", "rooms/r", children);
    }

    /// The keys of a window, and the work that reading it took.
    std::pair<std::vector<std::string>, std::int64_t> Read(const KeyRange& range) {
        const std::int64_t before = database.StepsTaken();
        std::vector<std::string> keys = store.ChildKeys("main", "rooms/r", range);
        return {keys, database.StepsTaken() - before};
    }

    Database database{""};
    ServerSettings settings;
    Random chance{1};
    Store store{database, settings, chance};
};

TEST_F(StoreTest, AWindowOnTheChildrenCostsWhatItHoldsHoweverManyTheNodeHas) {
    const struct {
        KeyRange range;
        int firstIndex;  // Of the window's keys, counted in the larger node.
        int count;
    } cases[]{
        {{.Last = 1}, 19'999, 1},
        {{.Last = 50}, 19'950, 50},
        {{.First = 21}, 0, 21},
        {{.StartAt = KeyAt(50), .First = 21}, 50, 21},
        {{.EndAt = KeyAt(70), .Last = 21}, 50, 21},
        {{.StartAt = KeyAt(50), .EndAt = KeyAt(60), .Last = 5}, 56, 5},
        {{.StartAt = KeyAt(50), .First = 30, .Last = 10}, 70, 10},
    };
    Fill(100);
    std::vector<std::int64_t> small;
    for (const auto& [range, firstIndex, count] : cases) small.push_back(Read(range).second);
    Fill(20'000);
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const auto& [range, firstIndex, count] = cases[index];
        const auto [keys, steps] = Read(range);
        std::vector<std::string> expected;
        for (int key = firstIndex; key < firstIndex + count; ++key) expected.push_back(KeyAt(key));
        EXPECT_EQ(keys, expected) << index;
        // Reading every child of a node of 20,000 takes some 400,000 steps.
        EXPECT_LE(steps, small[index] + 100) << index;
    }
}

TEST_F(StoreTest, ChildrenUpToAKeyGoAtOnceAndTheRestStay) {
    Fill(1'000);
    store.RemoveChildrenUpTo("main", "rooms/r", KeyAt(899));
    EXPECT_EQ(store.ChildKeys("main", "rooms/r", {.First = 1}), std::vector{KeyAt(900)});
    EXPECT_EQ(store.ChildKeys("main", "rooms/r", {}).size(), 100u);
    EXPECT_EQ(store.ReadNode("main", "rooms/r/" + KeyAt(999) + "/d/m"), Value("hello"));
    EXPECT_EQ(store.Flush().Nodes.back().Path, (TreePath{"rooms", "r"}));
}

}  // namespace
}  // namespace vm
