// All shaders put out premultiplied colours, and do per vertex what they can: a software renderer pays for
// every pixel.
#pragma once

#include "engine/render/gl/Objects.h"

namespace vm::gl {

/// The uniform block `Frame` that every shader reads.
struct FrameUniforms {
    Mat4 ViewProjection{1};
    Vec4 Eye{0};
    Vec4 ToSun{0};
    Color Sun;
    Color Sky;
    Color Ground;
    /// The x and z of the fog's centre, then what distances along each are multiplied by: 1 is the fog's
    /// range.
    Vec4 Fog{0};
    Color FogColor;
    /// The x and z of the bright spot on the floor, then its strength.
    Vec4 Spot{0};
};

/// For DrawList::Vertex.
Program CanvasProgram();
/// For SolidVertex with WorldQueue::Instance.
Program SolidProgram();
Program TilesProgram();
/// For WorldQueue::FlatVertex.
Program FlatProgram();

}  // namespace vm::gl
