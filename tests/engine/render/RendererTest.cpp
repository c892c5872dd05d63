/*
 * Draws boxes, sprites, text and built worlds into an offscreen surface and checks single pixels
 * of the frame that comes back. The tests fill the draw list or change the world, call the
 * fixture's Render, and then probe points counted from the lower left corner. The list keeps its
 * contents from one Render to the next until a test clears it. Probe points are worked out from
 * shape sizes and the camera's distance, so changing either means working them out again.
 */
#include "core/Random.h"
#include "engine/device/GlSurface.h"
#include "engine/render/Bitmap.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "support/GameTest.h"

namespace vm {
namespace {

constexpr Color kRed{1, 0, 0};
constexpr Color kGreen{0, 1, 0};
constexpr Color kBlue{0, 0, 1};

// Compares red, green and blue as one distance and ignores alpha. The limit of 0.05 allows a
// single channel to be off by about 12 of 255 steps, enough for rounding and too little to mix up
// the test colours.
MATCHER_P(LooksLike, color, "") {
    *result_listener << "which is " << arg.r << ", " << arg.g << ", " << arg.b;
    return glm::distance(Vec3(arg.r, arg.g, arg.b), Vec3(color.r, color.g, color.b)) < 0.05f;
}

/// Draws for real, on Mesa's software renderer.
class RendererTest : public GameTest {
protected:
    // Reads the frame back at once, because At looks at this copy and not at the surface.
    void Render() {
        renderer.Render(list);
        frame = renderer.ReadFrame();
    }

    // The bitmap's first row is the top one while points count upwards, so the row is turned over:
    // in a frame 960 high, y 5 reads row 954. Points outside the frame are not checked for.
    Color At(Vec2 point) const {
        const Vec4 pixel = frame.At(static_cast<int>(point.x), frame.Height - 1 - static_cast<int>(point.y));
        return {pixel.r / 255, pixel.g / 255, pixel.b / 255};
    }

    // Members are built from the top down and destroyed in reverse, so the surface is there before
    // the renderer and outlives it. Keep this order.
    GlSurface surface{GlSurface::Kind::Offscreen, Screen::Width(), Screen::Height()};
    Renderer renderer;
    DrawList list;
    Bitmap frame;
};

TEST_F(RendererTest, DrawsBoxesSpritesAndTextInOneCall) {
    const Ptr<Sprite> halves =
        Sprite::Import(R"(<svg viewBox="0 0 20 20"><rect width="20" height="10" fill="#f00"/>
        <rect y="10" width="20" height="10" fill="#00f"/></svg>)")
            .As<Sprite>();
    const PlacedGlyph letter{U'I', FontWeight::Black, {100, 400}, 200, kGreen};
    list.AddBox({{0, 0}, {100, 100}}, {.Fill = kRed, .Radius = 30, .OutlineWidth = 10, .Outline = kBlue});
    // The square picture fits the 200 by 100 area as 100 by 100 in its middle, from x 250 to 350,
    // which leaves x 225 empty.
    list.AddSprite({{200, 0}, {400, 100}}, *halves);
    list.AddGlyphs({&letter, 1}, {.OutlineWidth = 20, .Outline = kBlue});
    Render();

    EXPECT_EQ(renderer.DrawCallCount(), 1);
    EXPECT_THAT(At({50, 50}), LooksLike(kRed));
    EXPECT_THAT(At({50, 5}), LooksLike(kBlue));
    // The corner's arc is centred on (30, 30) with radius 30, and this point is about 38 away from
    // that centre.
    EXPECT_THAT(At({3, 3}), LooksLike(kBlack)) << "the corner is round";
    EXPECT_THAT(At({300, 75}), LooksLike(kRed));
    EXPECT_THAT(At({300, 25}), LooksLike(kBlue));
    EXPECT_THAT(At({225, 75}), LooksLike(kBlack)) << "the picture keeps its proportions";
    // Half the advance at size 200 leads to the middle of the letter. Its foot stands on y 400, so
    // 404 is inside, 396 falls in the outline of 20, and 376 lies beyond it.
    const float stem = 100 + Font::Get(FontWeight::Black).Advance(U'I') * 100;
    EXPECT_THAT(At({stem, 404}), LooksLike(kGreen));
    EXPECT_THAT(At({stem, 396}), LooksLike(kBlue));
    EXPECT_THAT(At({stem, 376}), LooksLike(kBlack));
}

TEST_F(RendererTest, ShowsTheWorldWithItsShaderValuesAndViewsWithoutFog) {
    const Ref<GameObject> world = Build(R"(
children:
  - {name: Eye, position: [0, 0, -10], Camera: {HiddenLayers: [Menu]}}
  - {name: MenuEye, position: [0, 0, -10], Camera: {Layers: [Menu], Offscreen: true, Background: clear}}
  - {name: Far, position: [0, 0, 3], MeshRenderer: {Material: Unlit, Shapes: [[Sphere, 0, 4, "#0000ff"]]}}
  - {name: Hero, MeshRenderer: {Material: Unlit, Shapes: [[Box, 0, 1, team]]}}
  - {name: Doll, layer: Menu, MeshRenderer: {Material: Unlit, Shapes: [[Box, 0, 4, "#0000ff"]]}}
)");
    const Ref<Renderable> hero = world->Find("Hero")->GetComponent<Renderable>();
    const Vec2 middle = Screen::Size() / 2.f;
    // Stays in the list for all three renders below, so the last one can compare the view with the
    // fogged world.
    list.AddView({{0, 0}, {100, 100}}, *world->Find("MenuEye")->GetComponent<Camera>());

    hero->SetColor("_Color_team", kRed);
    Render();
    EXPECT_THAT(At(middle), LooksLike(kRed));
    // The box ends some 44 pixels from the middle and the sphere behind it some 128, so 90 shows
    // the sphere alone.
    EXPECT_THAT(At(middle + Vec2(90, 0)), LooksLike(kBlue));

    hero->SetColor("_Flash_color", kWhite);
    Render();
    EXPECT_THAT(At(middle), LooksLike(kWhite));

    // Puts the player 30 units from the box with a fog range of 12, so the box vanishes in the fog
    // colour, while the view in the corner must keep its blue.
    ShaderValues::Global().SetVector("_PlayerPos", {30, 0, 0, 0});
    ShaderValues::Global().SetFloat("_FogRange", 12);
    ShaderValues::Global().SetColor("_FogColor", kGreen);
    Render();
    EXPECT_THAT(At(middle), LooksLike(kGreen));
    EXPECT_THAT(At({50, 50}), LooksLike(kBlue));
    EXPECT_THAT(At({5, 5}), LooksLike(kBlack));
}

TEST_F(RendererTest, LevelShapesAreDrawnLowestFirstWhateverOrderTheyCameIn) {
    // The rows come as top, bottom, middle. Drawn in that order, the widest disc would cover the
    // small red one on top.
    Build(R"(
children:
  - {position: [0, 10, 0], rotation: [90, 0, 0], Camera: {}}
  - MeshRenderer: {Shapes: [[Disc, [0, 0.2, 0], 2, "#ff0000"], [Disc, 0, 6, "#00ff00"], [Disc, [0, 0.1, 0], 4, "#0000ff"]]}
)");
    Render();
    const Vec2 middle = Screen::Size() / 2.f;
    // With some 83 pixels to a unit the discs reach 83, 166 and 249 pixels from the middle, and
    // each probe falls within one visible band.
    EXPECT_THAT(At(middle), LooksLike(kRed));
    EXPECT_THAT(At(middle + Vec2(0, 120)), LooksLike(kBlue));
    EXPECT_THAT(At(middle + Vec2(0, 200)), LooksLike(kGreen));
}

TEST_F(RendererTest, FlatShapesKeepTheirHolesOpeningsAndPictures) {
    const Ref<GameObject> world = Build(R"(
children:
  - {position: [0, 10, 0], rotation: [90, 0, 0], Camera: {}}
  - MeshRenderer: {Shapes: [[Ring, [-2, 0, 0], 3, "#ff0000", {inner: 0.5}], [Sector, [2, 0, 0], 3, "#00ff00", {arc: 90}]]}
  - {name: Picture, position: [0, 0, 3], SpriteRenderer: {Size: 2, Billboard: false}}
)");
    const Ptr<Sprite> halves =
        Sprite::Import(R"(<svg viewBox="0 0 20 20"><rect width="20" height="10" fill="#f00"/>
        <rect y="10" width="20" height="10" fill="#00f"/></svg>)")
            .As<Sprite>();
    world->Find("Picture")->GetComponent<SpriteRenderer>()->Sprite = halves;
    Render();

    // A unit is some 83 pixels: the ring lies 166 to the left, the sector as far to the right.
    const Vec2 middle = Screen::Size() / 2.f;
    // The ring's outer radius is 1.5 units, about 125 pixels, and its hole takes half of that,
    // about 62. The probes at 50, 75 and 135 lie on either side of both edges.
    const Vec2 ring = middle - Vec2(166, 0);
    EXPECT_THAT(At(ring + Vec2(0, 50)), LooksLike(kBlack)) << "within the hole";
    EXPECT_THAT(At(ring + Vec2(0, 75)), LooksLike(kRed)) << "beyond the hole";
    EXPECT_THAT(At(ring + Vec2(135, 0)), LooksLike(kBlack)) << "beyond the ring";
    // Zero degrees points up the screen and positive angles turn to the right. An arc of 90 thus
    // opens 45 to each side, between the probes at 40 and 50.
    const auto towards = [](float degrees) {
        return Vec2(std::sin(glm::radians(degrees)), std::cos(glm::radians(degrees))) * 60.f;
    };
    const Vec2 sector = middle + Vec2(166, 0);
    EXPECT_THAT(At(sector + towards(-40)), LooksLike(kGreen)) << "within the opening";
    EXPECT_THAT(At(sector + towards(40)), LooksLike(kGreen)) << "within the opening";
    EXPECT_THAT(At(sector + towards(50)), LooksLike(kBlack)) << "beside the opening";
    EXPECT_THAT(At(sector + towards(180)), LooksLike(kBlack)) << "behind the opening";
    // Three units up the screen are 249 pixels. The picture is two units wide, so it ends 83
    // pixels to the side, short of the probe at 90.
    const Vec2 picture = middle + Vec2(0, 249);
    EXPECT_THAT(At(picture + Vec2(0, 40)), LooksLike(kRed));
    EXPECT_THAT(At(picture - Vec2(0, 40)), LooksLike(kBlue));
    EXPECT_THAT(At(picture + Vec2(90, 0)), LooksLike(kBlack)) << "the picture keeps its proportions";
}

TEST_F(RendererTest, EachFrameDrawsWhatWasQueuedForItWhileItsBuffersAreReused) {
    const Ref<GameObject> world = Build(R"(
children:
  - {name: Eye, position: [0, 0, -10], Camera: {}}
  - {name: Hero, MeshRenderer: {Material: Unlit, Shapes: [[Box, 0, 1, team]]}}
)");
    const Ref<Renderable> hero = world->Find("Hero")->GetComponent<Renderable>();
    const std::array colors{kRed, kGreen, kBlue};
    // More frames than the buffers' ring holds, with counts that outgrow their stores and shrink again.
    for (const int boxCount : {1, 4, 2, 7, 3, 1, 5, 2}) {
        // Consecutive frames often differ in colour as well as in count, so values left from an
        // earlier frame show up: one box picks green, two pick blue and three pick red.
        const Color color = colors[boxCount % colors.size()];
        hero->SetColor("_Color_team", color);
        // Without this the boxes of earlier frames would be drawn again, as rendering leaves the
        // list filled.
        list.Clear();
        for (int box = 0; box < boxCount; ++box) {
            const float left = static_cast<float>(box) * 20;
            list.AddBox({{left, 0}, {left + 10, 10}}, {.Fill = color});
        }
        Render();
        EXPECT_THAT(At(Screen::Size() / 2.f), LooksLike(color)) << boxCount << " boxes";
        // Looks at eight places although seven boxes is the most drawn, so leftovers from a larger
        // frame are found too: after seven boxes come three, and places 3 to 6 must be black
        // again.
        for (int box = 0; box < 8; ++box) {
            EXPECT_THAT(At({static_cast<float>(box) * 20 + 5, 5}), LooksLike(box < boxCount ? color : kBlack))
                << "box " << box << " of " << boxCount;
        }
    }
}

TEST_F(RendererTest, ACrowdTakesFewDrawCalls) {
    // The sample scene lies in the tests' own content, so that folder is mounted before the scene
    // is asked for. Resolving the path throws if the shipped folder does not exist.
    Assets::Mount(std::filesystem::canonical(Assets::ShippedFolder()) / "../tests/content");
    const Ref<GameObject> sample = Instantiate(Assets::Get<GameObject>("scenes/WorldSample"));
    // Adds 120 objects, flattened onto the ground by the zero for y. A limit of 30 calls can hold
    // only if many of them share a call.
    for (int copy = 0; copy < 60; ++copy) {
        Instantiate(sample->Find("Red"), Random::Shared().InsideUnitSphere() * Vec3(4, 0, 7), {});
        Instantiate(sample->Find("LeftTorch"), Random::Shared().InsideUnitSphere() * Vec3(4, 0, 7), {});
    }
    RunSeconds(0.5);
    Render();
    EXPECT_LT(renderer.DrawCallCount(), 30);
}

}  // namespace
}  // namespace vm
