#pragma once

#include <array>
#include <cstring>
#include <span>

#include <glm/gtc/type_precision.hpp>

#include "core/Ref.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Shape.h"

namespace vm {

class CanvasRenderable;

/// The colour and material of one shape.
struct Surface {
    Color Tint = kWhite;
    vm::Material Material = Material::Lit;
    Color Flash = kClear;
};

/// Where a flat shape lies: its centre, and the ways from there to its right and top edges.
struct FlatPlacement {
    Vec3 Center;
    Vec3 Right;
    Vec3 Up;
};

/// The top three rows of a solid's placement, as the shader takes them; the bottom one is (0, 0, 0, 1).
using SolidRows = std::array<Vec4, 3>;

/// A placement's top rows.
inline SolidRows RowsOf(const Mat4& placement) {
    const auto row = [&](int index) {
        return Vec4(placement[0][index], placement[1][index], placement[2][index], placement[3][index]);
    };
    return {row(0), row(1), row(2)};
}

/// The top rows of `toWorld * local`, from the rows of `local`: each number is summed as glm's product
/// sums it, so that they are the same to the bit.
inline SolidRows RowsOf(const Mat4& toWorld, const std::array<Vec4, 4>& local) {
    const auto row = [&](int index) {
        return local[0] * toWorld[0][index] + local[1] * toWorld[1][index] + local[2] * toWorld[2][index] +
               local[3] * toWorld[3][index];
    };
    return {row(0), row(1), row(2)};
}

/// A point along a line or trail.
struct RibbonPoint {
    Vec3 Position;
    float Width;
    Color Tint;
};

/// What one camera sees, sorted into the few batches that it is drawn in: solids by mesh, then flat shapes
/// from the ground up, see-through solids, whatever faces the camera, and canvases. It needs no GL context.
class WorldQueue {
public:
    /// One solid, as the shader takes it.
    struct Instance {
        /// The rows of its matrix.
        Vec4 Rows[3];
        std::uint32_t Tint;
        std::uint32_t Flash;
        /// Its material's number, and a floor's tile size.
        Vec2 Finish;
    };
    using InstancesByMesh = std::array<std::vector<Instance>, kSolidMeshCount>;

    /// A corner of a flat shape, as the shader takes it. A crowd's frame draws tens of thousands, so what
    /// needs little precision is packed.
    struct FlatVertex {
        Vec3 Position;
        /// From -1 to 1 across a shape, or a place in the atlas, in 32767ths: a sixteenth of a texel of the
        /// atlas's pages, and -1, 0 and 1 exactly.
        glm::i16vec2 Uv;
        /// The kind of outline, the hole, the softness and half the opening in radians, in steps of
        /// kOutlineStep from 0 to 16: the kinds exact, the rest to within half a step.
        glm::u16vec4 Shape;
        std::uint32_t Tint;

        static constexpr float kOutlineStep = 1.f / 4096;
    };

    /// One flat shape.
    struct Flat {
        FlatVertex Corners[4];
    };

    /// Flat shapes as the shader takes them, with the page of the atlas of each picture, and the order in
    /// which they are drawn.
    struct FlatList {
        std::vector<Flat> Shapes;
        std::vector<std::optional<int>> Pages;
        /// The indices of the shapes in the order in which they are drawn, or none when they are drawn as
        /// they came. Sorting these, and not the shapes, copies each shape only once: into the buffer that
        /// it is drawn from.
        std::vector<std::uint32_t> Order;

        /// A shape at the end, whose corners are written where they stay.
        Flat& Add(std::optional<int> page) {
            Pages.push_back(page);
            return Shapes.emplace_back();
        }
        void Clear() {
            Shapes.clear();
            Pages.clear();
            Order.clear();
        }
        /// The index of the shape that is drawn at that place.
        size_t Drawn(size_t place) const { return Order.empty() ? place : Order[place]; }
        /// Writes the shapes in the order in which they are drawn.
        void CopyInOrder(std::span<Flat> into) const {
            if (Order.empty()) {
                // As bytes: glm's constructors keep its vectors from counting as trivially copyable, and a
                // copy shape by shape is several times the work.
                std::memcpy(static_cast<void*>(into.data()), static_cast<const void*>(Shapes.data()),
                            Shapes.size() * sizeof(Flat));
                return;
            }
            for (size_t place = 0; place < Order.size(); ++place) into[place] = Shapes[Order[place]];
        }
    };

    /// Starts anew with every enabled drawable that the camera shows in a picture of that size.
    void Collect(const Camera& camera, Vec2 pixels);

    const Mat4& ViewProjection() const { return viewProjection; }
    Vec3 Eye() const { return eye; }
    /// Every shape drawn is tested, so all planes are at once; the sums go in the order of glm::dot.
    bool Sees(Vec3 center, float radius) const {
        const Lanes distances =
            (frustum.X * center.x + frustum.Y * center.y) + (frustum.Z * center.z + frustum.W);
        return __builtin_reduce_and(distances >= -radius) != 0;
    }
    /// A placement that faces the camera, turned by an angle in radians.
    FlatPlacement Facing(Vec3 center, Vec2 size, float angle = 0) const;

    void AddSolid(Shape shape, const SolidRows& placement, const Surface& surface, float tileSize = 1);
    void AddFlat(Shape shape, const ShapeDetail& detail, const FlatPlacement& placement,
                 const Surface& surface);
    void AddSprite(const Sprite& sprite, const FlatPlacement& placement, const Surface& surface);
    void AddRibbon(std::span<const RibbonPoint> points, float softness, Material material);
    void AddCanvas(CanvasRenderable& canvas);

    const InstancesByMesh& Opaque() const { return opaque; }
    const InstancesByMesh& SeeThrough() const { return seeThrough; }
    /// The level flat shapes, drawn lowest first.
    const FlatList& Decals() const { return decals; }
    const FlatList& Billboards() const { return billboards; }
    const DrawList& Canvases() const { return canvasList; }

private:
    struct QueuedCanvas {
        Ref<CanvasRenderable> Canvas;
        float Depth;
    };

    void LookThrough(const Camera& camera, Vec2 pixels);
    /// `low` and `high` are the packed places of its lower left and upper right corners.
    void AddQuad(FlatPlacement placement, glm::i16vec2 low, glm::i16vec2 high, glm::u16vec4 shape,
                 const Surface& surface, std::optional<int> page);
    void SortDecals();
    void DrawCanvases(const Camera& camera);
    MeshGrade GradeFor(const SolidRows& placement) const;

    /// Eight lanes, for the six planes of a frustum and two that repeat the first two.
    using Lanes = float __attribute__((vector_size(32)));
    /// The frustum's planes, facing in, a lane each: the x, y and z of their normals, and how far in the
    /// origin lies.
    struct Planes {
        Lanes X, Y, Z, W;
    };

    Mat4 viewProjection{1};
    Planes frustum;
    Vec3 eye{0};
    Vec3 right = kRight;
    Vec3 up = kUp;
    Vec3 forward = kForward;
    PixelScale pixelScale;

    InstancesByMesh opaque;
    InstancesByMesh seeThrough;
    FlatList decals;
    FlatList billboards;
    std::vector<QueuedCanvas> canvases;
    DrawList canvasList;

    // Scratch space for sorting, kept between frames. A decal's key holds its height in steps above its
    // index, so that one comparison orders two.
    std::vector<std::uint64_t> decalKeys;
};

/// The most that a transform stretches anything.
inline float LargestScale(const Mat4& transform) {
    const auto squared = [&](int axis) { return glm::dot(transform[axis], transform[axis]); };
    return std::sqrt(std::max({squared(0), squared(1), squared(2)}));
}

}  // namespace vm
