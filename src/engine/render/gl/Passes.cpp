/*
 * Turns the sorted lists of a frame into GL draw calls, with one pass each for canvases, solids
 * and flat shapes. A pass copies its list into its geometry's buffers, binds the texture or
 * program that each batch needs, and returns how many draw calls it made. AtlasTextures mirrors
 * the shared atlas's pages as textures, and the canvas and flat passes bind pages through it,
 * which first uploads whatever is waiting.
 */
#include "engine/render/gl/Passes.h"

#include "engine/render/Atlas.h"

namespace vm::gl {
namespace {

using CanvasVertex = DrawList::Vertex;
using FlatVertex = WorldQueue::FlatVertex;
using Instance = WorldQueue::Instance;

constexpr int kMostAtlasPages = 3;
constexpr size_t kIndicesPerQuad = 6;

// The offset is in bytes: starting at the eleventh quad means index 60, which is byte 240.
void DrawTriangles(size_t firstIndex, size_t indexCount) {
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   BufferOffset(firstIndex * sizeof(std::uint32_t)));
}

}  // namespace

AtlasTextures::~AtlasTextures() {
    Atlas::Shared().Clear();
}

// Textures are made for new pages first, so that each upload's page number has one to go to. Only
// the changed rectangle is sent, and the last page written stays bound.
void AtlasTextures::Upload() {
    Atlas& atlas = Atlas::Shared();
    while (std::ssize(pages) < atlas.PageCount()) pages.emplace_back(glm::ivec2(Atlas::kPageSize));
    for (const Atlas::Upload& upload : atlas.TakeUploads()) {
        pages[upload.Page].Bind();
        glTexSubImage2D(GL_TEXTURE_2D, 0, upload.Corner.x, upload.Corner.y, upload.Image.Width,
                        upload.Image.Height, GL_RGBA, GL_UNSIGNED_BYTE, upload.Image.Pixels.data());
    }
}

void AtlasTextures::Bind(int page) {
    // Uploading binds other pages, so it has to come before the bind that the caller wants. A page
    // number out of range makes at() throw.
    Upload();
    pages.at(page).Bind();
}

// Three pages are kept, but a fourth makes it drop them all. Page numbers held in lists from
// before then no longer fit, so those lists must be drawn or discarded first.
void AtlasTextures::Recycle() {
    if (Atlas::Shared().PageCount() <= kMostAtlasPages) return;
    Atlas::Shared().Clear();
    pages.clear();
}

CanvasPass::CanvasPass()
    : geometry({{3, offsetof(CanvasVertex, Position)},
                {2, offsetof(CanvasVertex, Uv)},
                {4, offsetof(CanvasVertex, Box)},
                {4, offsetof(CanvasVertex, Shape)},
                {4, offsetof(CanvasVertex, Fill), Stored::Color},
                {4, offsetof(CanvasVertex, Outline), Stored::Color}},
               sizeof(CanvasVertex)) {}

int CanvasPass::Draw(const DrawList& list, AtlasTextures& atlas,
                     std::span<const std::unique_ptr<RenderTarget>> views) {
    if (list.Indices().empty()) return 0;
    program.Use();
    geometry.Fill(geometry.Vertices, std::span(list.Vertices()));
    geometry.Fill(geometry.Indices, std::span(list.Indices()));

    int callCount = 0;
    size_t nextView = 0;
    for (const DrawList::Batch& batch : list.Batches()) {
        if (!batch.IsView()) {
            atlas.Bind(batch.Page);
        } else if (nextView < views.size()) {
            // Views are matched by order: the first view batch takes views[0], the second
            // views[1].
            views[nextView++]->Picture().Bind();
        } else {
            // With no picture left for this view, drawing would show the texture of the batch
            // before.
            continue;
        }
        // Checked only after the view is taken, so that an empty view batch does not shift the
        // pictures of later ones.
        if (batch.IndexCount == 0) continue;
        DrawTriangles(batch.FirstIndex, batch.IndexCount);
        ++callCount;
    }
    return callCount;
}

SolidPass::SolidPass()
    : geometry({{3, offsetof(SolidVertex, Anchor)},
                {3, offsetof(SolidVertex, Offset)},
                {3, offsetof(SolidVertex, Normal)}},
               sizeof(SolidVertex)) {
    const SolidMeshes meshes = SolidMeshes::Build();
    // The meshes are filled only once, so these two buffers keep the same store for good and their
    // attributes stay pointed at it.
    geometry.Fill(geometry.Vertices, std::span(meshes.Vertices), GL_STATIC_DRAW);
    geometry.Fill(geometry.Indices, std::span(meshes.Indices), GL_STATIC_DRAW);
    ranges = meshes.Ranges;
    geometry.AddInstances(instanceBuffer,
                          {{4, offsetof(Instance, Rows[0])},
                           {4, offsetof(Instance, Rows[1])},
                           {4, offsetof(Instance, Rows[2])},
                           {4, offsetof(Instance, Tint), Stored::Color},
                           {4, offsetof(Instance, Flash), Stored::Color},
                           {2, offsetof(Instance, Finish)}},
                          sizeof(Instance));
}

int SolidPass::Draw(const WorldQueue::InstancesByMesh& instances) {
    geometry.Bind();
    int callCount = 0;
    // Floors come last, when most of what hides them is in the depth buffer.
    for (int mesh = 0; mesh < kSolidMeshCount; ++mesh) {
        if (instances[mesh].empty()) continue;
        (mesh == MeshIndex(Shape::Tiles, MeshGrade::Coarse) ? tiles : plain).Use();
        // Each mesh's fill takes a store of its own, so the instances of meshes already drawn this
        // frame are not overwritten.
        geometry.Fill(instanceBuffer, std::span(instances[mesh]));
        glDrawElementsInstanced(GL_TRIANGLES, ranges[mesh].Count, GL_UNSIGNED_SHORT,
                                BufferOffset(ranges[mesh].First * sizeof(std::uint16_t)),
                                static_cast<GLsizei>(instances[mesh].size()));
        ++callCount;
    }
    return callCount;
}

FlatPass::FlatPass()
    : geometry({{3, offsetof(FlatVertex, Position)},
                {2, offsetof(FlatVertex, Uv), Stored::Fractions},
                {4, offsetof(FlatVertex, Shape), Stored::Steps},
                {4, offsetof(FlatVertex, Tint), Stored::Color}},
               sizeof(FlatVertex)) {}

// Shapes are written in drawing order, so each run of neighbours that can share a page becomes one
// call, and the order never changes to save calls.
int FlatPass::Draw(const WorldQueue::FlatList& flats, AtlasTextures& atlas) {
    const size_t count = flats.Shapes.size();
    if (count == 0) return 0;
    program.Use();
    geometry.Fill<WorldQueue::Flat>(geometry.Vertices, count,
                                    [&](std::span<WorldQueue::Flat> into) { flats.CopyInOrder(into); });
    IndexQuads(count);

    int callCount = 0;
    for (size_t first = 0, end = 0; first < count; first = end, ++callCount) {
        std::optional<int> page;
        // A shape without a picture fits any run, and the first picture met sets the run's page.
        // Pages none, 0, none, 1 give two calls: the first three shapes with page 0, then the last
        // with page 1. A run holds at least one shape, as it starts without a page.
        for (; end < count && (!page || flats.Pages[flats.Drawn(end)].value_or(*page) == *page); ++end) {
            if (!page) page = flats.Pages[flats.Drawn(end)];
        }
        // A run without pictures binds page 0, which must therefore exist.
        atlas.Bind(page.value_or(0));
        DrawTriangles(first * kIndicesPerQuad, (end - first) * kIndicesPerQuad);
    }
    return callCount;
}

void FlatPass::IndexQuads(size_t quadCount) {
    if (quadCount <= indexedQuadCount) return;
    // Indexing twice as many leaves room to grow: 10 quads index 20, and nothing is rebuilt until
    // a draw has more than 20.
    indexedQuadCount = quadCount * 2;
    std::vector<std::uint32_t> indices;
    for (std::uint32_t corner = 0; corner < indexedQuadCount * 4; corner += 4) {
        // Both triangles share the diagonal from corner 0 to corner 2, so a shape's four corners
        // must go round its edge in turn.
        indices.insert(indices.end(), {corner, corner + 1, corner + 2, corner, corner + 2, corner + 3});
    }
    geometry.Fill<std::uint32_t>(geometry.Indices, indices, GL_STATIC_DRAW);
}

}  // namespace vm::gl
