// The window or a driver injects events at any time; they take effect at the start of the next frame, and
// what the game reads stands still during a frame.
// - Positions are screen pixels from the bottom left corner, y up.
// - The mouse is a finger while its left button is down. A finger takes the lowest free id, from 0.
// - No press is lost: one that goes down and up between two frames is spread over two.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/Math.h"

namespace vm {

/// Where a finger is in its life. Ended and Canceled last for one frame.
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

/// One finger in this frame.
struct Touch {
    int FingerId = 0;
    TouchPhase Phase = TouchPhase::Began;
    Vec2 Position{0};
    /// Since the last frame.
    Vec2 Delta{0};

    bool IsDown() const { return Phase != TouchPhase::Ended && Phase != TouchPhase::Canceled; }
};

// clang-format off
/// A key, by its place on the keyboard, or a button of the mouse or the controller. Escape is the back key.
enum class Key {
    None,
    Escape, Enter, Backspace, Delete, Tab, Space, Shift, Control, Left, Right, Up, Down, Home, End,
    W, A, S, D, Q, E, F, R, I, J, K, L,
    MouseRight,
    PadSouth, PadEast, PadWest, PadNorth, PadLeftShoulder, PadRightShoulder, PadLeftTrigger, PadRightTrigger,
};
// clang-format on

/// One direction of a controller's stick: from -1 to 1, right and up positive.
enum class PadAxis { LeftX, LeftY, RightX, RightY };

/// What a text field takes in: typed or pasted text, or else a key that was pressed or repeats.
struct Keystroke {
    std::string Text;
    Key Pressed = Key::None;
    /// Held as the key went down: a quick chord may have let them go again before the frame reads it.
    bool WithControl = false, WithShift = false;
};

namespace Input {

/// In the order they went down.
const std::vector<Touch>& Touches();
/// Where the mouse or a finger last was, down or not.
Vec2 PointerPosition();
/// Notches turned in this frame; y is positive away from the player.
Vec2 Wheel();

/// Down now.
bool IsHeld(Key key);
/// Went down in this frame.
bool WasPressed(Key key);
/// This frame's, in order.
const std::vector<Keystroke>& Keystrokes();
/// A text field has the keyboard: named axes and buttons then ignore the keys.
void SetTextEntry(bool isEntering);
bool IsTextEntry();

// By the names in content/input/Bindings. An unknown name throws.
float GetAxis(std::string_view name);
bool GetButtonDown(std::string_view name);

/// Whether the window has the keyboard. Losing it releases the keys and cancels the fingers.
bool HasFocus();

// `source` tells one finger from another while they are down; any number will do.
void InjectPointerDown(std::int64_t source, Vec2 position);
/// Of a source that is not down, it only moves PointerPosition.
void InjectPointerMove(std::int64_t source, Vec2 position);
void InjectPointerUp(std::int64_t source, Vec2 position);
void InjectWheel(Vec2 notches);
/// Pressing a key that is held is a repeat.
void InjectKey(Key key, bool isDown);
void InjectText(std::string text);
void InjectPadAxis(PadAxis axis, float value);
void InjectFocus(bool hasFocus);

/// Applies what was injected. Only the frame loop calls it.
void BeginFrame();

}  // namespace Input
}  // namespace vm
