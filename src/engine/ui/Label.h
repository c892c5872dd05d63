#pragma once

#include "engine/assets/Localization.h"
#include "engine/ui/Graphic.h"

namespace vm {

struct TextLayout;
struct TextStyle;

/// Text in a rectangle. It is shaped again only when the text, the style or the room changes.
/// Text that does not fit shrinks to 80% of FontSize, where it still reads easily; a line of words then takes
/// a second line where it has the room, or else shrinks on down to MinFontSize, and is then cut with an
/// ellipsis.
class Label final : public Graphic, public IContentSize {
public:
    Anchor Align = Anchor::Center;
    vm::Color OutlineColor = kBlack;
    /// How far a copy in the outline's colour is dropped below the text.
    float Shadow = 0;

    /// What it shows, with any markup.
    const std::string& GetText() const;
    /// For text that the game wrote: <b>, <size> and <color> apply, unless Markup is authored off.
    void SetText(std::string text);
    /// For anything that a player wrote: shown letter for letter.
    void SetPlainText(std::string text);
    void SetTerm(vm::Term term);
    /// The term that it shows; empty for text that was set.
    const vm::Term& GetTerm() const { return Term; }
    /// With digit grouping: 1,234.
    void SetNumber(std::int64_t number);
    /// The largest size that the text may take.
    void SetFontSize(float size);
    float GetFontSize() const { return FontSize; }
    /// What a reader sees: the text without its markup.
    std::string VisibleText() const;

    /// At its present width, however high it is.
    int LineCount();
    float PreferredWidth() override;
    float PreferredHeight(float width) override;
    /// The width of other text on one line in this label's style, markup off.
    float WidthOf(std::string_view text) const;
    /// Where the glyphs are, in its own space.
    Rect TextBounds();
    /// Whether it shows less than its whole text: cut with an ellipsis, or broken inside a word.
    bool IsCut();
    /// Whether the font, or one that it falls back on, can show the character.
    static bool HasGlyph(char32_t character);

    void Draw(DrawList& list, const Rect& area) override;

private:
    friend struct detail::Description<Label>;
    friend class InputField;

    void OnEnable() override { GetRectTransform().InvalidateLayout(); }
    void Replace(std::string text, bool isLiteral);
    void Invalidate();
    TextStyle Style() const;
    const TextLayout& Natural(float width);
    const TextLayout& Fitted(Vec2 room);
    /// The top left corner of the text.
    Vec2 OriginIn(const Rect& area);
    /// The middle of the line in front of a character, or after the last.
    Vec2 CaretPosition(int index);

    /// Holds the translation once the Term has been looked up.
    mutable std::string Text;
    mutable vm::Term Term;
    float FontSize = 22;
    /// 0 for 70% of FontSize; smaller only where cutting the text would be worse, as for a count.
    float MinFontSize = 0;
    bool Heavy = false;
    bool Wrap = false;
    bool Markup = true;
    float Outline = 0;

    bool isPlain = false;
    std::optional<float> unwrappedWidth;
    Ptr<TextLayout> natural;
    float naturalWidth = 0;
    Ptr<TextLayout> fitted;
    Vec2 fittedRoom{0};
};

}  // namespace vm
