/*
 * Checks what the camera would draw, together with its coordinate conversions, materials,
 * particles, trails and gradients. Worlds are built from text, stepped through time and collected
 * into a queue, whose boxes, flat shapes and canvases are then inspected directly. The camera
 * stands 10 units up and 10 back, tilted down by 45 degrees, so it looks at the origin. Positions
 * in the tests count on that, with places far behind it meant to be out of view.
 */
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/WorldQueue.h"
#include "support/GameTest.h"

namespace vm {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// The world, as far as it works without a GL context.
class WorldTest : public GameTest {
protected:
    /// The x of every box that the camera would draw.
    std::vector<float> SeenBoxes() {
        WorldQueue queue;
        queue.Collect(*camera, Screen::Size());
        std::vector<float> places;
        // Looks at the coarse box meshes alone and keeps the queue's order, which the tests
        // compare as well. The last value in a box's first row is its place along x.
        for (const auto& box : queue.Opaque()[MeshIndex(Shape::Box, MeshGrade::Coarse)])
            places.push_back(box.Rows[0].w);
        return places;
    }

    Ref<Camera> camera =
        Build("{position: [0, 10, -10], rotation: [45, 0, 0], Camera: {HiddenLayers: [Map]}}")
            ->GetComponent<Camera>();
};

TEST_F(WorldTest, ScreenPointsAgreeWithWhatIsDrawnAndLeadBack) {
    // Lies on the ground, so that the ray sent back through the screen point meets the ground at
    // this very place.
    const Vec3 point(2, 0, 3);
    for (const bool isOrthographic : {false, true}) {
        camera->Orthographic = isOrthographic;
        const Vec3 screen = camera->WorldToScreenPoint(point);
        const Vec4 drawn = camera->ProjectionMatrix(540.f / 960) * camera->ViewMatrix() * Vec4(point, 1);

        EXPECT_GT(screen.x, 270);
        EXPECT_GT(screen.y, 480);
        // Drawn coordinates run from -1 to 1 after the division by w, and this maps them to
        // pixels: 0 becomes 270 across and 480 up on a screen of 540 by 960.
        EXPECT_LT(glm::distance(Vec2(screen), (Vec2(drawn) / drawn.w + 1.f) / 2.f * Screen::Size()), 0.01f);
        EXPECT_LT(glm::distance(camera->ScreenToWorldPoint(screen), point), 0.001f);
        EXPECT_LT(glm::distance(camera->ScreenPointToRay(screen).HitGround().value(), point), 0.001f);
    }
}

TEST_F(WorldTest, OnlyWhatIsEnabledInViewAndOnAShownLayerIsDrawn) {
    // Of the copies at x 0, 40 and 80 the first alone is in view. The mirrored box gives 2 and -2,
    // the next one stands behind the camera, and the last is on the hidden layer.
    const Ref<GameObject> wall =
        Build("MeshRenderer: {Shapes: [[Box, 0, 1, white, {repeat: 3, step: [40, 0, 0]}]]}");
    Build("MeshRenderer: {Shapes: [[Box, [2, 0, 0], 1, white, {mirror: true}]]}");
    Build("{position: [1, 0, -40], MeshRenderer: {Shapes: [[Box, 0, 1]]}}");
    Build("{layer: Map, MeshRenderer: {Shapes: [[Box, 0, 1]]}}");
    EXPECT_THAT(SeenBoxes(), ElementsAre(0, 2, -2));

    wall->SetActive(false);
    EXPECT_THAT(SeenBoxes(), ElementsAre(2, -2));
    wall->SetActive(true);
    // Switching an object on again puts it behind the others, so its box now comes last.
    EXPECT_THAT(SeenBoxes(), ElementsAre(2, -2, 0));
    Destroy(wall);
    // The destroyed wall is given a step to disappear, whereas switching it off showed at once.
    Step();
    EXPECT_THAT(SeenBoxes(), ElementsAre(2, -2));
}

TEST_F(WorldTest, ACanvasOutOfViewStillShowsItsChildrenInView) {
    // The canvas itself stands behind the camera, but its child's offset of 100 brings it back to
    // z 0. Leaving out a canvas by its own place would lose the child.
    Build(R"(
position: [0, 0, -100]
Canvas: {InWorld: true}
children: [{name: Bar, position: [0, 0, 100], RectTransform: {Size: [70, 12]}, Panel: {}}]
)");
    Step();
    WorldQueue queue;
    queue.Collect(*camera, Screen::Size());
    EXPECT_FALSE(queue.Canvases().Indices().empty());
}

TEST_F(WorldTest, ABrokenRowIsReportedWithItsLine) {
    // The last row lacks its size and stands on the fourth line of the text, which the message has
    // to name.
    Build("MeshRenderer:\n  Shapes:\n    - [Box, 0, 1]\n    - [Box, 0]");
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr(":4: expected [shape, position, size")));
}

TEST_F(WorldTest, ACopyHasMaterialValuesOfItsOwn) {
    const auto original = Build("MeshRenderer: {Values: {_Color_team: black, _Shell_Intensity: 2}}")
                              ->GetComponent<Renderable>();
    // The copy takes over the values set so far, as the shell intensity shows, but a colour set on
    // it later must not reach the original.
    const Ref<Renderable> copy = Instantiate(original);
    copy->SetColor("_Color_team", kClear);
    EXPECT_EQ(original->GetColor("_Color_team"), kBlack);
    EXPECT_EQ(copy->GetColor("_Color_team"), kClear);
    EXPECT_EQ(copy->GetFloat("_Shell_Intensity"), 2);
}

TEST_F(WorldTest, AnEffectLivesUntilTheLastParticleBelowItDies) {
    const Ref<GameObject> effect = Build(R"(
ParticleSystem: {Duration: 0.5, Burst: 5, Bursts: [[0.3, 2]], Lifetime: 0.4}
children: [{name: Smoke, ParticleSystem: {Duration: 0.1, Looping: true, Rate: 20, Lifetime: 1}}]
)");
    const auto sparks = effect->GetComponent<ParticleSystem>();
    // Draws from a copy of the shared generator, which tells its next number without using it up.
    // The same number at the end proves that the effects took none.
    const std::uint64_t nextChance = Random(Random::Shared()).Next();
    RunSeconds(0.35);
    // Five particles from the start live until 0.4, and two more came at 0.3, which makes seven at
    // 0.35.
    EXPECT_EQ(sparks->ParticleCount(), 7);
    RunSeconds(2);
    EXPECT_EQ(sparks->ParticleCount(), 0);
    EXPECT_EQ(sparks->PlaybackTime(), 0.5f);
    // A rate of 20 a second with a lifetime of one second settles at about 20 particles.
    EXPECT_NEAR(effect->Find("Smoke")->GetComponent<ParticleSystem>()->ParticleCount(), 20, 1);

    sparks->Stop();
    RunSeconds(0.8);
    // The sparks are long gone, but smoke emitted just before the stop lives for one second. The
    // parent therefore counts as alive after 0.8 seconds and no longer after 1.1.
    EXPECT_TRUE(sparks->IsAlive());
    RunSeconds(0.3);
    EXPECT_FALSE(sparks->IsAlive());
    EXPECT_EQ(Random::Shared().Next(), nextChance) << "effects leave the game's chance alone";
}

TEST_F(WorldTest, APooledEffectStartsAfreshWhereItIsPut) {
    const Ref<GameObject> effect = Build(R"(
ParticleSystem: {Burst: 1, RateOverDistance: 10, Shape: Box, Speed: 0, Lifetime: 5, Colors: white}
TrailRenderer: {Lifetime: 5}
)");
    RunFrames(2);
    effect->SetActive(false);
    effect->SetActive(true);
    // Moves after the restart. Had the distance from the old place counted, 3 units at 10 a unit
    // would add about 30 boxes, and the trail would stretch across the gap.
    effect->SetPosition({3, 0, 0});
    Step();
    EXPECT_THAT(SeenBoxes(), ElementsAre(3));
    EXPECT_EQ(effect->GetComponent<TrailRenderer>()->PositionCount(), 1);
}

TEST_F(WorldTest, ATrailReachesFromItsObjectBackOverItsLifetime) {
    const Ref<GameObject> comet = Build("{position: [0, 0, -3], TrailRenderer: {Lifetime: 0.25}}");
    // Flies 30 steps of 0.2 from z -3 to 3. A quarter second is 15 steps at 60 a second, so the
    // tail ends 3 units back, near z 0.
    for (int frame = 0; frame < 30; ++frame) {
        comet->SetPosition(comet->Position() + kForward * 0.2f);
        Step();
    }
    WorldQueue queue;
    queue.Collect(*camera, Screen::Size());
    const std::vector<WorldQueue::Flat>& shapes = queue.Billboards().Shapes;
    ASSERT_FALSE(shapes.empty());
    // Segments come newest first: the first corner of the first lies at the object, the third
    // corner of the last at the tail.
    EXPECT_NEAR(shapes.front().Corners[0].Position.z, 3, 0.2f);
    EXPECT_NEAR(shapes.back().Corners[2].Position.z, 0, 0.5f);

    RunSeconds(0.3);
    // Collects into the same queue, so what it held before has to be dropped as well.
    queue.Collect(*camera, Screen::Size());
    EXPECT_TRUE(queue.Billboards().Shapes.empty());
}

TEST_F(WorldTest, ATrailKeepsItsPointsInOrderWhileItFadesAndGrows) {
    const Ref<GameObject> comet =
        Build("{position: [0, 0, -2], TrailRenderer: {Lifetime: 0.1, MinVertexDistance: 0.01}}");
    const auto trail = comet->GetComponent<TrailRenderer>();
    // Short-lived points first, so that the oldest has come round its slots before many more are kept.
    const auto fly = [&](int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            comet->SetPosition(comet->Position() + kForward * 0.05f);
            Step();
        }
    };
    // The 30 steps outlast the lifetime of 0.1 several times over; the 40 after it nearly all
    // stay. Each step of 0.05 exceeds the least vertex distance of 0.01 and so adds a point.
    fly(30);
    trail->Lifetime = 10;
    fly(40);
    ASSERT_GT(trail->PositionCount(), 40);

    WorldQueue queue;
    queue.Collect(*camera, Screen::Size());
    const std::vector<WorldQueue::Flat>& shapes = queue.Billboards().Shapes;
    // A trail of n points has n - 1 segments. Neighbours must lie one step of 0.05 apart, so a
    // point read out of turn shows up as a jump.
    ASSERT_EQ(std::ssize(shapes), trail->PositionCount() - 1);
    for (size_t index = 1; index < shapes.size(); ++index)
        EXPECT_NEAR(shapes[index - 1].Corners[0].Position.z - shapes[index].Corners[0].Position.z, 0.05f,
                    0.01f)
            << "segment " << index;
}

TEST(GradientTest, SpreadsItsColoursEvenlyAndHoldsTheEnds) {
    const Color red{1, 0, 0};
    const Color green{0, 1, 0};
    const Color blue{0, 0, 1};
    // Three colours sit at 0, 0.5 and 1, so 0.25 is an even mix of the first two. A value that is
    // not a number gives the first colour, and a gradient without colours gives white.
    const Gradient gradient({red, green, blue});
    EXPECT_EQ(gradient.Evaluate(-1), red);
    EXPECT_EQ(gradient.Evaluate(std::nanf("")), red);
    EXPECT_EQ(gradient.Evaluate(0.25f), (Color{0.5f, 0.5f, 0, 1}));
    EXPECT_EQ(gradient.Evaluate(0.5f), green);
    EXPECT_EQ(gradient.Evaluate(0.75f), (Color{0, 0.5f, 0.5f, 1}));
    EXPECT_EQ(gradient.Evaluate(1), blue);
    EXPECT_EQ(gradient.Evaluate(2), blue);
    EXPECT_EQ(Gradient({green}).Evaluate(0.3f), green);
    EXPECT_EQ(Gradient().Evaluate(0.3f), kWhite);
}

}  // namespace
}  // namespace vm
