/*
 * Injects pointer and key events and checks what the sticks, the swipe detector and the keyboard
 * driver make of them. PlaceStick builds a canvas and connects the callbacks, which write to the
 * fixture's lists; it has to come before the first press. The helpers for pointers run one frame
 * per event, so the number of calls also sets how fast a finger moves. Offsets are counted from
 * the middle of the screen, where the stick's ring lies.
 */
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/match/control/InputDevices.h"
#include "game/match/control/Joystick.h"
#include "support/GameTest.h"

namespace vm {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr Vec2 kCenter{270, 480};

// Directions come from divisions and square roots, so they are compared by distance and not bit by
// bit.
MATCHER_P(IsNear, expected, "") {
    return glm::distance(arg, expected) < 0.01f;
}

/// A stick in the middle of the screen whose ring has a radius of 100.
class InputDevicesTest : public GameTest {
protected:
    // The kind is a component's name and the fields are further entries of its map. Doubled braces
    // are literal ones for the formatter. Without fields the map ends in a comma, which YAML
    // allows.
    void PlaceStick(const std::string& kind, const std::string& fields = "") {
        const Ref<GameObject> canvas = Build(fmt::format(R"(
use: ui/kit/Canvas
SwipeDetector:
children:
  - name: Stick
    RectTransform: {{Size: 400}}
    {}: {{background: Ring, handle: Knob, {}}}
    children: [{{name: Ring, use: ui/controls/StickRing, with: {{size: 200}}}}, {{name: Shadow}}]
)",
                                                         kind, fields));
        stick = canvas->GetComponentInChildren<Joystick>();
        stick->OnTap = {this, [this] { heard.push_back("tap"); }};
        stick->OnEndDrag = {this, [this](bool isTap) {
                                heard.push_back(isTap ? "end of tap" : "end");
                                // Read inside the callback, because the stick is back in its dead
                                // zone once the release is over.
                                directionAtEnd = stick->Direction();
                            }};
        canvas->GetComponent<SwipeDetector>()->OnSwipeAction.Add(
            {this, [this](const Swipe& swipe) { swipes.push_back(swipe); }});
        Step();
    }

    void Press(Vec2 offset, int finger = 0) {
        Input::InjectPointerDown(finger, kCenter + offset);
        Step();
    }
    void MoveTo(Vec2 offset) {
        Input::InjectPointerMove(0, kCenter + offset);
        Step();
    }
    void Lift(Vec2 offset, int finger = 0) {
        Input::InjectPointerUp(finger, kCenter + offset);
        Step();
    }

    Ref<Joystick> stick;
    std::vector<std::string> heard;
    Vec2 directionAtEnd{0};
    std::vector<Swipe> swipes;
};

TEST_F(InputDevicesTest, AStickReadsThePull) {
    // Pulls are divided by the ring's radius of 100, and longer ones are cut to length 1: (120,
    // 160) is 200 long and reads (0.6, 0.8). A handle range of -0.5 counts as 0.5, so 25 / 50 =
    // 0.5. Snapping turns an axis into -1, 0 or 1, and drops a small sideways part such as 14
    // beside 80 when both axes snap.
    const struct {
        const char* Fields;
        Vec2 Pull, Reads;
    } cases[] = {
        {"", {30, -40}, {0.3, -0.4}},
        {"", {120, 160}, {0.6, 0.8}},
        {"deadZone: 0.5", {30, 30}, {0, 0}},
        {"handleRange: -0.5", {25, 0}, {0.5, 0}},
        {"axisOptions: Vertical", {90, 20}, {0, 0.2}},
        {"snapX: true, snapY: true", {14, 80}, {0, 1}},
        {"snapX: true, snapY: true", {-80, 14}, {-1, 0}},
        {"snapX: true, snapY: true", {40, -50}, {1, -1}},
        {"snapX: true, axisOptions: Horizontal", {14, 80}, {1, 0}},
    };
    for (const auto& [fields, pull, reads] : cases) {
        PlaceStick("FixedJoystick", fields);
        Press(pull);
        EXPECT_THAT(stick->Direction(), IsNear(reads)) << fields;
        Lift(pull);
        EXPECT_TRUE(stick->InDeadZone());
        // Removes the whole canvas, or the old stick would receive the next case's press as well.
        Destroy(stick->GetObject()->Parent());
    }
}

TEST_F(InputDevicesTest, OnlyAShortPressThatStaysIsATap) {
    PlaceStick("FixedJoystick");
    Press({5, 0});
    Lift({5, 0});
    // The exchange empties the list, so the check at the end sees just the two presses that are
    // not taps.
    EXPECT_THAT(std::exchange(heard, {}), ElementsAre("tap", "end of tap"));

    Press({5, 0});
    RunSeconds(0.5);
    Lift({5, 0});
    Press({0, 0});
    MoveTo({60, 0});
    // The finger comes back to 10 from where it began, but having been 60 away rules out a tap.
    MoveTo({10, 0});
    Lift({10, 0});
    EXPECT_THAT(heard, ElementsAre("end", "end"));
    EXPECT_THAT(directionAtEnd, IsNear(Vec2(0.1, 0)));
}

TEST_F(InputDevicesTest, AStickIgnoresOtherFingersAndCancelsWithoutFocus) {
    PlaceStick("FixedJoystick");
    // A locked stick ignores the press altogether. It is unlocked after the finger has lifted, so
    // the next press is a new one.
    stick->SetPositionLocked(true);
    Press({50, 0});
    EXPECT_TRUE(stick->InDeadZone());
    Lift({50, 0});
    stick->SetPositionLocked(false);

    Press({50, 0});
    Press({0, 90}, 1);
    Lift({0, 90}, 1);
    EXPECT_THAT(stick->Direction(), IsNear(Vec2(0.5, 0)));
    EXPECT_THAT(heard, IsEmpty());

    // Losing focus ends the drag without a lift. It is reported as an end and not as a tap,
    // however short the press was, and with the direction already at zero.
    Input::InjectFocus(false);
    Step();
    EXPECT_THAT(heard, ElementsAre("end"));
    EXPECT_EQ(directionAtEnd, Vec2(0));
}

TEST_F(InputDevicesTest, AFloatingStickOpensUnderTheFingerAndHidesLater) {
    PlaceStick("FloatingJoystick", "shadowJoystick: Shadow");
    const Ref<GameObject> ring = stick->background->GetObject(), shadow = stick->GetObject()->Find("Shadow");
    EXPECT_FALSE(ring->IsActiveSelf());

    Press({-120, 70});
    EXPECT_TRUE(stick->InDeadZone());
    EXPECT_FALSE(shadow->IsActiveSelf());
    // The ring has opened at the place of the press, so the pull is 50 down from there, and -50 /
    // 100 = -0.5.
    MoveTo({-120, 20});
    EXPECT_THAT(stick->Direction(), IsNear(Vec2(0, -0.5)));

    Lift({-120, 20});
    // The ring outlives the lift for a while: it is still shown after 0.4 seconds and gone after
    // 0.6, when the shadow is back.
    RunSeconds(0.4);
    EXPECT_TRUE(ring->IsActiveSelf());
    RunSeconds(0.2);
    EXPECT_FALSE(ring->IsActiveSelf());
    EXPECT_TRUE(shadow->IsActiveSelf());
}

TEST_F(InputDevicesTest, AStickOutsideACanvasSaysSo) {
    Build("{FixedJoystick: {background: self, handle: self}, RectTransform: {}}");
    EXPECT_THAT(TakeErrors(), ElementsAre("The Joystick is not placed inside a canvas"));
}

TEST_F(InputDevicesTest, OnlyAFastFingerSwipes) {
    PlaceStick("FixedJoystick");
    // The same 60 units in 60 frames and then in 12, which is 1 or 5 units a frame. The slow
    // finger goes first, so the empty list in the second round also shows that its lift reported
    // nothing.
    for (const int frames : {60, 12}) {
        Press({0, 0});
        for (int frame = 1; frame <= frames; ++frame) MoveTo({60.f * frame / frames, 0});
        EXPECT_THAT(swipes, IsEmpty());
        Lift({60, 0});
    }
    ASSERT_EQ(swipes.size(), 1);
    EXPECT_THAT(swipes[0].RawDirection, IsNear(Vec2(60, 0)));
    EXPECT_EQ(swipes[0].Target, stick->GetObject());
}

TEST_F(InputDevicesTest, KeysAimNoFurtherThanAStickAndCastWithTheAim) {
    DeviceInputDriver driver;
    std::vector<std::optional<Vec2>> casts;
    driver.AbilityAimStarted.Add({this, [this] { heard.push_back("start"); }});
    driver.AbilityAimCancelled.Add({this, [this] { heard.push_back("cancel"); }});
    driver.AbilityUsed.Add({this, [&](std::optional<Vec2> aim) { casts.push_back(aim); }});
    // The driver is a plain object outside the scene, so it is updated by hand after the frame
    // that takes in the key.
    const auto set = [&](Key key, bool isDown) {
        Input::InjectKey(key, isDown);
        Step();
        driver.Update();
    };

    for (const Key key : {Key::E, Key::Up, Key::Right, Key::Enter}) set(key, true);
    for (const Key key : {Key::Up, Key::Right}) set(key, false);
    EXPECT_THAT(heard, ElementsAre("start", "cancel"));
    // E comes before the arrows and casts without an aim. Up and Right together make (1, 1), about
    // 1.41 long, which must be cut to length 1.
    EXPECT_THAT(casts, ElementsAre(std::nullopt, testing::Optional(IsNear(Normalized(Vec2(1))))));
}

}  // namespace
}  // namespace vm
