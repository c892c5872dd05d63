#include "engine/ui/TextLayout.h"

#include <charconv>

#include "core/Text.h"
#include "core/Unicode.h"

namespace vm {
namespace {

constexpr float kLineHeight = 1.22f;
constexpr float kShrinkStep = 0.94f;
/// Keeps a text that was given exactly the room it asked for from wrapping or shrinking.
constexpr float kTolerance = 0.5f;
/// A last line of Chinese or Japanese has at least so many characters, where the line before can spare them.
constexpr std::size_t kShortestLastLine = 3;
/// What the line before keeps when it gives characters to the last.
constexpr std::size_t kLongestGivingLine = 6;

/// A character with what the markup says of it.
struct Letter {
    char32_t Character = 0;
    float Scale = 1;
    FontWeight Weight = FontWeight::Bold;
    std::optional<Color> Tint;
    /// Whether a line may begin with it.
    bool StartsLine = false;
    /// Whether a line had best begin with it: at a word, or at a phrase of Japanese.
    bool StartsPhrase = false;
};

using Letters = std::span<const Letter>;

/// The tags that are open, the innermost last.
class OpenTags {
public:
    explicit OpenTags(const TextStyle& style) : style(style) {}

    /// False for anything that is not one of our tags, which then shows as it was written.
    bool Apply(std::string_view tag) {
        if (tag == "b") return Open(weights, std::optional(FontWeight::Black));
        if (tag.starts_with("size=")) return Open(scales, ScaleOf(tag.substr(5)));
        if (tag.starts_with("color="))
            return Open(colors, Color::FromHex(Text::Replace(tag.substr(6), "\"", "")));
        if (tag == "/b") return Close(weights);
        if (tag == "/size") return Close(scales);
        if (tag == "/color") return Close(colors);
        return false;
    }

    Letter Style(char32_t character) const {
        return {character, scales.empty() ? 1 : scales.back(),
                weights.empty() ? style.Weight : weights.back(),
                colors.empty() ? std::nullopt : std::optional(colors.back())};
    }

private:
    template <class T>
    static bool Open(std::vector<T>& stack, std::optional<T> value) {
        if (value) stack.push_back(*value);
        return value.has_value();
    }
    template <class T>
    static bool Close(std::vector<T>& stack) {
        if (!stack.empty()) stack.pop_back();
        return true;
    }

    std::optional<float> ScaleOf(std::string_view size) const {
        float number = 0;
        std::from_chars(size.data(), size.data() + size.size(), number);
        if (!(number > 0)) return std::nullopt;
        return std::min(number / (size.ends_with('%') ? 100 : style.Size), 8.f);
    }

    const TextStyle& style;
    std::vector<FontWeight> weights;
    std::vector<float> scales;
    std::vector<Color> colors;
};

/// Korean is written in words with spaces between them, and its lines break between words, as English does.
bool IsHangul(char32_t character) {
    return (character >= 0x1100 && character <= 0x11ff) || (character >= 0x3130 && character <= 0x318f) ||
           (character >= 0xac00 && character <= 0xd7af);
}

/// Only Japanese is written with kana, so that text with them in it is Japanese.
bool IsKana(char32_t character) {
    return (character >= 0x3040 && character <= 0x30ff) || (character >= 0x31f0 && character <= 0x31ff) ||
           (character >= 0xff66 && character <= 0xff9f);
}

/// Lines break after spaces, and, in text with Chinese or Japanese in it, where Unicode's rules allow, which
/// includes between most of their characters. Japanese had best break between its phrases, so that a word
/// stays whole, and inside one only where the phrase is wider than the line. Only such text is given to
/// those rules, which cost more.
void MarkLineStarts(std::span<Letter> letters) {
    if (std::ranges::none_of(letters, [](const Letter& letter) { return Font::IsCjk(letter.Character); })) {
        for (std::size_t i = 1; i < letters.size(); ++i)
            letters[i].StartsLine = letters[i].StartsPhrase = letters[i - 1].Character == ' ';
        return;
    }
    std::u32string characters;
    for (const Letter& letter : letters) characters += letter.Character;
    const std::vector<bool> starts = Unicode::LineBreaksBefore(characters);
    const std::vector<bool> phrases =
        std::ranges::any_of(characters, IsKana) ? Unicode::PhraseBreaksBefore(characters) : starts;
    for (std::size_t i = 1; i < letters.size(); ++i) {
        letters[i].StartsLine = starts[i] && !(IsHangul(characters[i - 1]) && IsHangul(characters[i]));
        letters[i].StartsPhrase = letters[i].StartsLine && phrases[i];
    }
}

std::vector<Letter> Parse(std::string_view text, const TextStyle& style) {
    const std::u32string characters = Text::Decode(text);
    OpenTags tags(style);
    std::vector<Letter> letters;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::size_t end = style.HasMarkup && characters[i] == '<' ? characters.find('>', i) : text.npos;
        if (end != text.npos && tags.Apply(Text::Encode(characters.substr(i + 1, end - i - 1)))) {
            i = end;
        } else {
            letters.push_back(tags.Style(characters[i]));
        }
    }
    MarkLineStarts(letters);
    return letters;
}

/// In ems of the whole text.
float AdvanceOf(Letters letters, std::size_t index) {
    const Letter& letter = letters[index];
    const Font& font = Font::Get(letter.Weight);
    const bool isLast = index + 1 == letters.size();
    const float kerning = isLast ? 0 : font.Kerning(letter.Character, letters[index + 1].Character);
    return (font.Advance(letter.Character) + kerning) * letter.Scale;
}

/// How many of the letters go on the first line, its trailing space or line break included. It ends before
/// the last phrase that reaches past the width, else where the rules let it, else where it must.
std::size_t LineLength(Letters letters, float widthInEms) {
    std::size_t lastPhrase = 0, lastStart = 0;
    float pen = 0;
    for (std::size_t i = 0; i < letters.size(); ++i) {
        if (letters[i].Character == '\n') return i + 1;
        if (letters[i].StartsPhrase) lastPhrase = i;
        if (letters[i].StartsLine) lastStart = i;
        pen += AdvanceOf(letters, i);
        // A space may reach past the end.
        if (pen > widthInEms && i > 0 && letters[i].Character != ' ')
            return lastPhrase > 0 ? lastPhrase : lastStart > 0 ? lastStart : i;
    }
    return letters.size();
}

float WidthOf(Letters letters) {
    float width = 0;
    for (std::size_t i = 0; i < letters.size(); ++i) width += AdvanceOf(letters, i);
    return width;
}

/// Whether the rest after a line of Chinese or Japanese would be a last line of a syllable or two.
bool IsShortLastLine(Letters line, Letters rest) {
    return !rest.empty() && rest.size() < kShortestLastLine && Font::IsCjk(line.back().Character) &&
           std::ranges::none_of(rest, [](const Letter& letter) { return letter.Character == '\n'; });
}

/// Chinese and Japanese may break between almost any two characters, which can leave a last line of one
/// syllable and a full stop ("す。"). The line before then breaks at its latest phrase that gives the last
/// line enough characters, while it keeps a good part of its own and the last line still fits.
std::size_t WithoutShortLastLine(Letters letters, std::size_t length, float widthInEms) {
    if (!IsShortLastLine(letters.first(length), letters.subspan(length))) return length;
    for (std::size_t start = length; start > kLongestGivingLine;) {
        --start;
        const Letters last = letters.subspan(start);
        if (last.size() >= kShortestLastLine && letters[start].StartsPhrase && WidthOf(last) <= widthInEms)
            return start;
    }
    return length;
}

/// Adds the line around x = 0, by its alignment.
void AddLine(TextLayout& layout, Letters line, const TextStyle& style) {
    const float size = layout.FontSize * std::ranges::max(line, {}, &Letter::Scale).Scale;
    const float baseline = -layout.Size.y - size * (kLineHeight + Font::Get(style.Weight).CapHeight()) / 2;
    float pen = 0, width = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const Letter& letter = line[i];
        layout.Glyphs.push_back(
            {letter.Character, letter.Weight, {pen, baseline}, layout.FontSize * letter.Scale});
        layout.Colors.push_back(letter.Tint);
        pen += AdvanceOf(line, i) * layout.FontSize;
        if (letter.Character != ' ' || !style.Wraps) width = pen;
    }
    for (PlacedGlyph& glyph : std::span(layout.Glyphs).last(line.size())) {
        glyph.Position.x -= width * style.Alignment;
    }
    layout.Size = {std::max(layout.Size.x, width), layout.Size.y + size * kLineHeight};
    ++layout.LineCount;
}

TextLayout Set(Letters letters, const TextStyle& style, float size, float width) {
    TextLayout layout;
    layout.FontSize = size;
    const float widthInEms = style.Wraps ? (width + kTolerance) / size : INFINITY;
    while (!letters.empty()) {
        const Letters line =
            letters.first(WithoutShortLastLine(letters, LineLength(letters, widthInEms), widthInEms));
        letters = letters.subspan(line.size());
        AddLine(layout, line, style);
        layout.BreaksWord |= !letters.empty() && !letters.front().StartsLine && line.back().Character != '\n';
    }
    for (PlacedGlyph& glyph : layout.Glyphs) glyph.Position.x += layout.Size.x * style.Alignment;
    return layout;
}

bool FitsIn(const TextLayout& layout, Vec2 room) {
    // A single line needs no room for the gap between lines.
    const float height = layout.LineCount > 1 ? layout.Size.y : layout.Size.y / kLineHeight;
    return layout.Size.x <= room.x + kTolerance && height <= room.y + kTolerance;
}

/// The longest start of the letters that fits together with an ellipsis.
TextLayout Shortened(Letters letters, const TextStyle& style, Vec2 room) {
    const auto cutAt = [&](std::size_t count) {
        std::vector<Letter> kept(letters.begin(), letters.begin() + static_cast<std::ptrdiff_t>(count) + 1);
        kept.back().Character = U'…';
        TextLayout layout = Set(kept, style, style.MinSize, room.x);
        layout.IsShortened = true;
        return layout;
    };
    room.y = std::max(room.y, style.MinSize);
    std::size_t fits = 0, tooMany = letters.size();
    while (tooMany - fits > 1) {
        const std::size_t middle = (fits + tooMany) / 2;
        (FitsIn(cutAt(middle), room) ? fits : tooMany) = middle;
    }
    return cutAt(fits);
}

/// The largest size, from `from` down to the smallest, at which the text fits without breaking a word; or,
/// failing that, the largest at which it fits at all.
std::optional<TextLayout> Shrunk(Letters letters, const TextStyle& style, Vec2 room, float from) {
    std::optional<TextLayout> withBrokenWord;
    for (float size = from;; size = std::max(size * kShrinkStep, style.MinSize)) {
        const bool isSmallest = size <= style.MinSize;
        TextLayout layout = Set(letters, style, size, room.x);
        if (letters.empty() || FitsIn(layout, {room.x, isSmallest ? std::max(room.y, size) : room.y})) {
            if (!layout.BreaksWord) return layout;
            if (!withBrokenWord) withBrokenWord = std::move(layout);
        }
        if (isSmallest) return withBrokenWord;
    }
}

/// A line of words that cannot fit at a readable size may take a second line, when it has the room. Text
/// without spaces, as Japanese is, stays on one line, which its breaks would rather cut into a word.
std::optional<TextLayout> OnTwoLines(Letters letters, const TextStyle& style, Vec2 room) {
    if (style.Wraps ||
        std::ranges::none_of(letters, [](const Letter& letter) { return letter.Character == ' '; }))
        return std::nullopt;
    TextStyle wrapping = style;
    wrapping.Wraps = true;
    for (float size = style.Size;; size = std::max(size * kShrinkStep, style.ReadableSize)) {
        TextLayout layout = Set(letters, wrapping, size, room.x);
        if (layout.LineCount == 2 && !layout.BreaksWord && FitsIn(layout, room)) return layout;
        if (size <= style.ReadableSize) return std::nullopt;
    }
}

}  // namespace

TextLayout TextLayout::Natural(std::string_view text, const TextStyle& style, float width) {
    return Set(Parse(text, style), style, style.Size, width);
}

TextLayout TextLayout::Fitted(std::string_view text, const TextStyle& style, Vec2 room) {
    const std::vector<Letter> letters = Parse(text, style);
    const float readable = std::max(style.ReadableSize, style.MinSize);
    TextStyle readably = style;
    readably.ReadableSize = readably.MinSize = readable;
    if (std::optional<TextLayout> layout = Shrunk(letters, readably, room, style.Size))
        return std::move(*layout);
    if (std::optional<TextLayout> layout = OnTwoLines(letters, readably, room)) return std::move(*layout);
    if (std::optional<TextLayout> layout = Shrunk(letters, style, room, readable)) return std::move(*layout);
    return Shortened(letters, style, room);
}

std::string TextLayout::WithoutMarkup(std::string_view text) {
    std::u32string characters;
    for (const Letter& letter : Parse(text, {.HasMarkup = true})) characters += letter.Character;
    return Text::Encode(characters);
}

}  // namespace vm
