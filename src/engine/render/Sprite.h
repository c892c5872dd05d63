#pragma once

#include "core/Math.h"
#include "engine/assets/Definition.h"

namespace vm {

struct Bitmap;

/// A picture: an .svg or .png file, or a character of the colour emoji font, written in place as `{Glyph:
/// 💎}`. It is turned into pixels only when it is drawn, at about the size it is drawn at.
class Sprite : public Definition {
public:
    std::string Glyph;

    /// Throws unless the bytes are an SVG with a size, or a PNG.
    static Ptr<Definition> Import(std::string bytes);

    /// Its own width and height, which give its proportions.
    Vec2 Size() const { return size; }
    /// The most pixels that are worth spending on its longer side.
    int FinestSide() const;
    /// An SVG's pixels come from the picture cache once they have been drawn at that size.
    Bitmap Rasterize(int width, int height) const;

    void OnRead() override;

private:
    std::string file;
    Vec2 size{128};
};

}  // namespace vm
