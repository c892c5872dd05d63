#include "engine/render/Font.h"

#include <filesystem>

#include <SDL_ttf.h>
#include <unicode/uchar.h>

#include "core/Text.h"
#include "engine/render/Atlas.h"
#include "engine/render/DistanceField.h"
#include "engine/render/PictureCache.h"

namespace vm {
namespace {

constexpr const char* kFontFolder = "/usr/share/fonts/";
/// SDL measures in whole pixels, so measuring is done at a large size.
constexpr float kMeasuringEm = 1000;
/// Glyphs are drawn at this size, and their distance fields kept at half of it.
constexpr float kDrawingEm = 96;
/// How far beyond a glyph's edge its distance field reaches, in pixels at the drawing size.
constexpr int kMargin = static_cast<int>(Font::kFieldReach * kDrawingEm);

constexpr float kLineHeight = 1.2f;
constexpr float kEmojiAdvance = 1.2f;
constexpr Rect kEmojiBounds{{0.02f, -0.22f}, {1.18f, 0.94f}};
constexpr int kEmojiPixelsInText = 64;
constexpr char32_t kSubstitute = U'?';

using FontFile = std::unique_ptr<TTF_Font, decltype(&TTF_CloseFont)>;

/// A font opened at the drawing size, and the name that its glyphs' pictures are kept under.
struct DrawingFont {
    FontFile File;
    /// The file's path, length and time, so that a new version of the font is drawn anew.
    std::string CacheName;
};

FontFile Open(const std::string& name, float em, std::string_view package) {
    const std::string path = kFontFolder + name;
    const bool isReady = TTF_WasInit() || TTF_Init() == 0;
    // A collection's first face is the Japanese one, which has every Korean syllable too.
    FontFile file(isReady ? TTF_OpenFontIndex(path.c_str(), static_cast<int>(em), 0) : nullptr,
                  &TTF_CloseFont);
    if (!file) throw Error("Cannot load the font {}. Install the package {}.", path, package);
    TTF_SetFontHinting(file.get(), TTF_HINTING_NONE);
    return file;
}

DrawingFont OpenForDrawing(const std::string& name, std::string_view package) {
    const std::string path = kFontFolder + name;
    std::error_code failure;
    const std::uintmax_t length = std::filesystem::file_size(path, failure);
    const auto time = std::filesystem::last_write_time(path, failure).time_since_epoch().count();
    return {Open(name, kDrawingEm, package), fmt::format("{} {} {} {}", path, length, time, kDrawingEm)};
}

TTF_Font* EmojiFont() {
    static const FontFile file =
        Open("truetype/noto/NotoColorEmoji.ttf", kDrawingEm, "fonts-noto-color-emoji");
    return file.get();
}

/// In pixels from the pen, y up.
struct GlyphMetrics {
    GlyphMetrics(TTF_Font* font, char32_t character) {
        TTF_GlyphMetrics32(font, character, &Left, &Right, &Bottom, &Top, &Advance);
    }

    int Left = 0, Right = 0, Bottom = 0, Top = 0, Advance = 0;
};

/// The font for Japanese and Korean, opened when the first of their characters is measured. It is large, so
/// it is opened once, at the drawing size, and set to the measuring size only while it measures.
struct CjkFont {
    explicit CjkFont(FontWeight weight) : Drawing(OpenForDrawing(FileOf(weight), kPackage)) {}

    static constexpr std::string_view kPackage = "fonts-noto-cjk";

    /// The collection has no black weight, so black text takes bold.
    static std::string FileOf(FontWeight weight) {
        return weight == FontWeight::Regular ? "opentype/noto/NotoSansCJK-Regular.ttc"
                                             : "opentype/noto/NotoSansCJK-Bold.ttc";
    }

    static const CjkFont& Get(FontWeight weight) {
        static const CjkFont regular(FontWeight::Regular);
        if (weight == FontWeight::Regular) return regular;
        static const CjkFont bold(FontWeight::Bold);
        return bold;
    }

    bool Has(char32_t character) const { return TTF_GlyphIsProvided32(Drawing.File.get(), character) != 0; }

    /// In ems.
    float Advance(char32_t character) const {
        Resize(kMeasuringEm);
        const GlyphMetrics metrics(Drawing.File.get(), character);
        Resize(kDrawingEm);
        return static_cast<float>(metrics.Advance) / kMeasuringEm;
    }

    DrawingFont Drawing;

private:
    void Resize(float em) const {
        if (TTF_SetFontSize(Drawing.File.get(), static_cast<int>(em)) != 0)
            throw Error("Cannot set the size of {}: {}", Drawing.CacheName, TTF_GetError());
    }
};

bool IsInvisible(char32_t character) {
    const auto code = static_cast<UChar32>(character);
    return u_charType(code) == U_CONTROL_CHAR ||
           u_hasBinaryProperty(code, UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

/// An accent or other mark that sits on the character before it, and takes no room of its own.
bool IsCombining(char32_t character) {
    const auto type = u_charType(static_cast<UChar32>(character));
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK;
}

/// The glyph with its margin, reaching right and down from `topLeft` over twice `half`, is drawn at that
/// size and its distance field kept at `half`.
Bitmap DrawField(TTF_Font* font, char32_t character, const GlyphMetrics& metrics, glm::ivec2 topLeft,
                 glm::ivec2 half) {
    const Bitmap line = Bitmap::Take(TTF_RenderGlyph32_Blended(font, character, {255, 255, 255, 255}));
    // SDL moves the pen to make room for a glyph that reaches left of it or above the line.
    const glm::ivec2 pen(std::max(-metrics.Left, 0), std::max(TTF_FontAscent(font), metrics.Top));
    const Bitmap shape = line.Cropped(pen.x + topLeft.x, pen.y - topLeft.y, half.x * 2, half.y * 2);
    return ToDistanceField(shape, kMargin).Resized(half.x, half.y);
}

GlyphPicture DrawDistanceField(const DrawingFont& font, char32_t character) {
    const GlyphMetrics metrics(font.File.get(), character);
    if (metrics.Right <= metrics.Left || metrics.Top <= metrics.Bottom) return {};
    const glm::ivec2 topLeft(metrics.Left - kMargin, metrics.Top + kMargin);
    const glm::ivec2 half =
        glm::ivec2(metrics.Right - metrics.Left + 1, metrics.Top - metrics.Bottom + 1) / 2 + kMargin;
    const Rect bounds{Vec2(topLeft.x, topLeft.y - half.y * 2) / kDrawingEm,
                      Vec2(topLeft.x + half.x * 2, topLeft.y) / kDrawingEm};

    const std::string source = fmt::format("{} {}", font.CacheName, static_cast<std::uint32_t>(character));
    if (std::optional<Bitmap> kept = PictureCache::Find(source, half.x, half.y))
        return {std::move(*kept), bounds};
    GlyphPicture picture{DrawField(font.File.get(), character, metrics, topLeft, half), bounds};
    PictureCache::Keep(source, picture.Image);
    return picture;
}

}  // namespace

/// The open font and what has been measured of it.
struct Font::Face {
    Face(const std::string& name, FontWeight weight)
        : Weight(weight),
          Measuring(Open("truetype/" + name, kMeasuringEm, "fonts-lato")),
          Drawing(OpenForDrawing("truetype/" + name, "fonts-lato")) {}

    bool Has(char32_t character) const { return TTF_GlyphIsProvided32(Measuring.get(), character) != 0; }
    /// Lato has none of these, and asking the CJK font about other characters would open it for nothing.
    bool HasCjk(char32_t character) const {
        return Font::IsCjk(character) && CjkFont::Get(Weight).Has(character);
    }

    float MeasureAdvance(char32_t character) const {
        // Some fonts give a mark room of its own, and hundreds of them on one letter would fill the line.
        if (IsInvisible(character) || IsCombining(character)) return 0;
        if (Has(character))
            return static_cast<float>(GlyphMetrics(Measuring.get(), character).Advance) / kMeasuringEm;
        if (HasCjk(character)) return CjkFont::Get(Weight).Advance(character);
        return HasEmoji(character) ? kEmojiAdvance : MeasureAdvance(kSubstitute);
    }

    float MeasureKerning(char32_t left, char32_t right) const {
        if (!Has(left) || !Has(right)) return 0;
        return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(Measuring.get(), left, right)) /
               kMeasuringEm;
    }

    FontWeight Weight;
    FontFile Measuring;
    DrawingFont Drawing;
    float CapHeight = static_cast<float>(GlyphMetrics(Measuring.get(), U'H').Top) / kMeasuringEm;
    std::unordered_map<char32_t, float> Advances;
    std::unordered_map<std::uint64_t, float> Kernings;
};

VM_ENUM(FontWeight, Regular, Bold, Black);

Font::Font(const char* fileName, FontWeight weight) : face(std::make_unique<Face>(fileName, weight)) {
    EmojiFont();  // A missing font should stop the start, not some later screen.
}

Font::~Font() = default;

bool Font::IsCjk(char32_t character) {
    return (character >= 0x1100 && character <= 0x11ff) || (character >= 0x2e80 && character <= 0x9fff) ||
           (character >= 0xac00 && character <= 0xd7af) || (character >= 0xf900 && character <= 0xfaff) ||
           (character >= 0xff00 && character <= 0xffef);
}

const Font& Font::Get(FontWeight weight) {
    static const Font fonts[] = {Font("lato/Lato-Regular.ttf", FontWeight::Regular),
                                 Font("lato/Lato-Bold.ttf", FontWeight::Bold),
                                 Font("lato/Lato-Black.ttf", FontWeight::Black)};
    return fonts[static_cast<int>(weight)];
}

float Font::Ascent() const {
    return (kLineHeight + CapHeight()) / 2;
}

float Font::Descent() const {
    return (kLineHeight - CapHeight()) / 2;
}

float Font::CapHeight() const {
    return face->CapHeight;
}

bool Font::HasGlyph(char32_t character) const {
    return face->Has(character) || face->HasCjk(character) || HasEmoji(character);
}

bool Font::HasEmoji(char32_t character) {
    return TTF_GlyphIsProvided32(EmojiFont(), character) != 0;
}

float Font::Advance(char32_t character) const {
    const auto [entry, isNew] = face->Advances.try_emplace(character);
    if (isNew) entry->second = face->MeasureAdvance(character);
    return entry->second;
}

float Font::Kerning(char32_t left, char32_t right) const {
    const auto [entry, isNew] = face->Kernings.try_emplace(static_cast<std::uint64_t>(left) << 32 | right);
    if (isNew) entry->second = face->MeasureKerning(left, right);
    return entry->second;
}

GlyphPicture Font::Rasterize(char32_t character) const {
    if (IsInvisible(character)) return {};
    if (face->Has(character)) return DrawDistanceField(face->Drawing, character);
    if (face->HasCjk(character)) return DrawDistanceField(CjkFont::Get(face->Weight).Drawing, character);
    if (!HasEmoji(character)) return IsCombining(character) ? GlyphPicture{} : Rasterize(kSubstitute);
    const Bitmap emoji = RasterizeEmoji(Text::Encode({&character, 1}));
    return {emoji.Resized(kEmojiPixelsInText, kEmojiPixelsInText), kEmojiBounds, true};
}

Bitmap Font::RasterizeEmoji(std::string_view emoji) {
    const Bitmap line =
        Bitmap::Take(TTF_RenderUTF8_Blended(EmojiFont(), std::string(emoji).c_str(), {255, 255, 255, 255}));
    // The font's cells are a little wider than they are high, with nothing in the margins.
    const int cellWidth = GlyphMetrics(EmojiFont(), U'💎').Advance;
    return line.Cropped((cellWidth - line.Height) / 2, 0, line.Height, line.Height);
}

}  // namespace vm
