#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include <glm/gtc/type_precision.hpp>

#include "core/Math.h"

struct SDL_Surface;

namespace vm {

/// Red, green, blue and opacity as bytes.
using Pixel = glm::u8vec4;

/// Pixels in memory, the top row first. Colours are multiplied by their opacity, so that they filter cleanly.
struct Bitmap {
    Bitmap() = default;
    /// All clear.
    Bitmap(int width, int height)
        : Width(width), Height(height), Pixels(static_cast<std::size_t>(width) * height) {}
    /// Frees the surface. For none, throws SDL's last error.
    static Bitmap Take(SDL_Surface* surface);

    Pixel& At(int x, int y) { return Pixels[y * Width + x]; }
    Pixel At(int x, int y) const { return Pixels[y * Width + x]; }
    /// Any rectangle; what lies outside is clear.
    Bitmap Cropped(int left, int top, int width, int height) const;
    /// Each new pixel is the average of the area that it covers.
    Bitmap Resized(int width, int height) const&;
    /// As above, but a picture that has that size already is given back without a copy.
    Bitmap Resized(int width, int height) &&;
    void SavePng(const std::filesystem::path& file) const;

    int Width = 0;
    int Height = 0;
    std::vector<Pixel> Pixels;
};

/// A colour as four bytes, red first in memory. Each channel is clamped to 0 to 1 and rounded, and one that
/// is not a number is 0. Every shape drawn packs its colours, so the four channels go at once.
inline std::uint32_t Pack(Color color) {
    using Floats = float __attribute__((vector_size(16)));
    using Ints = std::int32_t __attribute__((vector_size(16)));
    const Floats channels{color.r, color.g, color.b, color.a};
    const Floats one{1, 1, 1, 1};
    const Floats scaled = (channels < one ? channels : one) * 255 + 0.5f;
    const Ints bytes = __builtin_convertvector(scaled, Ints) & (channels > 0);
    return static_cast<std::uint32_t>(bytes[0] | bytes[1] << 8 | bytes[2] << 16) |
           static_cast<std::uint32_t>(bytes[3]) << 24;
}

inline Color Premultiplied(Color color) {
    return {color.r * color.a, color.g * color.a, color.b * color.a, color.a};
}

}  // namespace vm
