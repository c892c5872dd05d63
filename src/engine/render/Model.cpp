/*
 * Reads authored rows into a flat list of placed parts and a sphere around them. Each row is read
 * and checked whole before it is multiplied into copies, so a row that throws is reported and
 * leaves no parts behind, while the others still count. The matrix rows and the sphere are derived
 * after the last row, since copying rewrites the placements. The finished list is then shared as a
 * constant, so models copied earlier keep the list they had.
 */
#include "engine/render/Model.h"

#include "core/Describe.h"

namespace vm {
namespace {

constexpr float kRingHole = 0.8f;
constexpr Color kShadowColor{0.03f, 0.02f, 0.1f, 0.45f};

/// What may follow the colour in a model's row.
struct ShapeOptions {
    Quat rotation;
    std::optional<Material> material;
    float shade = 1;
    float opacity = 1;
    std::optional<float> inner;
    std::optional<float> arc;
    std::optional<float> softness;
    float tile = 1;
    bool billboard = false;
    bool mirror = false;
    int repeat = 1;
    Vec3 step{0};
    int around = 1;
};

void ReadColor(ModelPart& part, const Value& authored, Reader& reader) {
    if (authored == "team") {
        part.DyedBy = ModelPart::Dye::Team;
    } else if (authored == "plate") {
        part.DyedBy = ModelPart::Dye::Plate;
    } else {
        Authored::Read(part.Tint, authored, reader);
    }
}

/// A list in place of the options is just the rotation.
ShapeOptions ReadOptions(const Value& authored, Reader& reader) {
    ShapeOptions options;
    if (authored.IsList()) {
        Authored::Read(options.rotation, authored, reader);
    } else {
        Authored::Read(options, authored, reader);
    }
    // With either at 0 the loops in AddCopies would add nothing, and the row would vanish without
    // a word.
    if (options.repeat < 1 || options.around < 1) throw Error("expected repeat and around to be at least 1");
    if (options.tile <= 0) throw Error("expected a tile size above 0");
    return options;
}

ShapeDetail DetailOf(Shape shape, const ShapeOptions& options) {
    // Only options that were given replace the shape's own: a Sector without an arc spans 90, and
    // one with an arc of 0 keeps that 0.
    ShapeDetail detail = ShapeDetail::Of(shape);
    return {options.inner.value_or(detail.Inner), options.arc.value_or(detail.Arc),
            options.softness.value_or(detail.Softness), options.tile};
}

// Adds around times repeat parts, and twice that with mirror: around 4 and repeat 3 give 12, or
// 24.
void AddCopies(std::vector<ModelPart>& parts, ModelPart part, const ShapeOptions& options) {
    const Mat4 original = part.Placement;
    const Mat4 mirror = glm::scale(Mat4(1), {-1, 1, 1});
    for (int turn = 0; turn < options.around; ++turn) {
        const Mat4 turned = glm::mat4_cast(
            YawRotation(360.f * static_cast<float>(turn) / static_cast<float>(options.around)));
        for (int copy = 0; copy < options.repeat; ++copy) {
            // The steps are taken before the turn, so each turn carries its whole line of copies
            // round the model's origin. With a step of 2 along x and repeat 3, the copies are
            // shifted by 0, 2 and 4.
            part.Placement = glm::translate(turned, options.step * static_cast<float>(copy)) * original;
            parts.push_back(part);
            if (!options.mirror) continue;
            // Mirrored twice, so that it is not inside out: the shapes themselves are symmetric.
            part.Placement = mirror * part.Placement * mirror;
            parts.push_back(part);
        }
    }
}

void ReadRow(std::vector<ModelPart>& parts, const Value& row, Reader& reader) {
    const int count = row.IsList() ? row.AsList().Count() : 0;
    if (count < 3 || count > 5) throw Error("expected [shape, position, size, colour, options]");
    ModelPart part;
    Vec3 position;
    Vec3 size;
    Authored::Read(part.Shape, row[0], reader);
    Authored::Read(position, row[1], reader);
    Authored::Read(size, row[2], reader);
    if (count > 3) {
        ReadColor(part, row[3], reader);
    } else if (part.Shape == Shape::Shadow) {
        part.Tint = kShadowColor;
    }

    const ShapeOptions options = count > 4 ? ReadOptions(row[4], reader) : ShapeOptions();
    // The authored height of these is disregarded; the smaller of the other two stands in for it
    // in the matrix and the radius.
    if (IsFlat(part.Shape) || part.Shape == Shape::Tiles) size.y = std::min(size.x, size.z);
    part.Placement = glm::scale(glm::translate(Mat4(1), position) * glm::mat4_cast(options.rotation), size);
    part.Radius = glm::length(size) / 2;
    // Shade leaves alpha alone and opacity leaves the colour alone. Both also act on dyed parts,
    // whose dye is multiplied in when they are drawn.
    part.Tint = part.Tint * Color{options.shade, options.shade, options.shade, options.opacity};
    part.Material = options.material;
    part.Detail = DetailOf(part.Shape, options);
    part.IsBillboard = options.billboard;
    AddCopies(parts, part, options);
}

}  // namespace

VM_ENUM(Shape, Box, RoundBox, Sphere, Dome, Cylinder, Cone, Pyramid, Capsule, Wedge, Gem, Rock, Torus, Tiles,
        Quad, Disc, Ring, Sector, Glow, Star, Shadow);

VM_DESCRIBE_RECORD(ShapeOptions) {
    VM_FIELDS(rotation, material, shade, opacity, inner, arc, softness, tile, billboard, mirror, repeat, step,
              around);
}

ShapeDetail ShapeDetail::Of(Shape shape) {
    switch (shape) {
        case Shape::Ring: return {.Inner = kRingHole};
        case Shape::Sector: return {.Arc = 90};
        case Shape::Glow: return {.Softness = 1};
        case Shape::Shadow: return {.Softness = 0.5f};
        default: return {};
    }
}

void Model::Read(const Value& authored, Reader& reader) {
    std::vector<ModelPart> read;
    for (const Value& row : authored.AsList()) {
        try {
            ReadRow(read, row, reader);
        } catch (const Error& fault) {
            reader.Report(row, fault.what());
        }
    }

    for (ModelPart& part : read) {
        // Matrices are indexed by column, so the transposed one yields the rows.
        const Mat4 rows = glm::transpose(part.Placement);
        part.Rows = {rows[0], rows[1], rows[2], rows[3]};
    }
    center = Vec3(0);
    radius = 0;
    // Dividing inside the loop means that an empty model never divides by 0 and keeps a centre and
    // radius of 0.
    for (const ModelPart& part : read) center += Vec3(part.Placement[3]) / static_cast<float>(read.size());
    for (const ModelPart& part : read) {
        radius = std::max(radius, glm::distance(center, Vec3(part.Placement[3])) + part.Radius);
    }
    parts = std::make_shared<const std::vector<ModelPart>>(std::move(read));
}

}  // namespace vm
