/*
 * Rasterises sprites and glyphs on first use, packs them into square pages and remembers where
 * each one lies. Find looks a picture up by its key; on a miss Add gives it a border, Place finds
 * room on the first page that has it, and the pixels are queued in uploads. Each page's Skyline
 * records how far down its columns are taken, as steps sorted from left to right.
 */
#include "engine/render/Atlas.h"

#include "engine/render/Sprite.h"

namespace vm {
namespace {

constexpr int kSmallestSprite = 32;
/// The pixels repeated around each picture.
constexpr int kBorder = 1;

/// Powers of two and the halves between them: a sprite that grows is rasterised only a few times, and is
/// never shrunk by more than a third. With its border a picture is one of these sizes, so that large ones
/// pack closely.
int SideFor(float pixels, int finest) {
    int side = kSmallestSprite;
    // For 50 pixels, 32 is too small (30 * 1.1 = 33) and 48 will do (46 * 1.1 = 50.6), so the
    // result is 46. The sizes run 32, 48, 64, 96, until finest cuts them off.
    while (side < finest && static_cast<float>(side - 2 * kBorder) * 1.1f < pixels) {
        side =
            std::min(std::has_single_bit(static_cast<unsigned>(side)) ? side / 2 * 3 : side / 3 * 4, finest);
    }
    return side - 2 * kBorder;
}

/// Repeats the outermost pixels, so that filtering never reaches a neighbour.
Bitmap WithBorder(const Bitmap& image) {
    Bitmap bordered(image.Width + 2 * kBorder, image.Height + 2 * kBorder);
    for (int y = 0; y < bordered.Height; ++y) {
        const int row = std::clamp(y - kBorder, 0, image.Height - 1);
        for (int x = 0; x < bordered.Width; ++x) {
            bordered.At(x, y) = image.At(std::clamp(x - kBorder, 0, image.Width - 1), row);
        }
    }
    return bordered;
}

Bitmap RasterizeOrClear(const Sprite& sprite, int side) {
    // The longer side gets the full length: a 200 by 100 sprite at 46 becomes 46 by 23.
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
    // The key tells sprites and sizes apart as long as side stays below kPageSize.
    const auto [entry, isNew] = sprites.try_emplace(sprite.GetLifeline().Id() * kPageSize + side);
    if (isNew) entry->second = Add(RasterizeOrClear(sprite, side));
    return entry->second;
}

const AtlasGlyph& Atlas::Find(FontWeight weight, char32_t character) {
    const auto [entry, isNew] = glyphs.try_emplace(static_cast<std::uint64_t>(weight) << 32 | character);
    if (isNew) {
        const GlyphPicture picture = Font::Get(weight).Rasterize(character);
        // A character without a picture keeps its default entry and is not rasterised again.
        if (picture.Image.Width > 0) entry->second = {Add(picture.Image), picture.Bounds, picture.IsColored};
    }
    return entry->second;
}

AtlasRegion Atlas::Add(const Bitmap& image) {
    Bitmap bordered = WithBorder(image);
    const auto [page, corner] = Place({bordered.Width, bordered.Height});
    uploads.push_back({page, corner, std::move(bordered)});

    const Vec2 topLeft = corner + kBorder;
    constexpr float kTexel = 1.f / kPageSize;
    // Rows count downwards, so the bottom left corner, which comes first, has the larger row.
    return {page, {(topLeft + Vec2(0, image.Height)) * kTexel, (topLeft + Vec2(image.Width, 0)) * kTexel}};
}

std::pair<int, glm::ivec2> Atlas::Place(glm::ivec2 size) {
    for (int page = 0; page < PageCount(); ++page) {
        if (const std::optional<glm::ivec2> corner = pages[page].Place(size)) return {page, *corner};
    }
    pages.emplace_back(kPageSize);
    // A picture larger than an empty page makes value() throw.
    return {PageCount() - 1, pages.back().Place(size).value()};
}

std::optional<glm::ivec2> Skyline::Place(glm::ivec2 size) {
    std::optional<glm::ivec2> best;
    for (const Step& step : steps) {
        if (step.Left + size.x > side) break;
        const int top = TakenUnder(step.Left, size.x);
        // Takes the highest spot, and the leftmost among equals.
        if (top + size.y <= side && (!best || top < best->y)) best = glm::ivec2(step.Left, top);
    }
    if (best) Take(*best, size);
    return best;
}

std::vector<Skyline::Step>::iterator Skyline::StepAt(int x) {
    // Needs a step at or before x. Take keeps one: where it removes the step at the corner, it
    // puts a new one.
    return std::prev(std::ranges::upper_bound(steps, x, {}, &Step::Left));
}

int Skyline::TakenUnder(int left, int width) {
    int taken = 0;
    for (auto step = StepAt(left); step != steps.end() && step->Left < left + width; ++step) {
        taken = std::max(taken, step->Taken);
    }
    return taken;
}

void Skyline::Take(glm::ivec2 corner, glm::ivec2 size) {
    const int right = corner.x + size.x;
    // Read before the covered steps are erased, as it is the height that returns to the right of
    // the picture. On a page 100 wide with steps 0:30 and 40:10, a 50 by 20 picture goes to (40,
    // 10). That leaves 0:30, 40:30 and 90:10, and the first two then merge.
    const Step after{right, StepAt(right)->Taken};
    std::erase_if(steps, [&](const Step& step) { return step.Left >= corner.x && step.Left < right; });
    auto next = std::ranges::upper_bound(steps, corner.x, {}, &Step::Left);
    next = steps.insert(next, {corner.x, corner.y + size.y}) + 1;
    if (right < side && (next == steps.end() || next->Left != right)) steps.insert(next, after);
    // Neighbours of one height become one step.
    const auto [first, last] = std::ranges::unique(steps, {}, &Step::Taken);
    steps.erase(first, last);
}

}  // namespace vm
