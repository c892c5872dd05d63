/*
 * Checks how a token pool refills over time, with a fixed time passed in as now and the limits
 * taken from the game's config. The catch-up function changes the record it is given, and the
 * manager does the same to a player document, so the tests read results back from those Dicts.
 */
#include "game/foundation/content/VaultmarchConfigRootSO.h"
#include "game/liveops/season/TokenPoolManager.h"
#include "support/GameTest.h"

namespace vm {
namespace {

constexpr double kNow = 1'767'787'200;
constexpr double kInterval = 120 * 60;

class TokenPoolManagerTest : public GameTest {
protected:
    const VaultmarchConfigRootSO& root =
        *Assets::Get<const VaultmarchConfigRootSO>(VaultmarchConfigRootSO::kAddress);
    const TokenPoolConfigSO& config = *root.tokenPool;
};

TEST_F(TokenPoolManagerTest, DueIncrementsAreAddedUpToTheMaximum) {
    struct Case {
        int pool;
        double nextAt;
        int expectedPool;
        double expectedNextAt;
    };
    // An increment is 20 tokens and the maximum 200. From 100, due five hours ago, increments fall
    // due 5, 3 and 1 hours back, giving 160. From 190, one increment fills the pool, so the due
    // time moves by one interval only.
    const Case cases[] = {
        {150, kNow - 600, 170, kNow - 600 + kInterval},
        {190, kNow - 5 * 3600, 200, kNow - 5 * 3600 + kInterval},
        {100, kNow - 5 * 3600, 160, kNow - 5 * 3600 + 3 * kInterval},
        {200, kNow - 600, 200, kNow - 600},  // Full: nothing is written.
        {250, kNow - 600, 200, kNow - 600},  // Over-full from the backend: clamped.
        {120, kNow + 60, 120, kNow + 60},
    };
    for (const Case& each : cases) {
        const Dict record{{"pool", each.pool}, {"nextAt", each.nextAt}};
        EXPECT_EQ(CatchUpTokenPool(config, record, kNow), each.expectedPool) << each.pool;
        EXPECT_EQ(record, (Dict{{"pool", each.expectedPool}, {"nextAt", each.expectedNextAt}})) << each.pool;
    }
}

TEST_F(TokenPoolManagerTest, TheTimeToFullCountsWholeIncrements) {
    // The result is a point in time, or 0 for a full pool. From 150, 50 missing tokens hold two
    // whole increments of 20, hence two intervals after the next due time.
    const auto fullAt = [&](int pool) {
        return TokenPoolManager(root, {{"tokenPool", Dict{{"pool", pool}, {"nextAt", kNow}}}})
            .GetSecondsToFullTokens();
    };
    EXPECT_EQ(fullAt(200), 0);
    EXPECT_EQ(fullAt(150), kNow + 2 * kInterval);
    EXPECT_EQ(fullAt(160),
              kNow + 2 * kInterval);  // One interval late on an exact multiple, as the schedule expects.
}

TEST_F(TokenPoolManagerTest, ADocumentWithoutAPoolGetsAFullOne) {
    const Dict document;
    const TokenPoolManager pool(root, document);
    EXPECT_TRUE(pool.AreTokensFull());
    EXPECT_EQ(pool.GetSecondsToFullTokens(), 0);
    EXPECT_EQ(document["tokenPool"], Value(Dict{{"pool", 200}, {"nextAt", 0}}));
}

}  // namespace
}  // namespace vm
