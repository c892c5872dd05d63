#pragma once

namespace vm {

/// The built-in shapes. Each fills a cube of size 1 around its origin.
enum class Shape {
    // Solids. Those with an axis stand upright; a wedge slopes down towards +z.
    Box,
    RoundBox,
    Sphere,
    Dome,
    Cylinder,
    Cone,
    Pyramid,
    Capsule,
    Wedge,
    Gem,
    Rock,
    Torus,
    /// A level floor with a pattern of tiles that is fixed in the world.
    Tiles,
    // Flat shapes: unlit, smooth-edged and level unless turned. A sector opens towards +z.
    Quad,
    Disc,
    Ring,
    Sector,
    Glow,
    Star,
    /// A soft disc that stays level on the ground, however its object moves.
    Shadow,
};

constexpr int kSolidShapeCount = static_cast<int>(Shape::Quad);

/// Round solids come in several grades; each is drawn in the one that suits its size in pixels.
enum class MeshGrade { Coarse, Medium, Fine };

constexpr int kSolidMeshCount = kSolidShapeCount * 3;

/// Whether a solid comes in grades.
constexpr bool IsRound(Shape shape) {
    return shape == Shape::Sphere || shape == Shape::Dome || shape == Shape::Cylinder ||
           shape == Shape::Capsule || shape == Shape::Torus;
}

/// Which mesh draws a solid. The meshes are in the order of the shapes.
constexpr int MeshIndex(Shape shape, MeshGrade grade) {
    return static_cast<int>(shape) * 3 + (IsRound(shape) ? static_cast<int>(grade) : 0);
}

constexpr bool IsFlat(Shape shape) {
    return shape >= Shape::Quad;
}

/// What more there is to say about some shapes.
struct ShapeDetail {
    /// The hole of a ring or sector, as a fraction of its radius.
    float Inner = 0;
    /// The opening of a ring or sector in degrees.
    float Arc = 360;
    /// The fraction of a flat shape's radius over which its edge fades.
    float Softness = 0;
    /// The width of a floor's tiles.
    float TileSize = 1;

    /// What a shape has unless told otherwise.
    static ShapeDetail Of(Shape shape);
};

}  // namespace vm
