#pragma once

#include <array>
#include <cstdint>

#include "core/Math.h"
#include "engine/render/Shape.h"

namespace vm {

/// A corner of a solid, at Anchor + Offset. The offset does not stretch with the shape but only grows with
/// its shortest side, so that bevels and rounded ends keep their form.
struct SolidVertex {
    Vec3 Anchor;
    Vec3 Offset;
    Vec3 Normal;
};

/// The triangles of all built-in solids, clockwise when seen from outside.
struct SolidMeshes {
    /// The indices of one solid.
    struct Range {
        int First = 0;
        int Count = 0;
    };

    static SolidMeshes Build();

    std::vector<SolidVertex> Vertices;
    std::vector<std::uint16_t> Indices;
    /// By MeshIndex.
    std::array<Range, kSolidMeshCount> Ranges;
};

}  // namespace vm
