// Flat things to draw, in order, later ones on top.
// - Rectangles are local to the current transform, y up. With no transform they are pixels of the screen, or,
//   for a canvas in the world, world units.
// - A list is filled anew for every frame that is drawn: it refers to atlas pages that may be recycled
// between
//   frames. Filling it needs no GL context.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "core/Ref.h"
#include "engine/render/Font.h"
#include "engine/render/Rect.h"

namespace vm {

class Camera;
class Sprite;

/// The side that a partly filled shape grows from. Radial fills start at the top.
enum class FillMethod { Left, Right, Bottom, Top, Clockwise, CounterClockwise };

/// How much of a box or a sprite is shown.
struct PartialFill {
    float Amount = 1;
    FillMethod Method = FillMethod::Left;
};

/// The look of a rounded box.
struct BoxStyle {
    Color Fill = kWhite;
    /// Makes a gradient from Fill at the top to this at the bottom (or from left to right).
    std::optional<Color> FillEnd;
    bool IsGradientHorizontal = false;
    /// At most half the shorter side, so a large one gives a pill or a circle.
    float Radius = 0;
    /// The outline lies inside the rectangle.
    float OutlineWidth = 0;
    Color Outline = kBlack;
    Color Shadow = kClear;
    Vec2 ShadowOffset{0};
    /// The width over which the shadow's edge fades; 0 gives a hard edge.
    float ShadowBlur = 0;
    PartialFill Portion;
};

/// The look of a sprite.
struct SpriteStyle {
    Color Tint = kWhite;
    /// Fits the picture inside the rectangle; otherwise it is stretched.
    bool PreserveAspect = true;
    PartialFill Portion;
};

/// One character of laid-out text.
struct PlacedGlyph {
    char32_t Character = 0;
    FontWeight Weight = FontWeight::Bold;
    /// Where the pen stands on the baseline.
    Vec2 Position{0};
    /// The size of an em.
    float Size = 20;
    /// Emoji take only its opacity.
    Color Tint = kWhite;
};

/// What is drawn behind a run of glyphs. Outline and blur together reach at most a quarter of the text size.
struct TextEffects {
    float OutlineWidth = 0;
    Color Outline = kBlack;
    Color Shadow = kClear;
    Vec2 ShadowOffset{0};
    float ShadowBlur = 0;
};

/// How many pixels a unit covers: the same everywhere on the screen, fewer far from a camera.
struct PixelScale {
    float Pixels = 1;
    /// The row of the projection that gives a point's perspective divisor.
    Vec4 Divisor{0, 0, 0, 1};

    /// 0 behind the camera.
    float At(Vec3 point) const {
        const float divisor = glm::dot(Divisor, Vec4(point, 1));
        return divisor > 0 ? Pixels / divisor : 0;
    }
};

/// Collects boxes, sprites, text and camera views as batched triangles.
class DrawList {
public:
    /// A corner of a triangle, as the shader takes it.
    struct Vertex {
        Vec3 Position;
        Vec2 Uv;
        /// The local offset from the shape's centre, then a box's half size less its radius.
        Vec4 Box;
        /// The kind of shape, then what the shader needs for that kind (see gl/Shaders.cpp).
        Vec4 Shape;
        std::uint32_t Fill;
        std::uint32_t Outline;
    };

    /// A run of indices that is drawn with one texture: an atlas page, or what a camera sees.
    struct Batch {
        int FirstIndex = 0;
        int IndexCount = 0;
        int Page = 0;
        Ref<const Camera> View;
        glm::ivec2 ViewPixels{0};

        bool IsView() const { return ViewPixels.x > 0; }
    };

    /// Empties the list and resets its state; its memory is kept.
    void Clear();

    /// Save remembers transform, opacity, greyscale and clip; Restore goes back to them.
    void Save();
    void Restore();
    /// Replaces the transform from local to screen (or world) coordinates.
    void SetTransform(const Mat4& transform);
    const Mat4& Transform() const { return state.Transform; }
    void MultiplyOpacity(float opacity) { state.Opacity *= opacity; }
    /// From 0, in full colour, to 1.
    void SetGreyscale(float amount) { state.Greyscale = amount; }
    /// Narrows drawing to a local rectangle, whatever transforms follow. Costs no draw call.
    void Clip(const Rect& rect);
    /// False when a local rectangle lies wholly outside the clip.
    bool IsVisible(const Rect& rect) const;

    void AddBox(const Rect& rect, const BoxStyle& style);
    void AddSprite(const Rect& rect, const Sprite& sprite, const SpriteStyle& style = {});
    void AddGlyphs(std::span<const PlacedGlyph> glyphs, const TextEffects& effects = {});
    /// What the camera sees, with the rectangle's proportions, over its background (which may be clear).
    void AddView(const Rect& rect, const Camera& camera, Color tint = kWhite);

    /// Decides how finely sprites are rasterised. By default that of the screen.
    void SetPixelScale(const PixelScale& scale) { pixelScale = scale; }

    const std::vector<Vertex>& Vertices() const { return vertices; }
    const std::vector<std::uint32_t>& Indices() const { return indices; }
    const std::vector<Batch>& Batches() const { return batches; }

private:
    struct Patch;
    struct Polygon;

    struct State {
        Mat4 Transform{1};
        float Opacity = 1;
        float Greyscale = 0;
        size_t ClipPlaneCount = 0;
    };

    Vec2 PixelSize(const Rect& rect) const;
    /// The clip planes as edges in the transform's own plane, worked out once for each transform and clip.
    const std::vector<Vec3>& LocalEdges() const;
    void AddRounded(const Rect& rect, const BoxStyle& style, float blur);
    void AddGlyph(const PlacedGlyph& glyph, float growth, float blur, bool isBackdrop);
    void AddBackdrop(std::span<const PlacedGlyph> glyphs, Color color, Vec2 offset, float growth, float blur);
    Patch PicturePatch(const Rect& rect, const Rect& uv, Color tint) const;
    Color Shaded(Color color) const;
    void UsePage(int page);
    void AddPortion(const Patch& patch, PartialFill portion);
    void AddPolygon(const Patch& patch, Polygon polygon);

    State state;
    std::vector<State> saved;
    std::vector<Vec4> clipPlanes;
    mutable std::vector<Vec3> localEdges;
    mutable bool areLocalEdgesStale = true;
    PixelScale pixelScale;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<Batch> batches;
};

}  // namespace vm
