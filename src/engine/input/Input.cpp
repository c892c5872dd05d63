/*
 * Gathers input events in a queue and turns them into a steady picture of the devices, one frame
 * at a time. The Inject methods only append, BeginFrame applies the queue, and the other readers
 * look at the result, so what they see of touches, keys and sticks stays the same until the next
 * BeginFrame. An event that would hide an earlier one from the game stops the queue and waits with
 * all that follow it, which keeps their order. Named axes and buttons are resolved through the
 * bindings asset.
 */
#include "engine/input/Input.h"

#include <variant>

#include "core/ProcessState.h"
#include "engine/assets/Assets.h"

namespace vm {

VM_ENUM(Key, None, Escape, Enter, Backspace, Delete, Tab, Space, Shift, Control, Left, Right, Up, Down, Home,
        End, W, A, S, D, Q, E, F, R, I, J, K, L, MouseRight, PadSouth, PadEast, PadWest, PadNorth,
        PadLeftShoulder, PadRightShoulder, PadLeftTrigger, PadRightTrigger);
VM_ENUM(PadAxis, LeftX, LeftY, RightX, RightY);

/// What moves one named axis.
struct AxisBinding {
    std::vector<Key> Negative;
    std::vector<Key> Positive;
    // Read only when the keys give no direction. Without it the axis moves by keys alone.
    std::optional<PadAxis> Stick;
};

VM_DESCRIBE_RECORD(AxisBinding) {
    VM_FIELDS(Negative, Positive, Stick);
}

/// The named axes and buttons.
class InputBindings : public Definition {
public:
    // std::less<> lets a string_view be looked up without making a string.
    std::map<std::string, AxisBinding, std::less<>> Axes;
    std::map<std::string, std::vector<Key>, std::less<>> Buttons;
    /// A stick that is pushed less than this counts as let go.
    float DeadZone = 0;
};

VM_DESCRIBE(InputBindings, Definition) {
    VM_FIELDS(Axes, Buttons, DeadZone);
}

namespace {

struct FingerEvent {
    TouchPhase Phase;
    // The device's own number for the pointer. The game sees the small id that Fingers maps it to.
    std::int64_t Source;
    Vec2 Position;
};
struct WheelEvent {
    Vec2 Notches;
};
struct KeyEvent {
    Key Which;
    bool IsDown;
};
struct TextEvent {
    std::string Text;
};
struct PadAxisEvent {
    PadAxis Axis;
    float Value;
};
struct FocusEvent {
    bool HasFocus;
};
using InputEvent = std::variant<FingerEvent, WheelEvent, KeyEvent, TextEvent, PadAxisEvent, FocusEvent>;

/// The devices as this frame sees them, and the events that wait for the next.
struct Devices {
    // Touches that ended were visible for one frame and go now, while the rest start over as
    // stationary with no movement. Held, Fingers and Sticks stay, since they last until an event
    // changes them.
    void ForgetLastFrame() {
        std::erase_if(Touches, [](const Touch& touch) { return !touch.IsDown(); });
        for (Touch& touch : Touches) touch = {touch.FingerId, TouchPhase::Stationary, touch.Position};
        Wheel = Vec2(0);
        Pressed.clear();
        Keystrokes.clear();
    }

    // Each gives false for an event that has to wait for the next frame.

    bool Apply(const FingerEvent& event) {
        const auto finger = Fingers.find(event.Source);
        // A source that is not down can still move the pointer, as a hovering mouse does. Its move
        // or release makes no touch.
        if (finger == Fingers.end()) {
            if (event.Phase == TouchPhase::Began && !PutFingerDown(event)) return false;
        } else {
            // The search always succeeds: a source in Fingers has its touch in Touches until it is
            // lifted or cancelled, and both of those remove it from Fingers.
            Touch& touch = *std::ranges::find(Touches, finger->second, &Touch::FingerId);
            // The game must see a new touch as begun for a whole frame. A press and release that
            // arrive together are therefore spread over two frames.
            if (touch.Phase == TouchPhase::Began) return false;
            // Several moves in one frame add up to a single delta.
            touch.Delta += event.Position - touch.Position;
            touch.Position = event.Position;
            if (touch.Delta != Vec2(0)) touch.Phase = TouchPhase::Moved;
            if (event.Phase == TouchPhase::Ended) {
                touch.Phase = TouchPhase::Ended;
                Fingers.erase(finger);
            }
        }
        PointerPosition = event.Position;
        return true;
    }

    bool PutFingerDown(const FingerEvent& event) {
        // A finger that has just been lifted still has its id, which a quick second click should get again.
        if (!std::ranges::all_of(Touches, &Touch::IsDown)) return false;
        // Takes the lowest id that is free. With 0 and 2 in use the new finger gets 1.
        int id = 0;
        while (std::ranges::count(Touches, id, &Touch::FingerId) > 0) ++id;
        Fingers[event.Source] = id;
        Touches.push_back({id, TouchPhase::Began, event.Position});
        return true;
    }

    bool Apply(const WheelEvent& event) {
        Wheel += event.Notches;
        return true;
    }

    bool Apply(const KeyEvent& event) {
        if (!event.IsDown) {
            Held.erase(event.Which);
            return true;
        }
        // A key that goes down, up and down within one frame would lose its second press in the
        // set, so that event waits. A repeat finds the key still held and skips the insertion, so
        // it adds a keystroke but no press.
        if (!Held.contains(event.Which) && !Pressed.insert(event.Which).second) return false;
        Held.insert(event.Which);
        // The modifiers are those held at this point in the queue, not at the end of the frame.
        Keystrokes.push_back({.Pressed = event.Which,
                              .WithControl = Held.contains(Key::Control),
                              .WithShift = Held.contains(Key::Shift)});
        return true;
    }

    bool Apply(const TextEvent& event) {
        Keystrokes.push_back({.Text = event.Text});
        return true;
    }

    bool Apply(const PadAxisEvent& event) {
        // The most negative axis value, divided by the largest positive one, falls slightly below
        // -1.
        Sticks[static_cast<int>(event.Axis)] = std::clamp(event.Value, -1.f, 1.f);
        return true;
    }

    bool Apply(const FocusEvent& event) {
        HasFocus = event.HasFocus;
        if (HasFocus) return true;
        // Releases may go to another window from now on, so whatever is down is let go here.
        // Touches end as cancelled, not ended, so that the game can tell this from a finger being
        // lifted.
        for (Touch& touch : Touches) {
            if (touch.IsDown()) touch.Phase = TouchPhase::Canceled;
        }
        Fingers.clear();
        Held.clear();
        Sticks = {};
        return true;
    }

    std::deque<InputEvent> Pending;
    std::vector<Touch> Touches;
    /// The id of each source that is down.
    std::map<std::int64_t, int> Fingers;
    Vec2 PointerPosition{0};
    Vec2 Wheel{0};
    std::set<Key> Held;
    // Went down in this frame. A short tap can be in here and no longer in Held.
    std::set<Key> Pressed;
    std::vector<Keystroke> Keystrokes;
    // Indexed by the number of the PadAxis.
    std::array<float, 4> Sticks{};
    bool HasFocus = true;
    bool IsTextEntry = false;
};

ProcessState<Devices> devices;

const InputBindings& Bindings() {
    return *Assets::Get<InputBindings>("input/Bindings");
}

template <class Map>
const auto& Lookup(const Map& bindings, std::string_view name) {
    const auto found = bindings.find(name);
    // A misspelt name throws instead of reading as an axis at rest.
    if (found == bindings.end()) throw Error("No input is bound to the name {}", name);
    return found->second;
}

bool AnyAmong(const std::vector<Key>& bound, const std::set<Key>& keys) {
    return std::ranges::any_of(bound, [&](Key key) {
        // The keyboard keys stand before MouseRight in the enum, so this comparison covers them
        // and depends on that order. While the player types, W does not also walk, but the mouse
        // and the controller still work.
        const bool isTakenByText = devices->IsTextEntry && key < Key::MouseRight;
        return keys.contains(key) && !isTakenByText;
    });
}

}  // namespace

const std::vector<Touch>& Input::Touches() {
    return devices->Touches;
}

Vec2 Input::PointerPosition() {
    return devices->PointerPosition;
}

Vec2 Input::Wheel() {
    return devices->Wheel;
}

// Unlike the named axes and buttons, this and WasPressed also report keyboard keys during text
// entry.
bool Input::IsHeld(Key key) {
    return devices->Held.contains(key);
}

bool Input::WasPressed(Key key) {
    return devices->Pressed.contains(key);
}

const std::vector<Keystroke>& Input::Keystrokes() {
    return devices->Keystrokes;
}

void Input::SetTextEntry(bool isEntering) {
    devices->IsTextEntry = isEntering;
}

bool Input::IsTextEntry() {
    return devices->IsTextEntry;
}

float Input::GetAxis(std::string_view name) {
    const InputBindings& bindings = Bindings();
    const AxisBinding& axis = Lookup(bindings.Axes, name);
    // Each side counts as 0 or 1, so opposite keys cancel out and leave the axis to the stick.
    const int byKeys = AnyAmong(axis.Positive, devices->Held) - AnyAmong(axis.Negative, devices->Held);
    if (byKeys != 0 || !axis.Stick) return static_cast<float>(byKeys);
    const float pushed = devices->Sticks[static_cast<int>(*axis.Stick)];
    // Rescales the travel beyond the dead zone, so that movement starts from 0 and not with a
    // jump. With a dead zone of 0.2, a push of -0.6 gives -0.5.
    return std::copysign(InverseLerp(bindings.DeadZone, 1, std::abs(pushed)), pushed);
}

bool Input::GetButtonDown(std::string_view name) {
    return AnyAmong(Lookup(Bindings().Buttons, name), devices->Pressed);
}

bool Input::HasFocus() {
    return devices->HasFocus;
}

void Input::InjectPointerDown(std::int64_t source, Vec2 position) {
    devices->Pending.push_back(FingerEvent{TouchPhase::Began, source, position});
}

void Input::InjectPointerMove(std::int64_t source, Vec2 position) {
    devices->Pending.push_back(FingerEvent{TouchPhase::Moved, source, position});
}

void Input::InjectPointerUp(std::int64_t source, Vec2 position) {
    devices->Pending.push_back(FingerEvent{TouchPhase::Ended, source, position});
}

void Input::InjectWheel(Vec2 notches) {
    devices->Pending.push_back(WheelEvent{notches});
}

void Input::InjectKey(Key key, bool isDown) {
    devices->Pending.push_back(KeyEvent{key, isDown});
}

void Input::InjectText(std::string text) {
    devices->Pending.push_back(TextEvent{std::move(text)});
}

void Input::InjectPadAxis(PadAxis axis, float value) {
    devices->Pending.push_back(PadAxisEvent{axis, value});
}

void Input::InjectFocus(bool hasFocus) {
    devices->Pending.push_back(FocusEvent{hasFocus});
}

void Input::BeginFrame() {
    // Has to come before the queue is applied, because a waiting event is let through only once
    // the old phases and presses are cleared. Two quick clicks queued together give began, ended
    // and began again in three successive frames, both with the same id.
    devices->ForgetLastFrame();
    std::deque<InputEvent>& pending = devices->Pending;
    const auto apply = [](const auto& event) { return devices->Apply(event); };
    while (!pending.empty() && std::visit(apply, pending.front())) pending.pop_front();
}

}  // namespace vm
