// The pixels of sprites and glyphs, packed into a few large pages so that they draw together.
// - Nothing here touches GL: new pixels wait until the renderer collects them.
// - It is a cache of assets and so, like them, no process state. It is emptied only between frames.
#pragma once

#include <deque>
#include <optional>
#include <unordered_map>

#include "engine/render/Bitmap.h"
#include "engine/render/Font.h"

namespace vm {

class Sprite;

/// A character as the font draws it.
struct GlyphPicture {
    /// Empty for white space.
    Bitmap Image;
    /// In ems from the pen.
    Rect Bounds;
    /// An emoji's colours; otherwise a distance field.
    bool IsColored = false;
};

/// Where a picture lies in the atlas.
struct AtlasRegion {
    int Page = 0;
    /// Min is the picture's lower left corner.
    Rect Uv;
};

/// A character that is ready to be drawn.
struct AtlasGlyph {
    AtlasRegion Region;
    /// In ems from the pen; empty for white space.
    Rect Bounds;
    bool IsColored = false;
};

/// Places rectangles on one page of the atlas, each as high up as it fits. What is taken is kept as its
/// lower outline, from left to right, so a short picture can sit beside a tall one.
class Skyline {
public:
    explicit Skyline(int side) : side(side) {}

    /// The corner nearest the page's origin; none when the page has no room for it.
    std::optional<glm::ivec2> Place(glm::ivec2 size);

private:
    /// A stretch of the outline, which reaches to where the next begins.
    struct Step {
        int Left;
        /// The rows taken above it.
        int Taken;
    };

    std::vector<Step>::iterator StepAt(int x);
    int TakenUnder(int left, int width);
    void Take(glm::ivec2 corner, glm::ivec2 size);

    int side;
    std::vector<Step> steps{{0, 0}};
};

/// Rasterises and packs pictures when they are first asked for.
class Atlas {
public:
    static constexpr int kPageSize = 2048;

    /// Pixels that their page's texture does not hold yet.
    struct Upload {
        int Page;
        glm::ivec2 Corner;
        Bitmap Image;
    };

    static Atlas& Shared();

    /// Fine enough to cover that many pixels with its longer side.
    AtlasRegion Find(const Sprite& sprite, float pixels);
    const AtlasGlyph& Find(FontWeight weight, char32_t character);

    int PageCount() const { return static_cast<int>(pages.size()); }
    std::deque<Upload> TakeUploads() { return std::exchange(uploads, {}); }
    void Clear() { *this = {}; }

private:
    AtlasRegion Add(const Bitmap& image);
    std::pair<int, glm::ivec2> Place(glm::ivec2 size);

    std::unordered_map<std::uint64_t, AtlasRegion> sprites;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs;
    std::vector<Skyline> pages{Skyline(kPageSize)};
    /// A deque never moves what it holds as it grows. glm's vectors do not promise to copy without throwing,
    /// so a growing vector would copy every picture that waits rather than move it.
    std::deque<Upload> uploads;
};

}  // namespace vm
