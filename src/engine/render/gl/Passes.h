// The three ways in which anything reaches the screen. Each draws with the target, the blending and the
// FrameUniforms that are set, and gives the number of draw calls that it made.
#pragma once

#include <deque>
#include <memory>

#include "engine/render/SolidMeshes.h"
#include "engine/render/WorldQueue.h"
#include "engine/render/gl/Shaders.h"

namespace vm::gl {

/// The pages of the shared atlas, as textures.
class AtlasTextures : Owner {
public:
    /// What the atlas holds goes with the textures.
    ~AtlasTextures();

    /// Sends what is new in the atlas to the textures, and lets go of its pixels.
    void Upload();
    /// Uploads what is new in the atlas first.
    void Bind(int page);
    /// Between frames: starts the atlas anew if it has grown too large.
    void Recycle();

private:
    std::deque<Texture> pages;
};

/// Draws a DrawList.
class CanvasPass {
public:
    CanvasPass();

    /// `views` has a target for each of the list's views, in order; views beyond it are left out.
    int Draw(const DrawList& list, AtlasTextures& atlas,
             std::span<const std::unique_ptr<RenderTarget>> views = {});

private:
    Program program = CanvasProgram();
    Geometry geometry;
};

/// Draws solids, one call for each mesh.
class SolidPass {
public:
    SolidPass();

    int Draw(const WorldQueue::InstancesByMesh& instances);

private:
    Program plain = SolidProgram();
    Program tiles = TilesProgram();
    Geometry geometry;
    Buffer instanceBuffer{GL_ARRAY_BUFFER};
    std::array<SolidMeshes::Range, kSolidMeshCount> ranges;
};

/// Draws flat shapes in their order, in one call unless their pictures lie on several pages.
class FlatPass {
public:
    FlatPass();

    int Draw(const WorldQueue::FlatList& flats, AtlasTextures& atlas);

private:
    /// Makes the indices reach at least so many quads.
    void IndexQuads(size_t quadCount);

    Program program = FlatProgram();
    Geometry geometry;
    size_t indexedQuadCount = 0;
};

}  // namespace vm::gl
