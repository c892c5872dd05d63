/*
 * Lays out a small HTML page with and without its stylesheet, finds its link by position and draws
 * it.
 */
#include "game/foundation/web/HtmlContainer.h"
#include "support/GameTest.h"

namespace vm {
namespace {

class HtmlContainerTest : public GameTest {};

TEST_F(HtmlContainerTest, APageIsLaidOutWithItsStylesheetAndItsLinksCanBeTapped) {
    HtmlContainer page;
    const std::string html = R"(<html><head><link rel="stylesheet" href="a.css"></head>
        <body><p class="tall">Top</p><a href="pcg://shop">Shop</a></body></html>)";
    page.SetPage(html, {{"a.css", "body { margin: 0; } .tall { height: 300px; margin: 0; }"}}, 400, 600);
    EXPECT_GE(page.Height(), 300);
    // The paragraph fills the first 300 units without margins, so the link's line begins there:
    // 310 hits it, and 100 falls in the paragraph, which has no link.
    EXPECT_EQ(page.LinkAt(10, 310), "pcg://shop");
    EXPECT_EQ(page.LinkAt(10, 100), "");

    page.SetPage(html, {}, 400, 600);  // Without its sheet the paragraph is one line.
    EXPECT_LT(page.Height(), 300);
    DrawList list;
    page.Draw(list, {{0, 0}, {400, 600}}, 0);
}

}  // namespace
}  // namespace vm
