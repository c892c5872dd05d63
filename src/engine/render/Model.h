#pragma once

#include <array>
#include <memory>
#include <span>

#include "engine/render/Material.h"
#include "engine/render/Shape.h"

namespace vm {

/// One placed and coloured shape.
struct ModelPart {
    /// The renderer's value that its colour is multiplied by.
    enum class Dye { None, Team, Plate };

    vm::Shape Shape = Shape::Box;
    Mat4 Placement{1};
    /// The rows of Placement, by which solids are placed.
    std::array<Vec4, 4> Rows{{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};
    /// Of a sphere around its origin that holds it.
    float Radius = 0;
    Color Tint = kWhite;
    Dye DyedBy = Dye::None;
    /// The renderer's own unless given.
    std::optional<vm::Material> Material;
    ShapeDetail Detail;
    bool IsBillboard = false;
};

/// Shapes that move as one, authored as rows of `[shape, position, size, colour, options]`; see
/// docs/world.md. Copies share their parts.
class Model {
public:
    std::span<const ModelPart> Parts() const { return parts ? *parts : std::span<const ModelPart>(); }
    /// Of a sphere that holds every part.
    Vec3 Center() const { return center; }
    float Radius() const { return radius; }

    void Read(const Value& authored, Reader& reader);

private:
    std::shared_ptr<const std::vector<ModelPart>> parts;
    Vec3 center{0};
    float radius = 0;
};

}  // namespace vm
