/*
 * Checks tweens, which change an object's values over simulated time, and the easing curves that
 * shape them. A Tween is a handle whose options are chained on after it is created, and it plays
 * in the frames that Step and RunSeconds let pass. A callback bound to the fixture counts
 * completions, which shows both those that come twice and those that should not come.
 */
#include "engine/animation/Tween.h"
#include "support/GameTest.h"

namespace vm {
namespace {

class TweenTest : public GameTest {
protected:
    Action Count() {
        return {this, [this] { ++completions; }};
    }

    Ref<GameObject> object = GameObject::Create("Moved");
    int completions = 0;
};

TEST_F(TweenTest, WaitsStartsFromWhereItIsAndCompletesOnce) {
    const Tween tween = Tween::LocalMove(object, {10, 0, 0}, 1);
    tween.SetEase(Ease::Linear).SetDelay(0.5f).OnComplete(Count());
    // The tween reads its start when the delay is over, not when it is created, so it runs from 2
    // to 10. The samples fall at the end of the delay, halfway, at the end, and half a second
    // later.
    object->SetLocalPosition({2, 0, 0});
    for (const float x : {2.f, 6.f, 10.f, 10.f}) {
        RunSeconds(0.5);
        EXPECT_NEAR(object->LocalPosition().x, x, 0.01);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tween.IsPlaying());
}

TEST_F(TweenTest, ZeroDurationEndsInTheNextFrameEvenWhileTimeStandsStill) {
    Time::SetScale(0);
    Tween::Scale(object, Vec3(3), 0).OnComplete(Count());
    Tween::LocalMove(object, kUp, 0.1f).SetUnscaled();
    // Even a tween without duration does not complete inside the call that creates it, so a caller
    // can still chain options.
    EXPECT_EQ(completions, 0);
    RunSeconds(0.2);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(object->LocalScale(), Vec3(3));
    EXPECT_EQ(object->LocalPosition(), kUp);
}

TEST_F(TweenTest, NeitherAKilledTweenNorOneWhoseOwnerWentCompletes) {
    const Tween killed = Tween::Run(this, 0.1f, nullptr).OnComplete(Count());
    const Tween orphan = Tween::Scale(object, Vec3(3), 0.1f).OnComplete(Count());
    Step();
    killed.Kill();
    Destroy(object);
    RunSeconds(1);
    killed.Complete();
    orphan.Complete();
    EXPECT_EQ(completions, 0);
}

TEST(EasingTest, EveryEaseRunsFromZeroToOneWithoutAJump) {
    for (const EnumInfo::Entry& entry : EnumInfo::Of(typeid(Ease)).Entries) {
        float last = 0;
        for (int step = 0; step <= 200; ++step) {
            const float value = Eased(static_cast<Ease>(entry.Number), step / 200.f);
            // The exchange hands back the previous value while storing the new one, so
            // neighbouring steps are compared. The first step is compared with 0, which also
            // checks the start of the curve.
            ASSERT_NEAR(value, std::exchange(last, value), 0.08) << entry.Name << " at " << step;
        }
        EXPECT_NEAR(last, 1, 1e-5) << entry.Name;
    }
}

TEST(EasingTest, ANamedCurvesSlopeIsThatOfItsValues) {
    for (const char* name : {"linear", "ease-in-sine", "ease-out-sine", "ease-in-quad", "ease-out-quad"}) {
        const EasingFunction curve = EasingFunctionFactory::Create(name);
        for (const float t : {0.f, 0.3f, 1.f}) {
            // The slope is estimated from two points 0.02 apart. At 0 and 1 one of them lies
            // outside the range, so these curves must not clamp their input: a clamped linear
            // curve would show 0.5 instead of 1.
            const float rise = curve.Interpolate(t + 0.01f) - curve.Interpolate(t - 0.01f);
            EXPECT_NEAR(curve.InterpolateDerivative(t), rise / 0.02f, 1e-3) << name;
        }
    }
    EXPECT_THAT([] { EasingFunctionFactory::Create("Linear"); },
                testing::ThrowsMessage<Error>("No easing function with name Linear"));
}

}  // namespace
}  // namespace vm
