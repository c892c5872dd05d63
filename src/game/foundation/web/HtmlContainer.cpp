/*
 * Lets litehtml parse and lay out a page, and turns its callbacks into boxes, glyphs and sprites.
 * Painter answers the questions about fonts, text widths, picture sizes and the view while a page
 * is built, and its drawing callbacks work only during HtmlContainer::Draw, which lends them the
 * draw list. Until SetPage has made a document, the other methods do nothing or return an empty
 * result. litehtml counts y down from the top of the page while the draw list counts it up, so
 * what is drawn goes through Place or RectOf.
 */
#include "game/foundation/web/HtmlContainer.h"

#include <litehtml.h>

#include "core/Unicode.h"
#include "engine/assets/Assets.h"
#include "engine/render/Font.h"
#include "engine/render/Sprite.h"

namespace vm {
namespace {

/// What every page starts from, since litehtml brings none of its own.
constexpr const char* kMasterStylesheet = R"(
html, address, blockquote, body, dd, div, dl, dt, fieldset, form, frame, frameset, h1, h2, h3, h4, h5, h6,
noframes, ol, p, ul, center, dir, hr, menu, pre, header, footer, section, article, nav, figure { display: block; }
li { display: list-item; }
head, style, script, title, link, meta { display: none; }
table { display: table; border-collapse: separate; }
tr { display: table-row; }
thead { display: table-header-group; }
tbody { display: table-row-group; }
td, th { display: table-cell; vertical-align: inherit; }
th { font-weight: bold; text-align: center; }
img { display: inline-block; }
body { margin: 8px; line-height: 1.25; }
h1 { font-size: 2em; margin: 0.67em 0; font-weight: bold; }
h2 { font-size: 1.5em; margin: 0.75em 0; font-weight: bold; }
h3 { font-size: 1.17em; margin: 0.83em 0; font-weight: bold; }
p, ul, ol, dl { margin: 1em 0; }
ul, ol { padding-left: 40px; }
ul { list-style-type: disc; }
ol { list-style-type: decimal; }
b, strong { font-weight: bold; }
i, em { font-style: italic; }
a { text-decoration: underline; color: #2a6bd6; }
br { display: block; }
center { text-align: center; }
)";

/// A font handle: the weight and size that litehtml asked for.
struct FontChoice {
    FontWeight Weight = FontWeight::Regular;
    float Size = 20;
    // Bits of litehtml's font decorations; draw_text looks only at the underline.
    unsigned Decoration = 0;
};

// Splits UTF-8 into whole code points, so that advances and kerning are looked up per character
// and not per UTF-16 unit. The pair D83D DE00 becomes 0x10000 + 0xF400 + 0x200 = 0x1F600. A
// surrogate without its partner is passed on as it is.
std::u32string Characters(std::string_view text) {
    const std::u16string units = Unicode::ToUtf16(text);
    std::u32string characters;
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (Unicode::IsSurrogatePairAt(units, i)) {
            characters.push_back(0x10000 + ((char32_t(units[i]) - 0xD800) << 10) +
                                 (char32_t(units[i + 1]) - 0xDC00));
            // The second half of the pair is used up already.
            ++i;
        } else {
            characters.push_back(units[i]);
        }
    }
    return characters;
}

Color ColorOf(const litehtml::web_color& color) {
    return {color.red / 255.f, color.green / 255.f, color.blue / 255.f, color.alpha / 255.f};
}

// Pages may write a picture as "/art/icons/Shop", while content addresses have no leading slash.
std::string AddressOf(const std::string& source) {
    std::string address = source;
    while (address.starts_with('/')) address.erase(0, 1);
    return address;
}

}  // namespace

// The document keeps a pointer to its Painter and calls back into it, so the Painter has to
// outlive the document.
class HtmlContainer::Painter final : public litehtml::document_container {
public:
    litehtml::context Context;
    // Declared after Context so that it is destroyed first. It gives its fonts back through
    // delete_font while it goes, which touches no other member.
    litehtml::document::ptr Document;
    // Keyed by the address exactly as the page writes it, because import_css looks it up that way.
    std::map<std::string, std::string> Styles;
    // The size of the view, which media queries and the client rectangle are answered from. The
    // page itself may be taller than ViewHeight.
    float Width = 0, ViewHeight = 0;
    /// Set while drawing.
    DrawList* List = nullptr;
    // Where the page's top left corner lies in the draw list's coordinates, with the scrolling
    // included.
    Vec2 Origin{0};
    // How many clips litehtml has set and not yet taken back.
    int Clips = 0;
    // Filled by on_anchor_click and read by LinkAt.
    std::string Clicked;

    Painter() { Context.load_master_stylesheet(kMasterStylesheet); }

    // With Origin at (100, 500), the page point (20, 30) lands on (120, 470).
    Vec2 Place(int x, int y) const {
        return {Origin.x + static_cast<float>(x), Origin.y - static_cast<float>(y)};
    }
    // A litehtml box starts at its top edge, so its height is subtracted to find Min. With the
    // same Origin, a box at (20, 30) of 50 by 10 spans (120, 460) to (170, 470).
    Rect RectOf(const litehtml::position& box) const {
        const Vec2 topLeft = Place(box.x, box.y);
        return {{topLeft.x, topLeft.y - static_cast<float>(box.height)},
                {topLeft.x + static_cast<float>(box.width), topLeft.y}};
    }

    // The family name and the italic style are ignored; just weight, size and decoration make the
    // font. The handle owns a FontChoice until litehtml passes it to delete_font.
    litehtml::uint_ptr create_font(const litehtml::tchar_t*, int size, int weight, litehtml::font_style,
                                   unsigned int decoration, litehtml::font_metrics* metrics) override {
        // 400 and 500 give Regular, 600 and 700 Bold, 800 and above Black.
        auto* font = new FontChoice{weight >= 800   ? FontWeight::Black
                                    : weight >= 600 ? FontWeight::Bold
                                                    : FontWeight::Regular,
                                    static_cast<float>(size), decoration};
        const Font& face = Font::Get(font->Weight);
        if (metrics) {
            // The face's measures are fractions of the font size, and litehtml wants whole units.
            // Rounding up leaves a line enough room for its glyphs.
            metrics->ascent = static_cast<int>(std::ceil(face.Ascent() * font->Size));
            metrics->descent = static_cast<int>(std::ceil(face.Descent() * font->Size));
            metrics->height = metrics->ascent + metrics->descent;
            // An estimate: three quarters of the height of a capital.
            metrics->x_height = static_cast<int>(face.CapHeight() * font->Size * 0.75f);
            metrics->draw_spaces = false;
        }
        return reinterpret_cast<litehtml::uint_ptr>(font);
    }
    void delete_font(litehtml::uint_ptr font) override { delete reinterpret_cast<FontChoice*>(font); }

    // Adds up advances and kerning just as draw_text moves its pen. The two must stay in step, or
    // words would overlap or drift apart from the places that the layout gave them.
    int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr handle) override {
        const auto& font = *reinterpret_cast<FontChoice*>(handle);
        const Font& face = Font::Get(font.Weight);
        float width = 0;
        const std::u32string characters = Characters(text);
        for (std::size_t i = 0; i < characters.size(); ++i) {
            width += face.Advance(characters[i]);
            if (i + 1 < characters.size()) width += face.Kerning(characters[i], characters[i + 1]);
        }
        // Rounded up so that a word never gets less room than it needs: 41.2 becomes 42.
        return static_cast<int>(std::ceil(width * font.Size));
    }

    void draw_text(litehtml::uint_ptr, const litehtml::tchar_t* text, litehtml::uint_ptr handle,
                   litehtml::web_color color, const litehtml::position& pos) override {
        const auto& font = *reinterpret_cast<FontChoice*>(handle);
        const Font& face = Font::Get(font.Weight);
        std::vector<PlacedGlyph> glyphs;
        // The box's y is the top of the text, but glyphs are placed on their baseline. The ascent
        // is rounded as in create_font, so the baseline agrees with the reported metrics.
        Vec2 pen = Place(pos.x, pos.y) - Vec2(0, std::ceil(face.Ascent() * font.Size));
        const std::u32string characters = Characters(text);
        for (std::size_t i = 0; i < characters.size(); ++i) {
            glyphs.push_back({characters[i], font.Weight, pen, font.Size, ColorOf(color)});
            pen.x += face.Advance(characters[i]) * font.Size;
            if (i + 1 < characters.size())
                pen.x += face.Kerning(characters[i], characters[i + 1]) * font.Size;
        }
        List->AddGlyphs(glyphs);
        if (font.Decoration & litehtml::font_decoration_underline) {
            // The line starts 3 units below the baseline and runs to where the pen stopped. Its
            // thickness grows with the font, 2 units at size 28, and stays at 1 for sizes up to
            // 14.
            const Vec2 start = Place(pos.x, pos.y) - Vec2(0, std::ceil(face.Ascent() * font.Size) + 3);
            List->AddBox({start, {pen.x, start.y + std::max(1.f, font.Size / 14)}}, {.Fill = ColorOf(color)});
        }
    }

    // Multiplying first keeps the integer division precise: 10 pt give 13 px, where 4 / 3 on its
    // own would be 1.
    int pt_to_px(int pt) const override { return pt * 4 / 3; }
    int get_default_font_size() const override { return 22; }
    const litehtml::tchar_t* get_default_font_name() const override { return "Lato"; }

    void draw_list_marker(litehtml::uint_ptr, const litehtml::list_marker& marker) override {
        const Rect box = RectOf(marker.pos);
        // The shorter side decides, so the marker is as wide as it is high: a box of 10 by 20
        // gives a size of 6.
        const float size = std::min(box.Width(), box.Height()) * 0.6f;
        List->AddBox(Rect::Around(box.Center(), Vec2(size)), {.Fill = ColorOf(marker.color), .Radius = size});
    }

    // Nothing to prepare, since sprites are looked up by address when their size is asked for and
    // when they are drawn.
    void load_image(const litehtml::tchar_t*, const litehtml::tchar_t*, bool) override {}
    void get_image_size(const litehtml::tchar_t* source, const litehtml::tchar_t*,
                        litehtml::size& size) override {
        // A picture that is not found leaves the size as litehtml passed it in.
        if (const Ref<Sprite> sprite = Assets::Find<Sprite>(AddressOf(source))) {
            size.width = static_cast<int>(sprite->Size().x);
            size.height = static_cast<int>(sprite->Size().y);
        }
    }

    // litehtml draws img elements through this callback too, with the picture as the background.
    void draw_background(litehtml::uint_ptr, const litehtml::background_paint& paint) override {
        const Rect box = RectOf(paint.border_box);
        // The colour goes first so that the picture lies on top of it. The radius of the top left
        // corner is used for the whole box.
        if (paint.color.alpha > 0) {
            List->AddBox(box, {.Fill = ColorOf(paint.color),
                               .Radius = static_cast<float>(paint.border_radius.top_left_x)});
        }
        if (paint.image.empty()) return;
        if (const Ref<Sprite> sprite = Assets::Find<Sprite>(AddressOf(paint.image))) {
            // The picture is stretched to fill its box, because the layout has settled the
            // proportions by now.
            List->AddSprite(RectOf(paint.origin_box), *sprite, {.PreserveAspect = false});
        }
    }

    void draw_borders(litehtml::uint_ptr, const litehtml::borders& borders, const litehtml::position& pos,
                      bool) override {
        const Rect box = RectOf(pos);
        // A border is a plain filled strip inside the box, whatever its visible style; dashed and
        // dotted ones come out solid.
        const auto side = [&](const litehtml::border& border, Rect rect) {
            if (border.width > 0 && border.style != litehtml::border_style_none &&
                border.style != litehtml::border_style_hidden)
                List->AddBox(rect, {.Fill = ColorOf(border.color)});
        };
        const auto width = [](const litehtml::border& border) { return static_cast<float>(border.width); };
        // Max.y is the upper edge here. With the box's top at 500, a top border of 2 covers 498 to
        // 500. Left and right are drawn last and cover the corners.
        side(borders.top, {{box.Min.x, box.Max.y - width(borders.top)}, box.Max});
        side(borders.bottom, {box.Min, {box.Max.x, box.Min.y + width(borders.bottom)}});
        side(borders.left, {box.Min, {box.Min.x + width(borders.left), box.Max.y}});
        side(borders.right, {{box.Max.x - width(borders.right), box.Min.y}, box.Max});
    }

    void set_caption(const litehtml::tchar_t*) override {}
    void set_base_url(const litehtml::tchar_t*) override {}
    // Stylesheet links do not come here, as litehtml asks import_css for those.
    void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
    void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) override {
        // Only noted down. The caller of LinkAt follows the link later, when litehtml is no longer
        // working on the document that the link may replace.
        Clicked = url;
    }
    void set_cursor(const litehtml::tchar_t*) override {}
    void transform_text(litehtml::tstring& text, litehtml::text_transform transform) override {
        if (transform == litehtml::text_transform_uppercase) {
            // Works byte by byte. The unsigned parameter matters because std::toupper is undefined
            // for negative values, which UTF-8 bytes can have as plain char. Other transforms
            // leave the text alone.
            std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::toupper(c); });
        } else if (transform == litehtml::text_transform_lowercase) {
            std::ranges::transform(text, text.begin(), [](unsigned char c) { return std::tolower(c); });
        }
    }
    void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring&) override {
        // A sheet that was not fetched leaves the text as it is, and the page is laid out without
        // it.
        const auto found = Styles.find(url);
        if (found != Styles.end()) text = found->second;
    }
    void set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool, bool) override {
        // Each clip saves the list's state first, so that del_clip can bring back the one before.
        // Rounded corners are not clipped.
        List->Save();
        List->Clip(RectOf(pos));
        ++Clips;
    }
    void del_clip() override {
        // A surplus call must not reach Restore, since that would take back the clip that
        // HtmlContainer::Draw set for the whole area.
        if (Clips == 0) return;
        List->Restore();
        --Clips;
    }
    void get_client_rect(litehtml::position& client) const override {
        client.width = static_cast<int>(Width);
        client.height = static_cast<int>(ViewHeight);
    }
    std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t*, const litehtml::string_map&,
                                                      const std::shared_ptr<litehtml::document>&) override {
        // Null tells litehtml to create its own element for the tag.
        return nullptr;
    }
    void get_media_features(litehtml::media_features& media) const override {
        media.type = litehtml::media_type_screen;
        media.width = media.device_width = static_cast<int>(Width);
        media.height = media.device_height = static_cast<int>(ViewHeight);
        media.color = 8;
        media.resolution = 96;
    }
    void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override {
        language = "en";
        culture = "";
    }
};

HtmlContainer::HtmlContainer() : painter(std::make_unique<Painter>()) {}
// Defined here because the unique_ptr needs the complete Painter to delete it.
HtmlContainer::~HtmlContainer() = default;

void HtmlContainer::SetPage(const std::string& html, std::map<std::string, std::string> styles, float width,
                            float height) {
    // Sheets and sizes have to be in place before the document is created, since parsing already
    // calls import_css and asks for the media features.
    painter->Styles = std::move(styles);
    painter->Width = width;
    painter->ViewHeight = height;
    painter->Document = litehtml::document::createFromUTF8(html.c_str(), painter.get(), &painter->Context);
    painter->Document->render(static_cast<int>(width));
}

void HtmlContainer::Clear() {
    painter->Document = nullptr;
}

void HtmlContainer::Resize(float width, float height) {
    // The height is kept even when the layout stays. Without a document the width can wait,
    // because SetPage brings its own.
    painter->ViewHeight = height;
    if (!painter->Document || width == painter->Width) return;
    painter->Width = width;
    // Media queries are evaluated again with the new width before the layout, which depends on the
    // rules they switch on.
    painter->Document->media_changed();
    painter->Document->render(static_cast<int>(width));
}

float HtmlContainer::Height() const {
    return painter->Document ? static_cast<float>(painter->Document->height()) : 0;
}

void HtmlContainer::Draw(DrawList& list, const Rect& area, float scroll) {
    if (!painter->Document) return;
    painter->List = &list;
    painter->Origin = {area.Min.x, area.Max.y + scroll};
    list.Save();
    list.Clip(area);
    // In page coordinates, the part from `scroll` down to one area height below it. litehtml uses
    // it to skip elements out of sight.
    const litehtml::position clip(0, static_cast<int>(scroll), static_cast<int>(area.Width()),
                                  static_cast<int>(area.Height()));
    painter->Document->draw(0, 0, 0, &clip);
    while (painter->Clips > 0) painter->del_clip();
    // Takes back the area's own clip, so clips that litehtml left open have to be gone by now.
    list.Restore();
    painter->List = nullptr;
}

// Plays a whole tap to litehtml, which reports a click only for an element that was hovered,
// pressed and released.
std::string HtmlContainer::LinkAt(float x, float y) {
    if (!painter->Document) return "";
    // Otherwise a tap beside any link would return the link of the tap before.
    painter->Clicked.clear();
    litehtml::position::vector redraw;
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    painter->Document->on_mouse_over(px, py, px, py, redraw);
    painter->Document->on_lbutton_down(px, py, px, py, redraw);
    painter->Document->on_lbutton_up(px, py, px, py, redraw);
    // Ends the hover state, so that the page is not left drawn as if a pointer rested on it.
    painter->Document->on_mouse_leave(redraw);
    return painter->Clicked;
}

}  // namespace vm
