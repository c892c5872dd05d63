// Every shape is a rectangle that is cut to a convex polygon on the CPU, by its fill and by the clip. So
// neither costs the shader anything, nor breaks a batch.
#include "engine/render/DrawList.h"

#include "core/Describe.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"

namespace vm {
namespace {

// The kinds of shape that the shader tells apart.
constexpr float kPicture = 0;
constexpr float kGlyph = 1;
constexpr float kBox = 2;

/// Room around a shape for its smoothed edge.
constexpr float kEdgeMargin = 1;
// The longer side, in pixels, that a camera's picture may have.
constexpr float kLargestView = 2048;

/// The half-plane of the points p with dot(edge, (p, 1)) >= 0.
Vec3 EdgeThrough(Vec2 point, Vec2 inwards) {
    return {inwards, -glm::dot(inwards, point)};
}

/// What lies clockwise of a hand that has turned so far from the top; counter-clockwise for a sense of -1.
Vec3 EdgeAfterHand(Vec2 center, float turns, float sense) {
    // After a quarter turn clockwise the edge's inward normal is (0, -1), which keeps what lies
    // below the centre.
    const float angle = turns * 2 * kPi;
    return EdgeThrough(center, {sense * std::cos(angle), -std::sin(angle)});
}

// The point is taken on the rectangle's diagonal, as only its coordinate across the edge matters.
// Over a width of 100, an amount of 0.25 keeps x up to 25 from the left, or x from 75 on from the
// right.
Vec3 EdgeOfLinearFill(const Rect& rect, PartialFill portion) {
    switch (portion.Method) {
        case FillMethod::Right: return EdgeThrough(rect.At(Vec2(1 - portion.Amount)), {1, 0});
        case FillMethod::Bottom: return EdgeThrough(rect.At(Vec2(portion.Amount)), {0, -1});
        case FillMethod::Top: return EdgeThrough(rect.At(Vec2(1 - portion.Amount)), {0, 1});
        default: return EdgeThrough(rect.At(Vec2(portion.Amount)), {-1, 0});
    }
}

// A square picture in a rectangle of 200 by 100 takes the smaller scale and becomes 100 by 100,
// centred.
Rect FittedInside(const Rect& rect, Vec2 proportions) {
    const Vec2 scales = rect.Size() / proportions;
    return Rect::Around(rect.Center(), proportions * std::min(scales.x, scales.y));
}

}  // namespace

VM_ENUM(FillMethod, Left, Right, Bottom, Top, Clockwise, CounterClockwise);

/// What a shape's vertices hold, wherever on it they are.
struct DrawList::Patch {
    /// What Uv and the gradient are stretched over.
    Rect Area;
    // How far the polygon may reach beyond Area. Uv and gradient are still measured against Area
    // itself.
    float Margin = 0;
    Rect Uv;
    Vec2 CoreHalfSize{0};
    Vec4 Shape{0};
    Color Fill;
    // Equal to Fill unless set, which AddPolygon takes to mean no gradient. It must be declared
    // after Fill, from which it is initialised.
    Color FillEnd = Fill;
    bool IsGradientHorizontal = false;
    Color Outline = kClear;
};

/// A convex polygon in local coordinates.
struct DrawList::Polygon {
    // The corners go round in order, which both Cut and the triangle fan rely on.
    explicit Polygon(const Rect& rect)
        : Points{rect.Min, {rect.Max.x, rect.Min.y}, rect.Max, {rect.Min.x, rect.Max.y}} {}

    // Walks round the sides, keeps the corners inside and adds a point where a side crosses the
    // edge. Between depths of 3 and -1 that point lies 3/4 of the way along. A corner exactly on
    // the edge is kept once, since the product of the depths is then 0. With nothing inside, Count
    // becomes 0.
    Polygon& Cut(Vec3 edge) {
        // Mostly the whole polygon is inside, and stays as it is.
        const auto isInside = [&](Vec2 point) { return glm::dot(edge, Vec3(point, 1)) >= 0; };
        if (std::all_of(Points, Points + Count, isInside)) return *this;
        // Points is refilled while the old corners are still being read.
        const Polygon whole = *this;
        Count = 0;
        for (int index = 0; index < whole.Count; ++index) {
            const Vec2 from = whole.Points[index];
            const Vec2 to = whole.Points[(index + 1) % whole.Count];
            const float fromDepth = glm::dot(edge, Vec3(from, 1));
            const float toDepth = glm::dot(edge, Vec3(to, 1));
            if (fromDepth >= 0) Add(from);
            if (fromDepth * toDepth < 0) Add(glm::mix(from, to, fromDepth / (fromDepth - toDepth)));
        }
        return *this;
    }

    // Cutting a convex polygon adds at most one corner, so the four of a rectangle leave room for
    // eight cuts. Points beyond the array's end are dropped.
    void Add(Vec2 point) {
        if (Count < std::ssize(Points)) Points[Count++] = point;
    }

    Vec2 Points[12];
    int Count = 4;
};

// The pixel scale is not part of the state and stays as it was set.
void DrawList::Clear() {
    state = {};
    saved.clear();
    clipPlanes.clear();
    areLocalEdgesStale = true;
    vertices.clear();
    indices.clear();
    batches.clear();
}

void DrawList::Save() {
    saved.push_back(state);
}

void DrawList::Restore() {
    if (saved.empty()) throw Error("DrawList::Restore without a Save");
    state = saved.back();
    saved.pop_back();
    // Clip only appends planes, so the saved count is enough to bring back the earlier clip.
    clipPlanes.resize(state.ClipPlaneCount);
    areLocalEdgesStale = true;
}

void DrawList::SetTransform(const Mat4& transform) {
    state.Transform = transform;
    areLocalEdgesStale = true;
}

// Planes are stored in the coordinates that the transform leads to, so they hold under later
// transforms, and successive clips intersect. Untransformed, a rectangle with x from 10 to 110
// gives the planes (1, 0, 0, -10) and (-1, 0, 0, 110), each positive on the inside. The two axes
// must be perpendicular for the planes to follow the rectangle's sides.
void DrawList::Clip(const Rect& rect) {
    const Vec3 min = state.Transform * Vec4(rect.Min, 0, 1);
    const Vec3 max = state.Transform * Vec4(rect.Max, 0, 1);
    for (const Vec3& axis : {Vec3(state.Transform[0]), Vec3(state.Transform[1])}) {
        clipPlanes.emplace_back(axis, -glm::dot(axis, min));
        clipPlanes.emplace_back(-axis, glm::dot(axis, max));
    }
    state.ClipPlaneCount = clipPlanes.size();
    areLocalEdgesStale = true;
}

// A rectangle that merely touches the clip counts as visible, because points on an edge are kept.
bool DrawList::IsVisible(const Rect& rect) const {
    Polygon polygon(rect);
    for (const Vec3& edge : LocalEdges()) polygon.Cut(edge);
    return polygon.Count > 0;
}

const std::vector<Vec3>& DrawList::LocalEdges() const {
    // Reads and resets the flag in one step. Whatever changes the transform or the planes must set
    // it again, or shapes would be cut by old edges.
    if (!std::exchange(areLocalEdgesStale, false)) return localEdges;
    localEdges.clear();
    for (const Vec4& plane : clipPlanes) {
        // A plane times the matrix gives the same value for a local point as the plane itself
        // gives for the transformed point. The z part is left out, as local points have z = 0.
        const Vec4 local = plane * state.Transform;
        localEdges.emplace_back(local.x, local.y, local.w);
    }
    return localEdges;
}

// The lengths of the first two columns are the transform's scales. Perspective is judged at the
// local origin alone, so the whole rectangle gets one scale, which is 0 behind the camera.
Vec2 DrawList::PixelSize(const Rect& rect) const {
    return rect.Size() * Vec2(glm::length(state.Transform[0]), glm::length(state.Transform[1])) *
           pixelScale.At(state.Transform[3]);
}

Color DrawList::Shaded(Color color) const {
    if (state.Greyscale > 0) {
        // The weights add up to 1, so white and greys keep their brightness.
        const float grey = 0.3f * color.r + 0.59f * color.g + 0.11f * color.b;
        color = Lerp(color, {grey, grey, grey, color.a}, state.Greyscale);
    }
    // Opacity must go in before the colour is multiplied by its alpha, so that all four channels
    // fade together.
    return Premultiplied(color.WithAlpha(color.a * state.Opacity));
}

void DrawList::AddBox(const Rect& rect, const BoxStyle& style) {
    if (rect.IsEmpty()) return;
    // The shadow goes in first so that it lies beneath the box, and shares the box's radius and
    // portion.
    if (style.Shadow.a > 0) {
        AddRounded(rect.Moved(style.ShadowOffset),
                   {.Fill = style.Shadow, .Radius = style.Radius, .Portion = style.Portion},
                   style.ShadowBlur);
    }
    AddRounded(rect, style, 0);
}

void DrawList::AddRounded(const Rect& rect, const BoxStyle& style, float blur) {
    const Vec2 halfSize = rect.Size() / 2.f;
    // A blur rounds the corners by at least half its width. For a box of 100 by 40 a radius of 30
    // is cut to 20, which leaves a core half size of (30, 0).
    const float radius = std::min({std::max(style.Radius, blur / 2), halfSize.x, halfSize.y});
    const Color fill = Shaded(style.Fill);
    AddPortion({.Area = rect,
                .Margin = kEdgeMargin + blur / 2,
                .CoreHalfSize = halfSize - radius,
                .Shape = {kBox, radius, blur, style.OutlineWidth},
                .Fill = fill,
                .FillEnd = style.FillEnd ? Shaded(*style.FillEnd) : fill,
                .IsGradientHorizontal = style.IsGradientHorizontal,
                .Outline = style.OutlineWidth > 0 ? Shaded(style.Outline) : kClear},
               style.Portion);
}

// Shaded can turn only the tint grey, so the greyscale amount also travels in Shape for the
// picture's own colours.
DrawList::Patch DrawList::PicturePatch(const Rect& rect, const Rect& uv, Color tint) const {
    return {.Area = rect, .Uv = uv, .Shape = {kPicture, 0, 0, state.Greyscale}, .Fill = Shaded(tint)};
}

void DrawList::AddSprite(const Rect& rect, const Sprite& sprite, const SpriteStyle& style) {
    // Leaving before the atlas is asked spares rasterising sprites that the clip hides.
    if (rect.IsEmpty() || !IsVisible(rect)) return;
    const Rect area = style.PreserveAspect ? FittedInside(rect, sprite.Size()) : rect;
    const Vec2 pixels = PixelSize(area);
    // The size asked for is that of the fitted area, not of the rectangle around it.
    const AtlasRegion region = Atlas::Shared().Find(sprite, std::max(pixels.x, pixels.y));
    UsePage(region.Page);
    AddPortion(PicturePatch(area, region.Uv, style.Tint), style.Portion);
}

void DrawList::AddView(const Rect& rect, const Camera& camera, Color tint) {
    const Vec2 pixels = PixelSize(rect);
    // Written as a negation so that sizes that are not numbers are turned away too.
    if (!(pixels.x >= 1 && pixels.y >= 1) || !IsVisible(rect)) return;
    const int page = batches.empty() ? 0 : batches.back().Page;
    // A view of 4096 by 1024 pixels is halved to 2048 by 512.
    const float shrinking = std::min(kLargestView / std::max(pixels.x, pixels.y), 1.f);
    // A view always gets a batch of its own, whose IndexCount AddPolygon fills in. It records the
    // page in use before it, or 0 for an empty list.
    batches.push_back({static_cast<int>(indices.size()), 0, page, &camera, glm::ceil(pixels * shrinking)});
    AddPolygon(PicturePatch(rect, {{0, 0}, {1, 1}}, tint), Polygon(rect));
    // Opens an ordinary batch again, so that later shapes do not join the view's.
    UsePage(page);
}

void DrawList::AddGlyphs(std::span<const PlacedGlyph> glyphs, const TextEffects& effects) {
    // Layer by layer, so that no outline covers a neighbouring letter.
    AddBackdrop(glyphs, effects.Shadow, effects.ShadowOffset, effects.OutlineWidth, effects.ShadowBlur);
    if (effects.OutlineWidth > 0) AddBackdrop(glyphs, effects.Outline, Vec2(0), effects.OutlineWidth, 0);
    for (const PlacedGlyph& glyph : glyphs) AddGlyph(glyph, 0, 0, false);
}

void DrawList::AddBackdrop(std::span<const PlacedGlyph> glyphs, Color color, Vec2 offset, float growth,
                           float blur) {
    if (color.a <= 0) return;
    for (PlacedGlyph glyph : glyphs) {
        glyph.Position += offset;
        // A glyph that fades takes its shadow and outline with it.
        glyph.Tint = color.WithAlpha(color.a * glyph.Tint.a);
        AddGlyph(glyph, growth, blur, true);
    }
}

void DrawList::AddGlyph(const PlacedGlyph& glyph, float growth, float blur, bool isBackdrop) {
    // Finding the glyph comes before any use of its page, since the atlas packs a character when
    // it is first asked for.
    const AtlasGlyph& found = Atlas::Shared().Find(glyph.Weight, glyph.Character);
    // White space has nothing to draw, and coloured glyphs have no distance field from which a
    // backdrop could be grown.
    if (found.Bounds.IsEmpty() || glyph.Size <= 0 || (found.IsColored && isBackdrop)) return;
    const Rect area{glyph.Position + found.Bounds.Min * glyph.Size,
                    glyph.Position + found.Bounds.Max * glyph.Size};
    UsePage(found.Region.Page);
    if (found.IsColored) {
        AddPolygon(PicturePatch(area, found.Region.Uv, kWhite.WithAlpha(glyph.Tint.a)), Polygon(area));
        return;
    }

    // Past the field's reach the whole rectangle would show.
    const float reach = Font::kFieldReach * glyph.Size;
    const float room = std::max(reach - kEdgeMargin, 0.f);
    // Growth takes its share of the room first and blur gets the rest. With a reach of 10 the room
    // is 9, so a growth of 4 leaves 2 * (9 - 4) = 10 for the blur.
    growth = std::min(growth, room);
    blur = std::min(blur, 2 * (room - growth));
    AddPolygon({.Area = area,
                .Uv = found.Region.Uv,
                .Shape = {kGlyph, growth, blur, reach},
                .Fill = Shaded(glyph.Tint)},
               Polygon(area.Expanded(growth + blur / 2 - room)));
}

// Continues the last batch if it has the same page and is no view. A new batch stays at an
// IndexCount of 0 if all that follows in it is clipped away.
void DrawList::UsePage(int page) {
    if (!batches.empty() && batches.back().Page == page && !batches.back().IsView()) return;
    batches.push_back({static_cast<int>(indices.size()), 0, page});
}

void DrawList::AddPortion(const Patch& patch, PartialFill portion) {
    const Polygon whole(patch.Area.Expanded(patch.Margin));
    if (portion.Amount >= 1) return AddPolygon(patch, whole);
    // Also true for an amount that is not a number.
    if (!(portion.Amount > 0)) return;
    if (portion.Method != FillMethod::Clockwise && portion.Method != FillMethod::CounterClockwise) {
        return AddPolygon(patch, Polygon(whole).Cut(EdgeOfLinearFill(patch.Area, portion)));
    }

    // More than half a turn is not convex, so each half is a polygon of its own.
    const float sense = portion.Method == FillMethod::Clockwise ? 1 : -1;
    const Vec2 center = patch.Area.Center();
    for (const float start : {0.f, 0.5f}) {
        if (portion.Amount <= start) break;
        Polygon half(whole);
        // Clockwise, the first half is the right side and the second the left. At an amount of
        // 0.75 the right side stays whole, and the left keeps only its part below the centre.
        half.Cut(EdgeThrough(center, {start == 0 ? sense : -sense, 0}));
        // The edge keeps what the hand has yet to sweep, so its negation keeps what it has passed.
        if (portion.Amount < start + 0.5f) half.Cut(-EdgeAfterHand(center, portion.Amount, sense));
        AddPolygon(patch, half);
    }
}

void DrawList::AddPolygon(const Patch& patch, Polygon polygon) {
    // Colours are premultiplied by now, so an alpha of 0 in all three leaves nothing to see.
    if (patch.Fill.a <= 0 && patch.FillEnd.a <= 0 && patch.Outline.a <= 0) return;
    for (const Vec3& edge : LocalEdges()) polygon.Cut(edge);
    // Fewer than three corners enclose no area.
    if (polygon.Count < 3) return;
    // Boxes never call UsePage themselves and join whatever batch is open, so only an empty list
    // needs one here.
    if (batches.empty()) UsePage(0);

    const auto first = static_cast<std::uint32_t>(vertices.size());
    const bool isGradient = patch.Fill != patch.FillEnd;
    const std::uint32_t fill = Pack(patch.Fill);
    const std::uint32_t outline = Pack(patch.Outline);
    const Mat4& transform = state.Transform;
    for (const Vec2& point : std::span(polygon.Points, polygon.Count)) {
        // Measured from the position, so corners made by cutting get matching texture and gradient
        // values. Area must have a size other than 0 on both axes.
        const Vec2 fraction = (point - patch.Area.Min) / patch.Area.Size();
        // The vertical gradient starts at the top, where fraction.y is 1.
        const float along = patch.IsGradientHorizontal ? fraction.x : 1 - fraction.y;
        vertices.emplace_back(Vec3(transform[0] * point.x + transform[1] * point.y + transform[3]),
                              patch.Uv.At(fraction), Vec4(point - patch.Area.Center(), patch.CoreHalfSize),
                              patch.Shape, isGradient ? Pack(Lerp(patch.Fill, patch.FillEnd, along)) : fill,
                              outline);
    }
    // A fan of triangles from the first corner.
    for (std::uint32_t corner = first + 2; corner < vertices.size(); ++corner) {
        // Five corners give the triangles 0 1 2, 0 2 3 and 0 3 4, which cover the polygon only
        // because it is convex.
        indices.push_back(first);
        indices.push_back(corner - 1);
        indices.push_back(corner);
    }
    // Counted from the batch's first index, so each further shape extends the same batch.
    batches.back().IndexCount = static_cast<int>(indices.size()) - batches.back().FirstIndex;
}

}  // namespace vm
