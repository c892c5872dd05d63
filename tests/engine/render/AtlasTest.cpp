/*
 * Checks how a skyline packs rectangles into a square page, first by exact corners on a small page
 * and then by overlap and fill on a large one.
 */
#include <gtest/gtest.h>

#include "engine/render/Atlas.h"

namespace vm {
namespace {

TEST(AtlasTest, APictureGoesAsHighAsItFitsBesideTallerOnes) {
    Skyline page(100);
    // The first three leave the skyline at 50 on the left and 60 on the right, so the full-width
    // strip rests at 60. The refused 80x30 would need 80 + 30 = 110 rows; it must leave the
    // skyline unchanged, as 70x20 still fits at (30, 80) and completes the page.
    const std::pair<glm::ivec2, std::optional<glm::ivec2>> cases[] = {
        {{60, 50}, glm::ivec2(0, 0)},   {{40, 30}, glm::ivec2(60, 0)}, {{40, 30}, glm::ivec2(60, 30)},
        {{100, 20}, glm::ivec2(0, 60)}, {{30, 20}, glm::ivec2(0, 80)}, {{80, 30}, std::nullopt},
        {{70, 20}, glm::ivec2(30, 80)}, {{1, 1}, std::nullopt},
    };
    for (const auto& [size, corner] : cases) EXPECT_EQ(page.Place(size), corner) << size.x << "x" << size.y;
}

TEST(AtlasTest, PicturesNeverOverlapAndFillMostOfAPage) {
    constexpr int kSide = 2048;
    Skyline page(kSide);
    std::vector<std::pair<glm::ivec2, glm::ivec2>> placed;
    // Backdrops and icons in the sizes that pictures are drawn at, and glyphs of a few sizes between them.
    const glm::ivec2 sizes[] = {{960, 1024}, {192, 192}, {512, 257}, {1024, 759}, {768, 768}, {64, 64},
                                {128, 128},  {96, 96},   {48, 48},   {384, 384},  {256, 130}};
    int area = 0;
    for (int count = 0; count < 3000; ++count) {
        const bool isBackdrop = count < std::ssize(sizes);
        // The eleven large pictures come first and must all find room. The glyphs, 40 to 62 wide,
        // are more than the rest of the page can hold, so refusals among them are expected.
        const glm::ivec2 size = isBackdrop ? sizes[count] : glm::ivec2(40 + count % 23, 60);
        const std::optional<glm::ivec2> corner = page.Place(size);
        ASSERT_TRUE(corner || !isBackdrop) << "no room for " << size.x << "x" << size.y;
        if (!corner) continue;
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(*corner, glm::ivec2(0))) &&
                    glm::all(glm::lessThanEqual(*corner + size, glm::ivec2(kSide))));
        for (const auto& [other, otherSize] : placed) {
            // Two boxes are apart if one starts at or beyond the other's end on either axis;
            // sharing an edge is allowed.
            const bool isApart = glm::any(glm::greaterThanEqual(*corner, other + otherSize)) ||
                                 glm::any(glm::greaterThanEqual(other, *corner + size));
            ASSERT_TRUE(isApart) << "at " << corner->x << "," << corner->y;
        }
        placed.emplace_back(*corner, size);
        area += size.x * size.y;
    }
    EXPECT_GT(area, kSide * kSide / 10 * 9);
}

}  // namespace
}  // namespace vm
