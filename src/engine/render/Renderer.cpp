/*
 * Draws a frame in two stages: cameras shown inside the overlay go into render targets of their
 * own, then the screen's cameras and the overlay go into the window. Both stages use DrawWorld,
 * which refills one shared queue and uniform buffer, so one camera's drawing calls must be made
 * before the next is collected. The constructor sets winding and blending once; DrawWorld ends
 * with blending on and the depth test off, as the overlay needs.
 */
#include "engine/render/Renderer.h"

#include <glm/ext/matrix_clip_space.hpp>

#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Screen.h"
#include "engine/render/gl/Passes.h"

namespace vm {
namespace {

constexpr float kNoFogRange = 1000;
constexpr float kSpotStrength = 0.1f;
/// Views are drawn larger and shrunk, which smooths their edges, unless that would make them larger than
/// this.
constexpr int kLargestSupersampledView = 1400;

void ApplyGlobalValues(gl::FrameUniforms& uniforms) {
    const ShaderValues& values = ShaderValues::Global();
    const Color room = values.GetColor("_RoomColor");
    // A room colour that was never set is white and leaves the three lights as they are.
    for (Color* light : {&uniforms.Sun, &uniforms.Sky, &uniforms.Ground}) *light = *light * room;

    const Vec4 focus = values.GetVector("_PlayerPos");
    // The lower limit keeps the divisions below finite when a range or distance is 0.
    const float range = std::max(values.GetFloat("_FogRange", kNoFogRange), 0.01f);
    const float sideways =
        values.GetFloat("_SideFog", 1) / std::max(values.GetFloat("_SideFogDistance", 1), 0.01f);
    // A range of 20 with both side values at 1 gives 1 / 20 = 0.05 in both last places. From 1000
    // on, Fog keeps its initial value.
    if (range < kNoFogRange) uniforms.Fog = {focus.x, focus.z, sideways / range, 1 / range};
    uniforms.FogColor = values.GetColor("_FogColor", kBlack);

    const Vec4 spot = values.GetVector("_TargetDirection");
    uniforms.Spot = {spot.x, spot.z, values.Has("_TargetDirection") ? kSpotStrength : 0, 0};
}

gl::FrameUniforms UniformsFor(const Camera& camera, const WorldQueue& queue) {
    const Lighting lighting = Light::For(camera);
    gl::FrameUniforms uniforms{
        queue.ViewProjection(), Vec4(queue.Eye(), 1), Vec4(-Normalized(lighting.Direction), 0),
        lighting.Sun,           lighting.Sky,         lighting.Ground};
    // Views inside the overlay keep their plain lighting, without the game's room colour, fog or
    // spot.
    if (!camera.Offscreen) ApplyGlobalValues(uniforms);
    return uniforms;
}

void ClearColor(Color color) {
    // The blend function expects premultiplied colours, so the cleared background must be one too.
    const Color premultiplied = Premultiplied(color);
    glClearColor(premultiplied.r, premultiplied.g, premultiplied.b, premultiplied.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

}  // namespace

/// The passes, and the order in which a frame goes through them.
struct Renderer::Passes {
    void SetUniforms(const gl::FrameUniforms& values) {
        Uniforms.Fill(std::span(&values, 1));
        glBindBufferBase(GL_UNIFORM_BUFFER, 0, Uniforms.Name());
    }

    // Culling is on only for solids, so flat shapes and canvases can be seen from both sides.
    int DrawSolids(const WorldQueue::InstancesByMesh& instances) {
        glEnable(GL_CULL_FACE);
        const int callCount = Solids.Draw(instances);
        glDisable(GL_CULL_FACE);
        return callCount;
    }

    void DrawWorld(const Camera& camera, Vec2 pixels) {
        Queue.Collect(camera, pixels);
        SetUniforms(UniformsFor(camera, Queue));
        glEnable(GL_DEPTH_TEST);
        // glClear obeys the depth mask, which the previous DrawWorld left off, so the mask must be
        // on before the depth is cleared.
        glDepthMask(GL_TRUE);
        glClear(GL_DEPTH_BUFFER_BIT);
        glDisable(GL_BLEND);
        CallCount += DrawSolids(Queue.Opaque());

        // From here on shapes are still hidden by opaque solids but write no depth, so see-through
        // ones do not cut each other off.
        glDepthMask(GL_FALSE);
        glEnable(GL_BLEND);
        CallCount += Flats.Draw(Queue.Decals(), Atlas);
        CallCount += DrawSolids(Queue.SeeThrough());
        CallCount += Flats.Draw(Queue.Billboards(), Atlas);

        glDisable(GL_DEPTH_TEST);
        CallCount += Canvases.Draw(Queue.Canvases(), Atlas);
    }

    void DrawViews(const DrawList& list) {
        size_t count = 0;
        for (const DrawList::Batch& batch : list.Batches()) {
            if (!batch.IsView()) continue;
            // A view of 500 by 300 is drawn at 1000 by 600. At 700 the doubled side is exactly
            // 1400 and still allowed; at 701 the view keeps its own size.
            const bool isSmall =
                std::max(batch.ViewPixels.x, batch.ViewPixels.y) * 2 <= kLargestSupersampledView;
            const glm::ivec2 size = batch.ViewPixels * (isSmall ? 2 : 1);
            if (count == Views.size()) Views.emplace_back();
            // The nth view in the list owns the nth target, and a target is made anew only when
            // its size changes. A view without a camera is cleared all the same, which keeps the
            // numbering in step.
            std::unique_ptr<gl::RenderTarget>& target = Views[count++];
            if (!target || target->Size() != size) target = std::make_unique<gl::RenderTarget>(size);
            target->DrawInto();
            ClearColor(batch.View ? batch.View->Background : kClear);
            if (batch.View) DrawWorld(*batch.View, size);
        }
        Views.resize(count);
    }

    void DrawScreen(const DrawList& overlay) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, Screen::Width(), Screen::Height());
        ClearColor(kBlack);
        for (const Ref<Camera>& camera : Camera::OnScreen()) {
            // A camera whose background is not opaque draws over what earlier cameras left.
            if (camera->Background.a >= 1) ClearColor(camera->Background);
            DrawWorld(*camera, Screen::Size());
        }

        // Turned widgets reach out of the screen's plane, and must not be cut off.
        constexpr float kDepth = 100000;
        // Maps pixels from the lower left corner: on a screen of 540 by 960, (270, 480) lands in
        // the middle.
        SetUniforms({glm::orthoLH_NO(0.f, Screen::Size().x, 0.f, Screen::Size().y, -kDepth, kDepth)});
        CallCount += Canvases.Draw(overlay, Atlas, Views);
    }

    gl::FrameFences Fences;
    gl::Buffer Uniforms{GL_UNIFORM_BUFFER};
    gl::AtlasTextures Atlas;
    gl::SolidPass Solids;
    gl::FlatPass Flats;
    gl::CanvasPass Canvases;
    std::vector<std::unique_ptr<gl::RenderTarget>> Views;
    WorldQueue Queue;
    int CallCount = 0;
};

Renderer::Renderer() : passes(std::make_unique<Passes>()) {
    // Asked for here so that a missing font fails at construction and not in the middle of a
    // frame.
    Font::Get(FontWeight::Regular);
    glFrontFace(GL_CW);
    glDisable(GL_DITHER);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Defined here because the unique_ptr can destroy Passes only where that type is complete.
Renderer::~Renderer() = default;

void Renderer::Render(const DrawList& overlay) {
    passes->Fences.BeginFrame();
    passes->CallCount = 0;
    // The overlay's new pictures are let go of before views take memory for their targets.
    passes->Atlas.Upload();
    passes->DrawViews(overlay);
    passes->DrawScreen(overlay);
    passes->Atlas.Recycle();
    passes->Fences.EndFrame();
}

Bitmap Renderer::ReadFrame() const {
    Bitmap frame(Screen::Width(), Screen::Height());
    // Reads the window, which DrawScreen left bound. Four bytes a pixel keep rows free of padding
    // at GL's default alignment.
    glReadPixels(0, 0, frame.Width, frame.Height, GL_RGBA, GL_UNSIGNED_BYTE, frame.Pixels.data());
    // GL gives the bottom row first.
    for (int y = 0; y < frame.Height / 2; ++y) {
        // With 5 rows, 0 swaps with 4 and 1 with 3, while row 2 stays.
        std::swap_ranges(&frame.At(0, y), &frame.At(0, y) + frame.Width, &frame.At(0, frame.Height - 1 - y));
    }
    return frame;
}

void Renderer::SaveScreenshot(const std::filesystem::path& file) const {
    ReadFrame().SavePng(file);
}

int Renderer::DrawCallCount() const {
    return passes->CallCount;
}

}  // namespace vm
