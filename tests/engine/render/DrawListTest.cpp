/*
 * Checks the geometry that a draw list records, without drawing it, along with the font measures
 * and sprite sizes that layout relies on. Boxes go into the list under a transform, a clip or a
 * partial fill, and a point probe then searches the resulting triangles. Colours play no part in
 * these probes.
 */
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "support/GameTest.h"

namespace vm {
namespace {

using DrawListTest = GameTest;

constexpr Rect kSquare{{-50, -50}, {50, 50}};

// Takes the indices three at a time and asks whether the point lies strictly left of all three
// edges. Triangles wound the other way therefore don't count, nor do points exactly on an edge, so
// probes should keep clear of the seams between triangles.
bool Covers(const DrawList& list, Vec2 point) {
    for (size_t first = 0; first < list.Indices().size(); first += 3) {
        const auto corner = [&](int index) {
            // The remainder closes the triangle: edge 2 runs from corner 2 back to corner 0.
            return list.Vertices()[list.Indices()[first + index % 3]].Position;
        };
        const auto isLeftOf = [&](int edge) {
            return glm::cross(corner(edge + 1) - corner(edge), Vec3(point, 0) - corner(edge)).z > 0;
        };
        if (isLeftOf(0) && isLeftOf(1) && isLeftOf(2)) return true;
    }
    return false;
}

TEST_F(DrawListTest, PartialFillsGrowFromTheirSide) {
    // Clockwise from the top: upper right, lower right, lower left, upper left.
    const Vec2 probes[] = {{17, 31}, {31, -17}, {-17, -31}, {-31, 17}};
    // Seen clockwise from the top, the probes lie at about 29, 119, 209 and 299 degrees. A
    // clockwise 0.7 ends at 252 and takes the first three; counterclockwise it reaches back to 108
    // and takes the last three. A quarter from the right covers x above 25, where only the second
    // probe lies. An amount that is not a number fills nothing.
    const std::pair<PartialFill, std::string> cases[] = {
        {{0.5f, FillMethod::Left}, "..##"},       {{0.25f, FillMethod::Right}, ".#.."},
        {{0.25f, FillMethod::Bottom}, "..#."},    {{0.5f, FillMethod::Top}, "#..#"},
        {{0.25f, FillMethod::Clockwise}, "#..."}, {{0.5f, FillMethod::Clockwise}, "##.."},
        {{0.7f, FillMethod::Clockwise}, "###."},  {{0.7f, FillMethod::CounterClockwise}, ".###"},
        {{0, FillMethod::Clockwise}, "...."},     {{std::nanf(""), FillMethod::Left}, "...."},
    };
    for (const auto& [portion, expected] : cases) {
        DrawList list;
        list.AddBox(kSquare, {.Portion = portion});
        std::string covered;
        for (const Vec2& probe : probes) covered += Covers(list, probe) ? '#' : '.';
        EXPECT_EQ(covered, expected) << EnumName(portion.Method) << " " << portion.Amount;
    }
}

TEST_F(DrawListTest, AClipHoldsUnderLaterTransformsUntilRestored) {
    DrawList list;
    list.Save();
    list.SetTransform(glm::translate(Mat4(1), {100, 0, 0}));
    // Fixes the clip at x 50 to 150 under the transform of this moment. The box that follows is
    // 1000 units wide, so it is the clip alone that leaves out the probes at x 160 and x 10.
    list.Clip(kSquare);
    list.SetTransform(glm::scale(glm::rotate(Mat4(1), 0.5f, kForward), Vec3(10)));
    list.AddBox(kSquare, {});
    EXPECT_FALSE(list.IsVisible(Rect::Around({-20, 0}, Vec2(2))));
    EXPECT_TRUE(Covers(list, {140, 43}));
    EXPECT_FALSE(Covers(list, {160, 3}));
    EXPECT_FALSE(Covers(list, {10, 3}));

    list.Restore();
    list.AddBox(kSquare, {});
    EXPECT_TRUE(Covers(list, {10, 3}));
}

TEST_F(DrawListTest, FontsMeasureLettersEmojiAndWhatTheyLack) {
    const Font& font = Font::Get(FontWeight::Bold);
    EXPECT_GT(font.Advance(U'W'), 2 * font.Advance(U'i'));
    EXPECT_LT(font.Kerning(U'A', U'V'), 0);
    EXPECT_TRUE(font.HasGlyph(U'💎'));
    EXPECT_FALSE(font.HasGlyph(U'\U00013000'));
    // A character the font lacks is measured as a question mark, whereas the variation selector
    // below takes no width.
    EXPECT_EQ(font.Advance(U'\U00013000'), font.Advance(U'?'));
    EXPECT_EQ(font.Advance(U'\uFE0F'), 0);
}

TEST_F(DrawListTest, SpritesKnowTheirSizeOrAreRefused) {
    const auto sizeOf = [](const char* svg) { return Sprite::Import(svg).As<Sprite>()->Size(); };
    // The stroke width must not pass for a width, and the view box may be split by commas. In the
    // next case the stated width and height win over the view box.
    EXPECT_EQ(sizeOf("<svg stroke-width='9'\nviewBox='0,0,64,32'/>"), Vec2(64, 32));
    EXPECT_EQ(sizeOf(R"(<?xml version="1.0"?><svg width="10px" height="20px" viewBox="0 0 1 2"/>)"),
              Vec2(10, 20));
    for (const char* broken : {"", "<svg>", "<svg viewBox=", "\x89PNG cut short"}) {
        EXPECT_THROW(Sprite::Import(broken), Error) << broken;
    }
}

}  // namespace
}  // namespace vm
