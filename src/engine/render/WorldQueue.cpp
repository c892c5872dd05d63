#include "engine/render/WorldQueue.h"

#include <limits>

#include <glm/gtc/packing.hpp>

#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

namespace vm {
namespace {

// The kinds of outline that the shader tells apart.
constexpr float kPicture = 0;
constexpr float kSquare = 1;
constexpr float kRound = 2;
constexpr float kStar = 3;

/// Keeps a shape that is authored on the floor above it.
constexpr float kDecalLift = 0.015f;
/// Decals whose heights differ by less keep the order in which they came.
constexpr float kDecalHeightStep = 0.004f;
constexpr float kLargestCoarsePixels = 22;
constexpr float kLargestMediumPixels = 72;
/// Pure light would bleach to white on a bright floor, so additive shapes also cover a part of what is
/// behind.
constexpr float kAdditiveCover = 0.55f;

float OutlineOf(Shape shape) {
    if (shape == Shape::Quad) return kSquare;
    return shape == Shape::Star ? kStar : kRound;
}

/// An outline as a corner holds it. Numbers beyond the steps' range are held at its ends, where they draw
/// the same: a hole or softness below 0 is none, a hole of 16 hides the whole shape and an opening of 16 is
/// a whole circle's. Only a softness above 16, which no shape needs, fades the edge as 16 does (and an
/// opening below 0 has no meaning).
glm::u16vec4 PackOutline(float kind, float hole, float softness, float halfOpening) {
    constexpr float kLargest = std::numeric_limits<std::uint16_t>::max();
    const Vec4 steps = Vec4(kind, hole, softness, halfOpening) / WorldQueue::FlatVertex::kOutlineStep + 0.5f;
    return glm::u16vec4(glm::clamp(steps, 0.f, kLargest));
}

/// A place across a shape or in the atlas as a corner holds it.
glm::i16vec2 PackUv(Vec2 uv) {
    return glm::packSnorm<std::int16_t>(uv);
}

const glm::u16vec4 kPictureOutline = PackOutline(kPicture, 0, 0, 0);
const glm::i16vec2 kWholeShapeLow = PackUv({-1, -1});
const glm::i16vec2 kWholeShapeHigh = PackUv({1, 1});
/// Where a ribbon's corners lie across it.
const glm::i16vec2 kRibbonLeft = PackUv({-1, 0});
const glm::i16vec2 kRibbonRight = PackUv({1, 0});

/// With premultiplied colours, one that covers less than it shines adds light: all materials share one blend
/// mode.
std::uint32_t PackForBlending(Color color, Material material) {
    const Color premultiplied = Premultiplied(color.WithAlpha(std::min(color.a, 1.f)));
    return Pack(material == Material::Additive ? premultiplied.WithAlpha(premultiplied.a * kAdditiveCover)
                                               : premultiplied);
}

/// A column of the placement, with the bottom row's 0 or 1.
Vec4 ColumnOf(const SolidRows& placement, int axis) {
    return {placement[0][axis], placement[1][axis], placement[2][axis], axis == 3 ? 1.f : 0.f};
}

bool IsLevel(const FlatPlacement& placement) {
    return std::abs(placement.Right.y) + std::abs(placement.Up.y) < 0.001f;
}

/// Orders decals by height, and those of one height as they came.
std::uint64_t DecalKey(float height, size_t index) {
    // With its sign bit flipped, a height in steps orders as an unsigned number does.
    const auto steps = static_cast<std::uint32_t>(RoundToInt(height / kDecalHeightStep)) ^ 0x8000'0000u;
    return static_cast<std::uint64_t>(steps) << 32 | index;
}

// A drawable's drawing waits first for its own fields, then for its object's placement, whose address is
// among those fields, then for its parent's, whose address is in the object's; the steps ahead give each
// enough time to come for the next to be asked for. Fewer steps leave a crowd's drawing waiting longer, more
// gain nothing.
constexpr size_t kFieldsAhead = 10;
constexpr size_t kObjectAhead = 5;
constexpr size_t kParentAhead = 2;
/// Most drawables are mesh renderers, and drawing one reads all of its fields.
constexpr size_t kDrawableBytes = sizeof(MeshRenderer);

/// Asks for what drawing reads first of the drawables a few steps ahead: their own fields, once those have
/// come their objects' placements, and once those have come their parents'.
void PrefetchAhead(const std::vector<Drawable*>& drawables, size_t index) {
    if (index + kFieldsAhead < drawables.size()) Prefetch(drawables[index + kFieldsAhead], kDrawableBytes);
    if (index + kObjectAhead < drawables.size()) {
        if (const Drawable* coming = drawables[index + kObjectAhead])
            coming->GetObject().Prefetch(GameObject::kLeadingBytes);
    }
    if (index + kParentAhead < drawables.size()) {
        // Some drawables draw without reading their objects, so one whose object is gone is no fault here.
        const Drawable* coming = drawables[index + kParentAhead];
        if (coming && coming->GetObject()) coming->GetObject()->PrefetchParentPlacement();
    }
}

}  // namespace

void WorldQueue::Collect(const Camera& camera, Vec2 pixels) {
    LookThrough(camera, pixels);
    for (std::vector<Instance>& instances : opaque) instances.clear();
    for (std::vector<Instance>& instances : seeThrough) instances.clear();
    decals.Clear();
    decalKeys.clear();
    billboards.Clear();
    canvases.clear();

    // Asking each drawable's object for its layer would read a cache line of it that drawing does not need.
    const bool showsEveryLayer = camera.ShowsEveryLayer();
    const std::vector<Drawable*>& drawables = Drawable::All();
    for (size_t index = 0; index < drawables.size(); ++index) {
        PrefetchAhead(drawables, index);
        const Drawable* drawable = drawables[index];
        if (drawable && (showsEveryLayer || camera.Shows(drawable->GetObject()->Layer)))
            drawable->Submit(*this);
    }
    SortDecals();
    DrawCanvases(camera);
}

void WorldQueue::LookThrough(const Camera& camera, Vec2 pixels) {
    const Mat4 projection = camera.ProjectionMatrix(pixels.x / pixels.y);
    const Quat rotation = camera.GetObject()->Rotation();
    viewProjection = projection * camera.ViewMatrix();
    eye = camera.GetObject()->Position();
    right = rotation * kRight;
    up = rotation * kUp;
    forward = rotation * kForward;

    const Mat4 rows = glm::transpose(viewProjection);
    pixelScale = {projection[1][1] * pixels.y / 2, rows[3]};
    for (int lane = 0; lane < 8; ++lane) {
        const int side = lane % 6;
        const Vec4 toward = rows[3] + (side % 2 == 0 ? rows[side / 2] : -rows[side / 2]);
        const Vec4 plane = toward / glm::length(Vec3(toward));
        frustum.X[lane] = plane.x;
        frustum.Y[lane] = plane.y;
        frustum.Z[lane] = plane.z;
        frustum.W[lane] = plane.w;
    }
}

MeshGrade WorldQueue::GradeFor(const SolidRows& placement) const {
    const Vec4 axisX = ColumnOf(placement, 0);
    const Vec4 axisZ = ColumnOf(placement, 2);
    const float width = std::sqrt(std::max(glm::dot(axisX, axisX), glm::dot(axisZ, axisZ)));
    const float pixels = width * pixelScale.At(ColumnOf(placement, 3));
    if (pixels < kLargestCoarsePixels) return MeshGrade::Coarse;
    return pixels < kLargestMediumPixels ? MeshGrade::Medium : MeshGrade::Fine;
}

FlatPlacement WorldQueue::Facing(Vec3 center, Vec2 size, float angle) const {
    // Drawn a little nearer than it is, or the floor would cut off its lower part.
    center += Normalized(eye - center) * (size.y / 2);
    if (angle == 0) return {center, right * (size.x / 2), up * (size.y / 2)};
    const float cosine = std::cos(angle);
    const float sine = std::sin(angle);
    return {center, (right * cosine + up * sine) * (size.x / 2), (up * cosine - right * sine) * (size.y / 2)};
}

void WorldQueue::AddSolid(Shape shape, const SolidRows& placement, const Surface& surface, float tileSize) {
    const float volume = glm::dot(glm::cross(Vec3(ColumnOf(placement, 0)), Vec3(ColumnOf(placement, 1))),
                                  Vec3(ColumnOf(placement, 2)));
    if (volume == 0 || surface.Tint.a <= 0) return;
    SolidRows rows = placement;
    // A mirrored solid would be inside out; flipping its own x axis, about which it is symmetric, mends that.
    if (volume < 0) {
        for (Vec4& row : rows) row.x = -row.x;
    }
    const bool isOpaque = surface.Tint.a >= 1 && surface.Material < Material::Transparent;
    const MeshGrade grade = IsRound(shape) ? GradeFor(placement) : MeshGrade::Coarse;
    (isOpaque ? opaque : seeThrough)[MeshIndex(shape, grade)].push_back(
        {{rows[0], rows[1], rows[2]},
         Pack(surface.Tint),
         Pack(surface.Flash),
         {static_cast<int>(surface.Material), tileSize}});
}

void WorldQueue::AddFlat(Shape shape, const ShapeDetail& detail, const FlatPlacement& placement,
                         const Surface& surface) {
    const glm::u16vec4 outline =
        PackOutline(OutlineOf(shape), detail.Inner, detail.Softness, glm::radians(detail.Arc) / 2);
    AddQuad(placement, kWholeShapeLow, kWholeShapeHigh, outline, surface, std::nullopt);
}

void WorldQueue::AddSprite(const Sprite& sprite, const FlatPlacement& placement, const Surface& surface) {
    const float side = 2 * std::max(glm::length(placement.Right), glm::length(placement.Up));
    const AtlasRegion region = Atlas::Shared().Find(sprite, side * pixelScale.At(placement.Center));
    AddQuad(placement, PackUv(region.Uv.Min), PackUv(region.Uv.Max), kPictureOutline, surface, region.Page);
}

void WorldQueue::AddQuad(FlatPlacement placement, glm::i16vec2 low, glm::i16vec2 high, glm::u16vec4 shape,
                         const Surface& surface, std::optional<int> page) {
    if (surface.Tint.a <= 0) return;
    const bool isDecal = IsLevel(placement);
    if (isDecal) {
        decalKeys.push_back(DecalKey(placement.Center.y, decals.Shapes.size()));
        placement.Center.y += kDecalLift;
    }
    const std::uint32_t tint = PackForBlending(surface.Tint, surface.Material);
    const auto& [center, across, along] = placement;
    FlatVertex* corners = (isDecal ? decals : billboards).Add(page).Corners;
    corners[0] = {center - across - along, low, shape, tint};
    corners[1] = {center + across - along, {high.x, low.y}, shape, tint};
    corners[2] = {center + across + along, high, shape, tint};
    corners[3] = {center - across + along, {low.x, high.y}, shape, tint};
}

void WorldQueue::AddRibbon(std::span<const RibbonPoint> points, float softness, Material material) {
    const glm::u16vec4 shape = PackOutline(kSquare, 0, softness, kPi);
    FlatVertex lastLeft;
    FlatVertex lastRight;
    for (size_t index = 0; index < points.size(); ++index) {
        const RibbonPoint& point = points[index];
        const Vec3 way = points[std::min(index + 1, points.size() - 1)].Position -
                         points[index > 0 ? index - 1 : 0].Position;
        const Vec3 toEye = Normalized(eye - point.Position);
        const Vec3 center = point.Position + toEye * (point.Width / 2);
        const Vec3 side = Normalized(glm::cross(way, toEye)) * (point.Width / 2);
        const std::uint32_t tint = PackForBlending(point.Tint, material);
        const FlatVertex nextLeft{center - side, kRibbonLeft, shape, tint};
        const FlatVertex nextRight{center + side, kRibbonRight, shape, tint};
        if (index > 0 && Sees(center, glm::length(way) + point.Width)) {
            FlatVertex* corners = billboards.Add(std::nullopt).Corners;
            corners[0] = lastLeft;
            corners[1] = lastRight;
            corners[2] = nextRight;
            corners[3] = nextLeft;
        }
        lastLeft = nextLeft;
        lastRight = nextRight;
    }
}

void WorldQueue::AddCanvas(CanvasRenderable& canvas) {
    // Never culled: what is on a canvas may stand anywhere.
    canvases.push_back({&canvas, glm::dot(canvas.GetObject()->Position() - eye, forward)});
}

void WorldQueue::SortDecals() {
    std::ranges::sort(decalKeys);
    for (const std::uint64_t key : decalKeys) decals.Order.push_back(static_cast<std::uint32_t>(key));
}

void WorldQueue::DrawCanvases(const Camera& camera) {
    std::ranges::stable_sort(canvases, std::greater(), &QueuedCanvas::Depth);
    canvasList.Clear();
    canvasList.SetPixelScale(pixelScale);
    for (const QueuedCanvas& queued : canvases) {
        if (!queued.Canvas) continue;
        canvasList.Save();
        queued.Canvas->Draw(canvasList, camera);
        canvasList.Restore();
    }
}

}  // namespace vm
