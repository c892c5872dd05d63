#include "engine/render/Atlas.h"

#include "engine/render/Sprite.h"

namespace vm {
namespace {

constexpr int kSmallestSprite = 32;
constexpr int kShelfStep = 16;

/// Powers of two: a sprite that grows is rasterised only a few times, and is never shrunk by more than half.
int SideFor(float pixels, int finest) {
    int side = kSmallestSprite;
    while (side < finest && static_cast<float>(side) * 1.1f < pixels) side *= 2;
    return side;
}

/// Repeats the outermost pixels, so that filtering never reaches a neighbour.
Bitmap WithBorder(const Bitmap& image) {
    Bitmap bordered(image.Width + 2, image.Height + 2);
    for (int y = 0; y < bordered.Height; ++y) {
        const int row = std::clamp(y - 1, 0, image.Height - 1);
        for (int x = 0; x < bordered.Width; ++x) {
            bordered.At(x, y) = image.At(std::clamp(x - 1, 0, image.Width - 1), row);
        }
    }
    return bordered;
}

Bitmap RasterizeOrClear(const Sprite& sprite, int side) {
    const Vec2 size = sprite.Size() * (static_cast<float>(side) / std::max(sprite.Size().x, sprite.Size().y));
    Bitmap image(1, 1);
    Log::Guard(sprite.Address(), [&] {
        image = sprite.Rasterize(std::max(RoundToInt(size.x), 1), std::max(RoundToInt(size.y), 1));
    });
    return image;
}

}  // namespace

Atlas& Atlas::Shared() {
    static Atlas atlas;
    return atlas;
}

AtlasRegion Atlas::Find(const Sprite& sprite, float pixels) {
    const int side = SideFor(pixels, sprite.FinestSide());
    const auto [entry, isNew] = sprites.try_emplace(sprite.GetLifeline().Id() * kPageSize + side);
    if (isNew) entry->second = Add(RasterizeOrClear(sprite, side));
    return entry->second;
}

const AtlasGlyph& Atlas::Find(FontWeight weight, char32_t character) {
    const auto [entry, isNew] = glyphs.try_emplace(static_cast<std::uint64_t>(weight) << 32 | character);
    if (isNew) {
        const GlyphPicture picture = Font::Get(weight).Rasterize(character);
        if (picture.Image.Width > 0) entry->second = {Add(picture.Image), picture.Bounds, picture.IsColored};
    }
    return entry->second;
}

AtlasRegion Atlas::Add(const Bitmap& image) {
    Bitmap bordered = WithBorder(image);
    Shelf& shelf = ShelfFor(bordered.Width, bordered.Height);
    const glm::ivec2 corner(shelf.UsedWidth, shelf.Top);
    shelf.UsedWidth += bordered.Width;
    uploads.push_back({shelf.Page, corner, std::move(bordered)});

    const Vec2 topLeft = corner + 1;
    constexpr float kTexel = 1.f / kPageSize;
    return {shelf.Page,
            {(topLeft + Vec2(0, image.Height)) * kTexel, (topLeft + Vec2(image.Width, 0)) * kTexel}};
}

Atlas::Shelf& Atlas::ShelfFor(int width, int height) {
    const int shelfHeight = (height + kShelfStep - 1) / kShelfStep * kShelfStep;
    for (Shelf& shelf : shelves) {
        if (shelf.Height == shelfHeight && shelf.UsedWidth + width <= kPageSize) return shelf;
    }
    if (usedHeight + shelfHeight > kPageSize) {
        ++pageCount;
        usedHeight = 0;
    }
    shelves.push_back({pageCount - 1, usedHeight, shelfHeight, 0});
    usedHeight += shelfHeight;
    return shelves.back();
}

}  // namespace vm
