#include <gtest/gtest.h>

#include "engine/render/Atlas.h"
#include "engine/render/Font.h"

namespace vm {

// The CJK font is one face at two sizes: measuring it sets the measuring size only for as long as it takes.
TEST(FontTest, AJapaneseCharacterIsMeasuredFinelyAndDrawnAtTheDrawingSize) {
    const Font& font = Font::Get(FontWeight::Regular);
    EXPECT_FLOAT_EQ(font.Advance(U'日'), 1);
    const GlyphPicture drawn = font.Rasterize(U'日');
    EXPECT_GT(drawn.Bounds.Width(), 1);
    EXPECT_LT(drawn.Bounds.Width(), 1 + 2 * Font::kFieldReach);

    EXPECT_FLOAT_EQ(font.Advance(U'本'), 1);
    EXPECT_EQ(font.Rasterize(U'日').Image.Pixels, drawn.Image.Pixels);
    EXPECT_EQ(font.Rasterize(U'日').Bounds, drawn.Bounds);
}

}  // namespace vm
