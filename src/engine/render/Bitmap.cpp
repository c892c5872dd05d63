/*
 * Turns SDL surfaces into premultiplied pixels, and crops, scales and saves pictures held that
 * way. Take copies the pixels into memory that the bitmap owns and releases the surface before it
 * returns. Cropped and the const Resized leave their source as it was, while the rvalue Resized
 * hands over its own pixels when the size already fits. No state is kept between calls.
 */
#include "engine/render/Bitmap.h"

#include <SDL_image.h>

namespace vm {
namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

/// How much of the pixel that starts at `index` lies between the two.
float Overlap(int index, float from, float to) {
    return std::min(static_cast<float>(index + 1), to) - std::max(static_cast<float>(index), from);
}

// Weights each source pixel by the area of it that lies between the corners. From 3 pixels to 2
// the step is 1.5, so the first new pixel takes pixel 0 whole and pixel 1 by half, divided by 1.5.
// The ends are held to the source's size, as rounding may carry `to` just past it.
Pixel Average(const Bitmap& source, Vec2 from, Vec2 to) {
    const int endX = std::min(static_cast<int>(std::ceil(to.x)), source.Width);
    const int endY = std::min(static_cast<int>(std::ceil(to.y)), source.Height);
    Vec4 sum(0);
    for (int y = static_cast<int>(from.y); y < endY; ++y) {
        for (int x = static_cast<int>(from.x); x < endX; ++x) {
            sum += Vec4(source.At(x, y)) * (Overlap(x, from.x, to.x) * Overlap(y, from.y, to.y));
        }
    }
    // Conversion to bytes cuts off the fraction, so the added half makes it round.
    return glm::min(sum / ((to.x - from.x) * (to.y - from.y)) + 0.5f, 255.f);
}

/// With the bytes of a pixel in the order of a Pixel. Frees the surface.
Surface InPixelOrder(SDL_Surface* surface) {
    Surface owned(surface, &SDL_FreeSurface);
    // A null surface passes through, so that Take can report SDL's error.
    if (!owned || owned->format->format == SDL_PIXELFORMAT_RGBA32) return owned;
    return {SDL_ConvertSurfaceFormat(owned.get(), SDL_PIXELFORMAT_RGBA32, 0), &SDL_FreeSurface};
}

}  // namespace

Bitmap Bitmap::Take(SDL_Surface* surface) {
    const Surface converted = InPixelOrder(surface);
    if (!converted) throw Error("cannot make a picture: {}", SDL_GetError());

    Bitmap bitmap(converted->w, converted->h);
    for (int y = 0; y < bitmap.Height; ++y) {
        // Rows may be padded, so each one starts at a multiple of the pitch and not of the width.
        const auto* byte =
            static_cast<const std::uint8_t*>(converted->pixels) + std::ptrdiff_t{y} * converted->pitch;
        for (int x = 0; x < bitmap.Width; ++x, byte += sizeof(Pixel)) {
            const int alpha = byte[3];
            bitmap.At(x, y) = {byte[0] * alpha / 255, byte[1] * alpha / 255, byte[2] * alpha / 255, alpha};
        }
    }
    return bitmap;
}

Bitmap Bitmap::Cropped(int left, int top, int width, int height) const {
    Bitmap cropped(width, height);
    // Only the part that both rectangles share is copied. With a left of -2, source column 0 lands
    // in column 2, and columns 0 and 1 stay clear.
    for (int y = std::max(top, 0); y < std::min(top + height, Height); ++y) {
        for (int x = std::max(left, 0); x < std::min(left + width, Width); ++x) {
            cropped.At(x - left, y - top) = At(x, y);
        }
    }
    return cropped;
}

Bitmap Bitmap::Resized(int width, int height) && {
    if (width == Width && height == Height) return std::move(*this);
    return std::as_const(*this).Resized(width, height);
}

Bitmap Bitmap::Resized(int width, int height) const& {
    if (width == Width && height == Height) return *this;
    const Vec2 step = Vec2(Width, Height) / Vec2(width, height);
    Bitmap resized(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            resized.At(x, y) = Average(*this, Vec2(x, y) * step, Vec2(x + 1, y + 1) * step);
        }
    }
    return resized;
}

void Bitmap::SavePng(const std::filesystem::path& file) const {
    // The surface borrows the pixels without copying them, so it must not outlive this bitmap.
    // Freeing it leaves them alone.
    const Surface surface(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(Pixels.data()), Width, Height,
                                                             32, Width * 4, SDL_PIXELFORMAT_RGBA32),
                          &SDL_FreeSurface);
    if (!surface || IMG_SavePNG(surface.get(), file.c_str()) != 0) {
        throw Error("Cannot write {}: {}", file.string(), SDL_GetError());
    }
}

}  // namespace vm
