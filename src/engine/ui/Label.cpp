/*
 * Lays out a label's text, measures it for layouts and draws it. Changes to the text or its size
 * go through Invalidate, which drops three cached results: the unwrapped width, the natural layout
 * for one width and the fitted layout for one room. The next measurement or drawing rebuilds what
 * it needs. Drawing, the bounds and the caret call OriginIn first, because it leaves the fitted
 * layout ready for them to read.
 */
#include "engine/ui/Label.h"

#include "core/Describe.h"
#include "engine/ui/TextLayout.h"

namespace vm {
namespace {

/// Of its largest size: the smallest at which text reads easily, and the smallest that it may take at all.
constexpr float kReadable = 0.8f;
constexpr float kSmallest = 0.7f;

}  // namespace

VM_DESCRIBE(Label, Graphic) {
    VM_FIELDS(Text, Term, FontSize, MinFontSize, Heavy, Wrap, Markup, Align, Outline, OutlineColor, Shadow);
    VM_FIELDS(isPlain);  // A copy of what a player wrote stays plain.
    VM_ACTIONS(SetText, SetTerm);
}

const std::string& Label::GetText() const {
    // Taking the Term out while translating it makes this a single lookup; later calls return the
    // stored Text.
    if (!Term.IsEmpty()) Text = std::exchange(Term, {}).Translate();
    return Text;
}

void Label::SetText(std::string text) {
    Replace(std::move(text), false);
}

void Label::SetPlainText(std::string text) {
    Replace(std::move(text), true);
}

void Label::SetTerm(vm::Term term) {
    SetText(term.Translate());
}

void Label::SetFontSize(float size) {
    if (FontSize == size) return;
    FontSize = size;
    Invalidate();
}

void Label::SetNumber(std::int64_t number) {
    SetText(Text::FormatNumber(static_cast<double>(number), "n0"));
}

void Label::Replace(std::string text, bool isLiteral) {
    // A Term still waiting forces the change even when Text looks equal, as Text is then out of
    // date. It is cleared below so that GetText cannot overwrite the new text.
    if (Term.IsEmpty() && text == Text && isLiteral == isPlain) return;
    Term = {};
    Text = std::move(text);
    isPlain = isLiteral;
    Invalidate();
}

void Label::Invalidate() {
    // The caches compare only a width or a room, so a change of text or style has to drop them
    // here.
    unwrappedWidth.reset();
    natural = fitted = nullptr;
    GetRectTransform().InvalidateLayout();
}

std::string Label::VisibleText() const {
    return Style().HasMarkup ? TextLayout::WithoutMarkup(GetText()) : GetText();
}

TextStyle Label::Style() const {
    const float size = std::max(FontSize, 1.f);
    // A FontSize of 22 gives a readable size of 17.6 and, with no MinFontSize, a smallest of 15.4.
    // A MinFontSize above the size is capped to it.
    return {.Size = size,
            .ReadableSize = size * kReadable,
            .MinSize = MinFontSize > 0 ? std::min(MinFontSize, size) : size * kSmallest,
            .Weight = Heavy ? FontWeight::Black : FontWeight::Bold,
            .Wraps = Wrap,
            .HasMarkup = Markup && !isPlain,
            .Alignment = AnchorPoint(Align).x};
}

const TextLayout& Label::Natural(float width) {
    // Without Wrap the width does not matter, so a layout made for another width is kept.
    if (!natural || (Wrap && width != naturalWidth)) {
        natural = New<TextLayout>(TextLayout::Natural(GetText(), Style(), width));
        naturalWidth = width;
    }
    return *natural;
}

const TextLayout& Label::Fitted(Vec2 room) {
    if (!fitted || room != fittedRoom) {
        fitted = New<TextLayout>(TextLayout::Fitted(GetText(), Style(), room));
        fittedRoom = room;
    }
    return *fitted;
}

int Label::LineCount() {
    return Natural(GetRectTransform().Width()).LineCount;
}

float Label::PreferredWidth() {
    if (!unwrappedWidth) unwrappedWidth = TextLayout::Natural(GetText(), Style(), INFINITY).Size.x;
    return *unwrappedWidth;
}

float Label::PreferredHeight(float width) {
    return Natural(width).Size.y;
}

float Label::WidthOf(std::string_view text) const {
    TextStyle style = Style();
    style.HasMarkup = false;
    return TextLayout::Natural(text, style, INFINITY).Size.x;
}

bool Label::HasGlyph(char32_t character) {
    return Font::Get(FontWeight::Bold).HasGlyph(character);
}

Vec2 Label::OriginIn(const Rect& area) {
    const Vec2 size = Fitted(area.Size()).Size;
    // Here y runs upwards. Text of 60 by 20 centred in an area of 100 by 40 at (0, 0) has its
    // bottom left at (20, 10); adding its height gives the top left, (20, 30).
    return area.Min + (area.Size() - size) * AnchorPoint(Align) + Vec2(0, size.y);
}

Rect Label::TextBounds() {
    const Vec2 origin = OriginIn(GetRectTransform().GetRect());
    return {origin - Vec2(0, fitted->Size.y), origin + Vec2(fitted->Size.x, 0)};
}

bool Label::IsCut() {
    const TextLayout& layout = Fitted(GetRectTransform().GetRect().Size());
    return layout.IsShortened || layout.BreaksWord;
}

Vec2 Label::CaretPosition(int index) {
    const Rect area = GetRectTransform().GetRect();
    const Vec2 origin = OriginIn(area);
    const std::vector<PlacedGlyph>& glyphs = fitted->Glyphs;
    if (glyphs.empty()) return origin - Vec2(0, (AnchorPoint(Align).y - 0.5f) * FontSize);

    // Past the last character the caret stands one advance beyond the last glyph's pen position.
    // Font measures are per unit of size, hence the scaling by glyph.Size.
    const bool isAtEnd = index >= std::ssize(glyphs);
    const PlacedGlyph& glyph = isAtEnd ? glyphs.back() : glyphs[index];
    const Font& font = Font::Get(glyph.Weight);
    const Vec2 fromPen(isAtEnd ? font.Advance(glyph.Character) : 0, font.CapHeight() / 2);
    return origin + glyph.Position + fromPen * glyph.Size;
}

void Label::Draw(DrawList& list, const Rect& area) {
    const Vec2 origin = OriginIn(area);
    std::vector<PlacedGlyph>& glyphs = fitted->Glyphs;
    // The label's own alpha is left out, as MultiplyOpacity applies it below, also to glyphs with
    // a colour of their own.
    for (std::size_t i = 0; i < glyphs.size(); ++i)
        glyphs[i].Tint = fitted->Colors[i].value_or(Color.WithAlpha(1));

    // Outline and shadow shrink with the text: at 17.6 instead of 22, an outline of 2 becomes 1.6.
    const float shrink = fitted->FontSize / Style().Size;
    list.MultiplyOpacity(Color.a);
    list.SetTransform(glm::translate(list.Transform(), Vec3(origin, 0)));
    list.AddGlyphs(glyphs, {.OutlineWidth = Outline * shrink,
                            .Outline = OutlineColor,
                            .Shadow = Shadow > 0 ? OutlineColor : kClear,
                            .ShadowOffset = {0, -Shadow * shrink}});
}

}  // namespace vm
