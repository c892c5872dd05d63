/*
 * Hands models and pictures in the world to a queue, which also tells whether a sphere is in view.
 * Both renderers test a bounding sphere first and leave before any colour is worked out. What
 * passes goes in as the rows of a matrix for solids, or as a centre and two half axes for flat
 * shapes and pictures.
 */
#include "engine/render/MeshRenderer.h"

#include "core/Describe.h"
#include "engine/render/Sprite.h"
#include "engine/render/WorldQueue.h"

namespace vm {
namespace {

/// The parts of a model that is larger than this are culled one by one.
constexpr float kLargeModelRadius = 4;
/// Just under the floor's markings, so that shadows never darken them.
constexpr float kShadowHeight = -0.005f;

Color DyeOf(const ModelPart& part, const ShaderValues::Common& values) {
    switch (part.DyedBy) {
        case ModelPart::Dye::Team: return values.Team;
        case ModelPart::Dye::Plate: return values.Plate;
        case ModelPart::Dye::None: break;
    }
    return kWhite;
}

FlatPlacement PlaceFlat(const ModelPart& part, const Mat4& placement, const WorldQueue& queue) {
    const Vec3 center = placement[3];
    if (part.Shape != Shape::Shadow && !part.IsBillboard)
        return {center, placement[0] / 2.f, placement[2] / 2.f};

    // The lengths of the columns keep the scale and drop the rotation, which the camera or the
    // floor replaces.
    const Vec2 size(glm::length(placement[0]), glm::length(placement[2]));
    if (part.IsBillboard) return queue.Facing(center, size);
    // A shadow keeps only its heading: without the height of its z axis it lies level however the
    // model tilts.
    const Vec3 ahead = Normalized(Vec3(placement[2].x, 0, placement[2].z));
    return {{center.x, kShadowHeight, center.z}, glm::cross(kUp, ahead) * (size.x / 2), ahead * (size.y / 2)};
}

}  // namespace

VM_DESCRIBE(MeshRenderer, Renderable) {
    VM_FIELDS(Shapes);
}

void MeshRenderer::Submit(WorldQueue& queue) const {
    const Mat4& toWorld = GetObject()->LocalToWorld();
    const float scale = LargestScale(toWorld);
    const float radius = Shapes.Radius() * scale;
    if (!queue.Sees(toWorld * Vec4(Shapes.Center(), 1), radius)) return;

    const Color tint = OverallTint();
    const ShaderValues::Common& values = Values.GetCommon();
    for (const ModelPart& part : Shapes.Parts()) {
        // A model of radius 4 or less was already tested as a whole, so its parts go in without
        // tests of their own.
        if (radius > kLargeModelRadius && !queue.Sees(toWorld * part.Placement[3], part.Radius * scale))
            continue;
        const Surface surface{part.Tint * tint * DyeOf(part, values), part.Material.value_or(Material),
                              values.Flash};
        if (IsFlat(part.Shape)) {
            queue.AddFlat(part.Shape, part.Detail, PlaceFlat(part, toWorld * part.Placement, queue), surface);
        } else {
            queue.AddSolid(part.Shape, RowsOf(toWorld, part.Rows), surface, part.Detail.TileSize);
        }
    }
}

VM_DESCRIBE(SpriteRenderer, Renderable) {
    VM_FIELDS(Sprite, Size, Billboard);
}

void SpriteRenderer::Submit(WorldQueue& queue) const {
    if (!Sprite) return;
    const Mat4& toWorld = GetObject()->LocalToWorld();
    const Vec3 center = toWorld[3];
    // A picture of 200 by 100 with a Size of 1 becomes 2 by 1.
    const Vec2 size = Sprite->Size() * (Size / Sprite->Size().y);
    const float scale = LargestScale(toWorld);
    if (!queue.Sees(center, glm::length(size) * scale / 2)) return;

    // The columns bring the object's scale with them, whereas Facing gets it multiplied into the
    // size.
    const FlatPlacement level{center, toWorld[0] * (size.x / 2), toWorld[2] * (size.y / 2)};
    queue.AddSprite(*Sprite, Billboard ? queue.Facing(center, size * scale) : level,
                    {OverallTint(), Material});
}

}  // namespace vm
