#pragma once

#include <memory>

#include "engine/render/Rect.h"

namespace vm {

struct Bitmap;
struct GlyphPicture;

enum class FontWeight { Regular, Bold, Black };

/// Lato in one weight, with a CJK font for Japanese and Korean (opened only when one of their characters is
/// measured) and the colour emoji font behind it. Measures are in ems: multiply them by the text
/// size. Measuring needs no GL context.
class Font {
public:
    /// How far a glyph's distance field reaches beyond its edge.
    static constexpr float kFieldReach = 0.25f;

    /// Lasts as long as the program. Throws, naming the package, when a font is not installed.
    static const Font& Get(FontWeight weight);
    ~Font();

    /// How far a line reaches above and below its baseline; both are positive. Capitals sit in its middle.
    float Ascent() const;
    float Descent() const;
    /// The height of a capital, for centring a line by eye.
    float CapHeight() const;

    /// A character that no font has is measured and drawn as a question mark, or, for a mark that would sit
    /// on the character before it, not at all.
    bool HasGlyph(char32_t character) const;
    /// Zero for control characters, joiners, variation selectors and the marks that sit on the character
    /// before them.
    float Advance(char32_t character) const;
    /// What to add to the advance of `left` when `right` follows it.
    float Kerning(char32_t left, char32_t right) const;

    /// A distance field comes from the picture cache once it has been drawn.
    GlyphPicture Rasterize(char32_t character) const;
    /// A square picture of one emoji, which may be a sequence of characters.
    static Bitmap RasterizeEmoji(std::string_view emoji);
    static bool HasEmoji(char32_t character);
    /// Kana, Hangul and the ideographs, with their punctuation and full-width forms. Text with any of them
    /// takes Unicode's line-breaking rules.
    static bool IsCjk(char32_t character);

private:
    struct Face;

    Font(const char* fileName, FontWeight weight);

    std::unique_ptr<Face> face;
};

}  // namespace vm
