/*
 * Injects pointer, key and pad events and checks what the game reads from Input. An injected event
 * takes effect in a later frame, so the tests inject first, then let frames pass, and then read
 * the state of the current frame.
 */
#include "engine/input/Input.h"
#include "support/GameTest.h"

namespace vm {
namespace {

using InputTest = GameTest;

TEST_F(InputTest, ADoubleClickBetweenTwoFramesLosesNothing) {
    // All four events arrive before the first frame. A finger shows one phase per frame, so the
    // rest wait their turn and the two clicks take four frames.
    for (int click = 0; click < 2; ++click) {
        Input::InjectPointerDown(-1, {10, 20});
        Input::InjectPointerUp(-1, {12, 20});
    }
    for (const TouchPhase phase :
         {TouchPhase::Began, TouchPhase::Ended, TouchPhase::Began, TouchPhase::Ended}) {
        Step();
        ASSERT_EQ(Input::Touches().size(), 1u);
        EXPECT_EQ(Input::Touches()[0].Phase, phase);
        EXPECT_EQ(Input::Touches()[0].FingerId, 0);
    }
    Step();
    EXPECT_TRUE(Input::Touches().empty());
}

TEST_F(InputTest, AFingerKeepsItsIdAndANewOneTakesTheLowestFree) {
    Input::InjectPointerDown(70, {1, 1});
    Input::InjectPointerDown(80, {2, 2});
    Input::InjectPointerUp(70, {1, 1});
    Input::InjectPointerDown(90, {3, 3});
    Input::InjectPointerMove(80, {5, 2});
    // Pointer 70 gets id 0 and 80 gets id 1; 90 takes over 0 once 70 has ended. The touch that
    // began earlier is listed first, and its move from 2 to 5 gives the delta of 3.
    RunFrames(3);
    ASSERT_EQ(Input::Touches().size(), 2u);
    EXPECT_EQ(Input::Touches()[0].FingerId, 1);
    EXPECT_EQ(Input::Touches()[0].Delta, Vec2(3, 0));
    EXPECT_EQ(Input::Touches()[1].FingerId, 0);
}

TEST_F(InputTest, LosingTheFocusLetsGoOfEverything) {
    Input::InjectPointerDown(0, {1, 1});
    Input::InjectKey(Key::D, true);
    Step();
    EXPECT_EQ(Input::GetAxis("Horizontal"), 1);
    Input::InjectFocus(false);
    Step();
    // No release was injected: losing the focus cancels the touch and lets go of the key.
    EXPECT_EQ(Input::Touches().at(0).Phase, TouchPhase::Canceled);
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0);
}

TEST_F(InputTest, NamedInputsFollowTheBindings) {
    Input::InjectPadAxis(PadAxis::RightX, 0.1f);
    Input::InjectPadAxis(PadAxis::RightY, -1);
    Input::InjectKey(Key::Space, true);
    Step();
    // A deflection of 0.1 is too small to count and reads as 0, while the full -1 comes through
    // unchanged.
    EXPECT_EQ(Input::GetAxis("Ability Horizontal"), 0);
    EXPECT_EQ(Input::GetAxis("Ability Vertical"), -1);
    EXPECT_TRUE(Input::GetButtonDown("Dodge"));

    // Space is still held, so this is a repeat. It counts as a keystroke for text, together with
    // Q, but not as a press.
    Input::InjectKey(Key::Space, true);
    Input::InjectKey(Key::Q, true);
    Input::SetTextEntry(true);
    Step();
    EXPECT_FALSE(Input::WasPressed(Key::Space)) << "a repeat is no new press";
    EXPECT_EQ(Input::Keystrokes().size(), 2u);
    EXPECT_FALSE(Input::GetButtonDown("Potion")) << "the text field has the keyboard";
    EXPECT_THROW(Input::GetAxis("Sideways"), Error);
}

}  // namespace
}  // namespace vm
