#pragma once

#include <string_view>

#include "engine/render/DrawList.h"

namespace vm {

/// How text is to be set.
struct TextStyle {
    float Size = 22;
    /// Down to this it shrinks before a line of words takes a second line; then on down to MinSize.
    float ReadableSize = 22;
    float MinSize = 22;
    FontWeight Weight = FontWeight::Bold;
    bool Wraps = false;
    bool HasMarkup = false;
    /// From 0, left, to 1.
    float Alignment = 0;
};

/// Text broken into lines, below and to the right of the origin.
struct TextLayout {
    /// One for every character, spaces too.
    std::vector<PlacedGlyph> Glyphs;
    /// For each glyph, the colour that markup gave it.
    std::vector<std::optional<Color>> Colors;
    Vec2 Size{0};
    float FontSize = 0;
    int LineCount = 0;
    bool BreaksWord = false;
    /// Still too long at the smallest size, so that its end gave way to an ellipsis.
    bool IsShortened = false;

    /// At the style's size, as high as it needs. The width matters only if the style wraps.
    static TextLayout Natural(std::string_view text, const TextStyle& style, float width);
    /// Shrunk to fit, down to the readable size; then a line of words may take two, else it shrinks on to the
    /// smallest size, and at last the text is cut.
    static TextLayout Fitted(std::string_view text, const TextStyle& style, Vec2 room);
    static std::string WithoutMarkup(std::string_view text);
};

}  // namespace vm
