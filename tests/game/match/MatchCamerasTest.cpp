/*
 * Places the match's camera rig in an otherwise plain scene and checks where the view ends up
 * after a given number of frames. A tracker follows the player, a composer places the follow
 * camera, and the main camera takes its view from the foremost virtual camera. The shake
 * controller sits on the main camera and also changes the global time scale.
 */
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/match/MatchCameras.h"
#include "support/BootedTest.h"

namespace vm {
namespace {

class MatchCamerasTest : public BootedTest {
protected:
    // The members below are built before this body runs, so the two frames already move the
    // finished rig.
    MatchCamerasTest() { RunFrames(2); }

    Ref<GameObject> rig = Build("children: [{use: scenes/Game/Cameras}, {use: scenes/Game/FogPresets}]");
    Ref<GameObject> camera = rig->Find("MainCamera");
    Ref<GameObject> follow = rig->Find("FollowCamera");
    Ref<GameObject> player = rig->Find("PlayerProxy");
    Ref<CameraShakeController> shaker = camera->GetComponent<CameraShakeController>();
};

TEST_F(MatchCamerasTest, TheViewMovesInTheFrameInWhichThePlayerDoes) {
    // A smoothing of 1 lets the tracker catch up within one frame, so a lag left over must come
    // from the order of updates. The jump to x = 50 is cut off at MaxX.
    rig->Find("TargetTracker")->GetComponent<SmoothTargetTracker>()->smoothing = 1;
    const Vec3 before = camera->Position();
    player->SetPosition({50, 0, 3});
    Step();
    EXPECT_NEAR(camera->Position().z - before.z, 3, 0.001f);
    EXPECT_EQ(camera->Position().x, follow->GetComponent<PlayerTargetComposerCamera>()->MaxX);
}

TEST_F(MatchCamerasTest, AFarAimZoomsOutAndDrawsTheViewTowardsIt) {
    const auto composer = follow->GetComponent<PlayerTargetComposerCamera>();
    // Moves the side limit out of the way, so that the aim alone decides x.
    composer->MaxX = 100;
    composer->ReticleTransform = Build("position: [10, 0, 0]");
    RunSeconds(5);
    EXPECT_NEAR(follow->Position().x, 2.7375f, 0.01f);
    EXPECT_NEAR(glm::length(Vec2(follow->Position().y, follow->Position().z)), composer->maxDistance, 0.01f);
}

TEST_F(MatchCamerasTest, TheForemostCameraIsCutToAndTheWayBackIsBlended) {
    const Vec3 home = camera->Position();
    const Ref<GameObject> other = Build("{position: [9, 0, 0], VirtualCamera: {Priority: 1, BlendTime: 0}}");
    Step();
    EXPECT_EQ(camera->Position(), other->Position());

    other->SetActive(false);
    RunSeconds(follow->GetComponent<VirtualCamera>()->BlendTime / 2);
    // Halfway through the blend the view is midway between x = 9 and home near 0, so about 4.5.
    EXPECT_NEAR(camera->Position().x, 4.5f, 0.3f);
    RunSeconds(2);
    EXPECT_EQ(camera->Position(), home);
}

TEST_F(MatchCamerasTest, ANarrowScreenWidensAViewThatMustShowItsWholeBreadth) {
    // 0.5625 is 540 / 960, the usual screen here, at which the angle stays 38.
    const Ref<GameObject> hall =
        Build("VirtualCamera: {Priority: 1, FieldOfView: 38, MinAspect: 0.5625, BlendTime: 0}");
    Step();
    EXPECT_FLOAT_EQ(camera->GetComponent<Camera>()->FieldOfView, 38);

    // 720 / 1600 is 0.45, so the vertical angle must grow to about 46.6 degrees to keep the same
    // breadth.
    Screen::SetSize(720, 1600);
    Step();
    // Set back before the checks. No frame follows, so the camera still has the angle of the
    // narrow screen.
    Screen::SetSize(540, 960);
    const Ref<Camera> shown = camera->GetComponent<Camera>();
    EXPECT_NEAR(std::tan(glm::radians(shown->FieldOfView) / 2) * 720 / 1600,
                std::tan(glm::radians(38.f) / 2) * 0.5625f, 1e-5);
}

TEST_F(MatchCamerasTest, TheSlowMotionOfAKillOutlastsItsShake) {
    const Vec3 still = camera->Position();
    shaker->CameraShakeKill();
    RunFrames(3);
    // A weaker shake during the kill's slow motion must not end it.
    shaker->CameraShakeCrit();
    Step();
    EXPECT_FLOAT_EQ(Time::Scale(), 0.1f);
    RunFrames(4);
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_NE(camera->Position(), still);
    RunSeconds(0.3);
    EXPECT_EQ(camera->Position(), still);

    // The time scale is global, so a rig destroyed in slow motion has to restore it.
    shaker->CameraShakeKill();
    Destroy(rig);
    Step();
    EXPECT_EQ(Time::Scale(), 1);
}

}  // namespace
}  // namespace vm
