/*
 * Builds the triangles of the built-in solids into one shared vertex list and one index list, with
 * a range of indices for each mesh. Build walks the shapes and grades and gives each mesh a fresh
 * MeshBuilder, which appends to the lists. Faceted solids go through AddFace, which gives every
 * face its own vertices and one normal; round ones go through AddSmooth, where neighbouring faces
 * share vertices. Both end in AddTriangle, which settles the winding and drops triangles without
 * area.
 */
#include "engine/render/SolidMeshes.h"

namespace vm {
namespace {

/// By grade: the sides of a round solid, and the steps in a quarter of a circle up it.
constexpr int kSidesAround[] = {7, 11, 24};
constexpr int kQuarterSteps[] = {2, 3, 6};
// The flat faces of a rounded box of size 1 end this far short of its corners, at 0.5 - 0.18 =
// 0.32 from the middle.
constexpr float kBevel = 0.18f;

/// A point of the outline that is turned about the y axis, as (radius, height).
struct ProfilePoint {
    Vec2 Position;
    // In the same (radius, height) plane as the position, and turned about the axis with it.
    Vec2 Normal;
    /// The part of its height that does not stretch.
    float RigidHeight = 0;
};

// Starts at +z and goes towards +x: (0.5, 0.2) after 0.25 turns is (0.5, 0.2, 0).
Vec3 Turned(Vec2 point, float turns) {
    const float angle = turns * 2 * kPi;
    return {point.x * std::sin(angle), point.y, point.x * std::cos(angle)};
}

/// Adds one solid to the meshes. Triangles may be given either way round.
class MeshBuilder {
public:
    MeshBuilder(SolidMeshes& meshes, MeshGrade grade)
        : vertices(meshes.Vertices),
          indices(meshes.Indices),
          roundSides(kSidesAround[static_cast<int>(grade)]),
          quarterSteps(kQuarterSteps[static_cast<int>(grade)]) {}

    void Add(Shape shape) {
        switch (shape) {
            // Half a side of phase puts the four corners on the diagonals, where 0.7071 * sin 45°
            // = 0.5, so the walls face along the axes.
            case Shape::Box: return AddFaceted({{kCorner, -0.5f}, {kCorner, 0.5f}}, 4, 0.5f);
            case Shape::RoundBox: return AddRoundBox();
            case Shape::Sphere: return AddSmooth(Arc(Vec2(0), Vec2(0.5f), -1, 1));
            case Shape::Dome: return AddCapped(Arc({0, -0.5f}, {0.5f, 1}, 0, 1));
            case Shape::Cylinder: return AddCapped({{{0.5f, -0.5f}, {1, 0}}, {{0.5f, 0.5f}, {1, 0}}});
            case Shape::Cone: return AddFaceted({{0.5f, -0.5f}, {0, 0.5f}}, 8, 0.5f);
            case Shape::Pyramid: return AddFaceted({{kCorner, -0.5f}, {0, 0.5f}}, 4, 0.5f);
            case Shape::Capsule: return AddCapsule();
            case Shape::Wedge: return AddWedge();
            case Shape::Gem: return AddFaceted({{0, -0.5f}, {0.5f, 0.1f}, {0, 0.5f}}, 6, 0);
            case Shape::Rock: return AddRock();
            case Shape::Torus: return AddTorus();
            case Shape::Tiles:
                // The floor passes through the origin, which therefore cannot tell its two sides
                // apart. A point below it makes the normal face up.
                return AddFace({{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}},
                               -kUp);
            default: return;
        }
    }

private:
    /// From the axis to the corner of a square of size 1.
    static constexpr float kCorner = 0.70710678f;

    int NextVertex() const { return static_cast<int>(vertices.size()); }

    void AddTriangle(int a, int b, int c) {
        const auto at = [&](int index) { return vertices[index].Anchor + vertices[index].Offset; };
        const Vec3 facing = glm::cross(at(b) - at(a), at(c) - at(a));
        // The rings at a sphere's poles have almost no radius, so one triangle of each quad there
        // collapses and is left out.
        if (glm::length(facing) < 1e-5f) return;
        // The cross product must agree with the vertex normals. In this left-handed space that
        // makes the triangle clockwise from outside, which the renderer's culling relies on.
        // Callers must therefore supply outward normals, but need not care about the order of
        // corners.
        if (glm::dot(facing, vertices[a].Normal + vertices[b].Normal + vertices[c].Normal) < 0)
            std::swap(b, c);
        // Indices count from the start of the shared list, so all the solids together must stay
        // within 65,536 vertices.
        for (const int index : {a, b, c}) indices.push_back(static_cast<std::uint16_t>(index));
    }

    // The corners must go round the quad in order, since it is split along the line from a to c.
    void AddQuad(int a, int b, int c, int d) {
        AddTriangle(a, b, c);
        AddTriangle(a, c, d);
    }

    /// A flat convex face that looks away from a point inside the solid.
    void AddFace(std::vector<Vec3> corners, Vec3 inside = Vec3(0)) {
        // Where a profile meets the axis, a ring's corners coincide. A cone's side thus shrinks
        // from four corners to three, and the ring at its tip to nothing, which is skipped below.
        corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
        if (corners.front() == corners.back()) corners.pop_back();
        if (corners.size() < 3) return;
        Vec3 normal = glm::normalize(glm::cross(corners[1] - corners[0], corners[2] - corners[0]));
        // With the default inside point, this holds only for a face whose plane does not pass
        // through the origin.
        if (glm::dot(normal, corners[0] - inside) < 0) normal = -normal;

        const int first = NextVertex();
        for (const Vec3& corner : corners) vertices.push_back({corner, Vec3(0), normal});
        // A fan around the first corner, so the face must be convex: 5 corners give 3 triangles.
        for (int index = first + 2; index < NextVertex(); ++index) AddTriangle(first, index - 1, index);
    }

    /// `phase` turns it by a fraction of one side.
    static std::vector<Vec3> Ring(Vec2 point, int sides, float phase) {
        std::vector<Vec3> ring;
        for (int side = 0; side < sides; ++side) {
            ring.push_back(Turned(point, (static_cast<float>(side) + phase) / static_cast<float>(sides)));
        }
        return ring;
    }

    // The profile runs from bottom to top. Its first and last rings become the end faces, unless
    // they lie on the axis.
    void AddFaceted(const std::vector<Vec2>& profile, int sides, float phase) {
        std::vector<Vec3> lower = Ring(profile.front(), sides, phase);
        AddFace(lower);
        for (const Vec2& point : std::span(profile).subspan(1)) {
            const std::vector<Vec3> upper = Ring(point, sides, phase);
            for (int side = 0; side < sides; ++side) {
                const int next = (side + 1) % sides;
                AddFace({lower[side], lower[next], upper[next], upper[side]});
            }
            lower = upper;
        }
        AddFace(lower);
    }

    /// A part of an ellipse, between two angles above the level in quarter turns.
    std::vector<ProfilePoint> Arc(Vec2 center, Vec2 radii, int from, int to) const {
        std::vector<ProfilePoint> points;
        // At the coarse grade a quarter has 2 steps, so a sphere from -1 to 1 gets 5 points, at
        // -90, -45, 0, 45 and 90 degrees.
        for (int step = from * quarterSteps; step <= to * quarterSteps; ++step) {
            const float angle = static_cast<float>(step) / static_cast<float>(quarterSteps) * kPi / 2;
            const Vec2 direction(std::cos(angle), std::sin(angle));
            // Dividing by the radii gives an ellipse's true normal. With radii (0.5, 1) at 45
            // degrees it is about (0.89, 0.45), leaning further outwards than the direction
            // itself.
            points.push_back({center + direction * radii, glm::normalize(direction / radii)});
        }
        return points;
    }

    void AddSmooth(const std::vector<ProfilePoint>& profile) {
        const int sides = roundSides;
        const int first = NextVertex();
        for (const ProfilePoint& point : profile) {
            const std::vector<Vec3> positions = Ring(point.Position, sides, 0);
            const std::vector<Vec3> normals = Ring(point.Normal, sides, 0);
            const Vec3 offset = kUp * point.RigidHeight;
            // Anchor and offset still add up to the position; the split matters only once the
            // shape is stretched.
            for (int side = 0; side < sides; ++side)
                vertices.push_back({positions[side] - offset, offset, normals[side]});
        }
        // Each ring is joined to the one after it, and the last has none. A coarse sphere has 5
        // rings of 7 vertices, hence 4 bands of 7 quads.
        for (int ring = first; ring + sides < NextVertex(); ring += sides) {
            for (int side = 0; side < sides; ++side) {
                const int next = (side + 1) % sides;
                AddQuad(ring + side, ring + next, ring + sides + next, ring + sides + side);
            }
        }
    }

    void AddCapped(const std::vector<ProfilePoint>& profile) {
        AddSmooth(profile);
        for (const Vec2& end : {profile.front().Position, profile.back().Position}) {
            // The end gets vertices of its own, which keeps the rim sharp. Its sides and phase
            // must match those of AddSmooth, or gaps would open. A dome's top has almost no radius
            // and needs no face.
            if (end.x > 0.01f) AddFace(Ring(end, roundSides, 0));
        }
    }

    void AddCapsule() {
        // The halves are a little apart even at size 1, or the side between them would have no triangles.
        constexpr float kEndHeight = 0.49f;
        std::vector<ProfilePoint> profile = Arc({0, kEndHeight - 0.5f}, {0.5f, kEndHeight}, -1, 0);
        for (const ProfilePoint& point : Arc({0, 0.5f - kEndHeight}, {0.5f, kEndHeight}, 0, 1)) {
            profile.push_back(point);
        }
        // Anchors the whole lower half at -0.5 and the upper at 0.5. The ring at -0.01 gets a
        // rigid height of 0.49, so in a capsule of width 1 and height 2 it lies at -1 + 0.49 =
        // -0.51 and the end stays round.
        for (ProfilePoint& point : profile)
            point.RigidHeight = point.Position.y - std::copysign(0.5f, point.Position.y);
        AddSmooth(profile);
    }

    void AddTorus() {
        // Its tube is thin, and needs far fewer steps than its ring.
        quarterSteps /= 2;
        roundSides += 4;
        // Four quarters from -1 to 3 close the tube, with the last ring on top of the first. The
        // outer radius is 0.39 + 0.11 = 0.5 and the hole's is 0.28.
        AddSmooth(Arc({0.39f, 0}, {0.11f, 0.5f}, -1, 3));
    }

    void AddWedge() {
        const auto end = [](float x) {
            return std::vector<Vec3>{{x, -0.5f, -0.5f}, {x, 0.5f, -0.5f}, {x, -0.5f, 0.5f}};
        };
        const std::vector<Vec3> left = end(-0.5f);
        const std::vector<Vec3> right = end(0.5f);
        // The slope passes through the origin, so the default inside point could not tell which
        // way that face looks.
        const Vec3 inside(0, -0.25f, -0.25f);
        AddFace(left, inside);
        AddFace(right, inside);
        for (int side = 0; side < 3; ++side) {
            AddFace({left[side], left[(side + 1) % 3], right[(side + 1) % 3], right[side]}, inside);
        }
    }

    void AddRock() {
        constexpr int kSides = 5;
        // Each ring is turned half a side further than the one below, so an upper corner stands
        // between two lower ones and the sides become triangles.
        const std::vector<Vec3> rings[] = {
            Ring({0.38f, -0.5f}, kSides, 0), Ring({0.55f, -0.12f}, kSides, 0.5f),
            Ring({0.46f, 0.24f}, kSides, 1), Ring({0.24f, 0.5f}, kSides, 1.5f)};
        AddFace(rings[0]);
        AddFace(rings[3]);
        for (int level = 0; level < 3; ++level) {
            for (int side = 0; side < kSides; ++side) {
                const int next = (side + 1) % kSides;
                AddFace({rings[level][side], rings[level][next], rings[level + 1][side]});
                AddFace({rings[level][next], rings[level + 1][next], rings[level + 1][side]});
            }
        }
    }

    /// Each corner has a vertex on each of its three faces; the bevels between them shade smoothly. Bit n of
    /// a corner's number tells its side along axis n.
    void AddRoundBox() {
        const int first = NextVertex();
        // Relies on the loop below adding three vertices for each corner, in the order x, y, z.
        const auto at = [first](int corner, int axis) { return first + corner * 3 + axis; };
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 signs(corner & 1 ? 1 : -1, corner & 2 ? 1 : -1, corner & 4 ? 1 : -1);
            for (const Vec3& axis : {kRight, kUp, kForward}) {
                // Corner 7 on its x face has anchor (0.5, 0.5, 0.5) and offset (0, -0.18, -0.18),
                // so it lies at (0.5, 0.32, 0.32) with normal +x.
                vertices.push_back({signs / 2.f, (axis - 1.f) * signs * kBevel, axis * signs});
            }
            AddTriangle(at(corner, 0), at(corner, 1), at(corner, 2));
        }
        for (int axis = 0; axis < 3; ++axis) {
            const int second = (axis + 1) % 3;
            const int third = (axis + 2) % 3;
            const int along = 1 << axis, across = 1 << second, over = 1 << third;
            // The two faces across this axis. For x the first joins corners 0, 2, 6 and 4, each by
            // its x vertex.
            for (const int corner : {0, along}) {
                AddQuad(at(corner, axis), at(corner | across, axis), at(corner | across | over, axis),
                        at(corner | over, axis));
            }
            // The four edges that run along this axis. Each bevel joins vertices of two faces,
            // whose different normals give the smooth shading.
            for (const int corner : {0, across, over, across | over}) {
                AddQuad(at(corner, second), at(corner, third), at(corner | along, third),
                        at(corner | along, second));
            }
        }
    }

    std::vector<SolidVertex>& vertices;
    std::vector<std::uint16_t>& indices;
    // Copies that AddTorus changes, so a builder must not be reused for another shape.
    int roundSides;
    int quarterSteps;
};

}  // namespace

SolidMeshes SolidMeshes::Build() {
    SolidMeshes meshes;
    for (int number = 0; number < kSolidShapeCount; ++number) {
        const auto shape = static_cast<Shape>(number);
        for (const MeshGrade grade : {MeshGrade::Coarse, MeshGrade::Medium, MeshGrade::Fine}) {
            Range& range = meshes.Ranges[MeshIndex(shape, grade)];
            // The three grades of an ungraded shape share one index: Box has 0 each time and is
            // built once, while Sphere has 6, 7 and 8.
            if (range.Count > 0) continue;
            range.First = static_cast<int>(meshes.Indices.size());
            MeshBuilder(meshes, grade).Add(shape);
            range.Count = static_cast<int>(meshes.Indices.size()) - range.First;
        }
    }
    return meshes;
}

}  // namespace vm
