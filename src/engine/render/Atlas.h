// The pixels of sprites and glyphs, packed into a few large pages so that they draw together.
// - Nothing here touches GL: new pixels wait until the renderer collects them.
// - It is a cache of assets and so, like them, no process state. It is emptied only between frames.
#pragma once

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

    int PageCount() const { return pageCount; }
    std::vector<Upload> TakeUploads() { return std::exchange(uploads, {}); }
    void Clear() { *this = {}; }

private:
    /// A row of pictures of about one height.
    struct Shelf {
        int Page;
        int Top;
        int Height;
        int UsedWidth;
    };

    AtlasRegion Add(const Bitmap& image);
    Shelf& ShelfFor(int width, int height);

    std::unordered_map<std::uint64_t, AtlasRegion> sprites;
    std::unordered_map<std::uint64_t, AtlasGlyph> glyphs;
    std::vector<Shelf> shelves;
    std::vector<Upload> uploads;
    int pageCount = 1;
    /// Of the last page.
    int usedHeight = 0;
};

}  // namespace vm
