/*
 * Turns SVG files, PNG files and emoji into sprites. Import finds the size and keeps the file's
 * bytes, from which Rasterize makes pixels on request. A sprite whose file is empty is an emoji,
 * and its Glyph is used instead.
 */
#include "engine/render/Sprite.h"

#include <SDL_image.h>

#include "core/Describe.h"
#include "core/Text.h"
#include "engine/assets/Assets.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Font.h"
#include "engine/render/PictureCache.h"

namespace vm {
namespace {

constexpr int kFinestEmoji = 128;
constexpr int kFinestPicture = 1024;

bool IsPng(std::string_view file) {
    return file.starts_with("\x89PNG");
}

// The stream reads the caller's bytes in place, so they must outlive it.
SDL_RWops* StreamOf(std::string_view file) {
    return SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
}

Bitmap DecodePng(std::string_view file) {
    // SDL_TRUE has the loader close the stream.
    return Bitmap::Take(IMG_LoadTyped_RW(StreamOf(file), SDL_TRUE, "PNG"));
}

/// The number at `index` in the value of a tag's attribute; 0 when there is none.
float NumberInAttribute(std::string tag, const std::string& name, int index) {
    // Leaves only spaces between numbers, which strtof skips: in viewBox="0 0 24 32", index 2
    // gives 24 and index 3 gives 32.
    std::ranges::replace_if(tag, [](char each) { return Text::Contains("\"',\n\t", {&each, 1}); }, ' ');
    // The leading space keeps "width" from matching inside "stroke-width".
    const size_t start = tag.find(" " + name + "=");
    if (start == std::string::npos) return 0;
    char* rest = &tag[start + name.size() + 2];
    float number = 0;
    for (int skipped = 0; skipped <= index; ++skipped) number = std::strtof(rest, &rest);
    return number;
}

/// SDL tells an SVG's size only by drawing it, which a run without a window should not pay for.
Vec2 SizeOfSvg(const std::string& file) {
    const size_t start = file.find("<svg");
    if (start == std::string::npos) throw Error("expected an <svg> element");
    const std::string tag = file.substr(start, file.find('>', start) - start);
    const Vec2 stated(NumberInAttribute(tag, "width", 0), NumberInAttribute(tag, "height", 0));
    if (stated.x > 0 && stated.y > 0) return stated;
    const Vec2 viewed(NumberInAttribute(tag, "viewBox", 2), NumberInAttribute(tag, "viewBox", 3));
    if (viewed.x > 0 && viewed.y > 0) return viewed;
    throw Error("expected a viewBox, or a width and a height, on the <svg> element");
}

Vec2 SizeOfPng(std::string_view file) {
    const Bitmap picture = DecodePng(file);
    return {picture.Width, picture.Height};
}

// These constants exist for their initializers, which register the importers at program start.
const bool kImportsSvg = Assets::RegisterImporter(".svg", &Sprite::Import);
const bool kImportsPng = Assets::RegisterImporter(".png", &Sprite::Import);

}  // namespace

VM_DESCRIBE(Sprite, Definition) {
    VM_REQUIRED(Glyph);
}

Ptr<Definition> Sprite::Import(std::string bytes) {
    const Ptr<Sprite> sprite = New<Sprite>();
    sprite->size = IsPng(bytes) ? SizeOfPng(bytes) : SizeOfSvg(bytes);
    // Moved only after the size has been read from the bytes.
    sprite->file = std::move(bytes);
    return sprite;
}

void Sprite::OnRead() {
    const std::u32string characters = Text::Decode(Glyph);
    // Only the first character is looked up, so a sequence is judged by how it begins.
    if (characters.empty() || !Font::HasEmoji(characters.front())) {
        throw Error("expected a character of the emoji font, not \"{}\"", Glyph);
    }
}

int Sprite::FinestSide() const {
    return file.empty() ? kFinestEmoji : kFinestPicture;
}

Bitmap Sprite::Rasterize(int width, int height) const {
    if (file.empty()) return Font::RasterizeEmoji(Glyph).Resized(width, height);
    if (IsPng(file)) return DecodePng(file).Resized(width, height);
    // Drawing a large SVG takes far longer than reading its pixels back.
    if (std::optional<Bitmap> kept = PictureCache::Find(file, width, height)) return std::move(*kept);

    SDL_RWops* stream = StreamOf(file);
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(stream, width, height);
    // The sized SVG loader leaves the stream open, unlike the PNG call above.
    SDL_RWclose(stream);
    // Keep is told no size, so the picture must first have exactly the one that Find will ask for.
    Bitmap picture = Bitmap::Take(surface).Resized(width, height);
    PictureCache::Keep(file, picture);
    return picture;
}

}  // namespace vm
