// The player's hands.
#include "apps/vaultmarch-drive/Driver.h"
#include "apps/vaultmarch-drive/Targets.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/ui/Ui.h"

namespace vm {
namespace {

// Down, move and up share this one pointer, so a script has one finger.
constexpr std::int64_t kFinger = 0;
constexpr double kReachSeconds = 5;
constexpr double kTapSeconds = 0.05;

/// Where the finger goes down, and whether that is a target's place rather than a bare pixel.
struct Touch {
    Vec2 Point;
    bool IsTargeted = false;
};

Touch TakeTouch(Driver& driver, Arguments& arguments) {
    const double limit = arguments.TakeOption("within", kReachSeconds);
    const Word target = arguments.Take("a text, an object or x,y");
    // For x,y the pair is present and IsTargeted is false: no object was named that could be
    // covered.
    return {AwaitTouchPoint(driver, target, limit), !target.AsPair()};
}

Vec2 TakePoint(Driver& driver, Arguments& arguments) {
    return TakeTouch(driver, arguments).Point;
}

void PutDown(Driver& driver, Vec2 point) {
    Input::InjectPointerDown(kFinger, point);
    // The client gets a frame to react to the press before anything else is injected.
    driver.Step();
}

void Lift(Driver& driver, Vec2 point) {
    Input::InjectPointerUp(kFinger, point);
    driver.Step();
}

void Press(Driver& driver, Vec2 point, double seconds) {
    PutDown(driver, point);
    driver.RunSeconds(seconds);
    Lift(driver, point);
}

// What opens over the target while the finger is down takes the lift, as it would from a player's finger, and
// the target hears nothing: so the tap fails. What the press itself opens, such as a tooltip, is there from
// the frame of the press.
void Tap(Driver& driver, Arguments& arguments) {
    const Touch touch = TakeTouch(driver, arguments);
    PutDown(driver, touch.Point);
    // Looked up after the frame of the press, so that what the press itself opened counts as
    // pressed.
    const Ref<GameObject> pressed = Ui::HitTest(touch.Point);
    driver.RunSeconds(kTapSeconds);
    // This look must come before the lift, which may itself open or close things.
    const Ref<GameObject> under = Ui::HitTest(touch.Point);
    Lift(driver, touch.Point);
    if (touch.IsTargeted && under != pressed) {
        throw Error("the target was covered by {} before the finger lifted",
                    under ? under->Path() : "nothing");
    }
}

void Hold(Driver& driver, Arguments& arguments) {
    const Vec2 point = TakePoint(driver, arguments);
    Press(driver, point, arguments.IsEmpty() ? 1 : arguments.TakeNumber("seconds"));
}

// The end is settled before the finger goes down, so a "to" target is awaited with nothing
// pressed.
Vec2 TakeDragEnd(Driver& driver, Arguments& arguments, Vec2 start) {
    if (arguments.TakeKeyword("to")) return TakePoint(driver, arguments);
    const auto offset = arguments.TakeKeyword("by") ? arguments.Take("dx,dy").AsPair() : std::nullopt;
    if (!offset) throw Error("expected \"to\" and a target, or \"by\" and dx,dy");
    // The offset counts y downwards like a screenshot, the screen upwards: from (100, 200), "by
    // 0,-50" ends at (100, 250), which is higher up.
    return start + Vec2(offset->x, -offset->y);
}

void Drag(Driver& driver, Arguments& arguments) {
    const double seconds = arguments.TakeOption("over", 0.3);
    const double restSeconds = arguments.TakeOption("hold", 0);
    const Vec2 from = TakePoint(driver, arguments);
    const Vec2 to = TakeDragEnd(driver, arguments, from);

    PutDown(driver, from);
    // At 60 frames a second, 0.3 s makes 18 moves. At least one is made, so that even "over 0"
    // brings the finger to the end.
    const int frames = std::max(RoundToInt(seconds * Application::TargetFrameRate()), 1);
    for (int frame = 1; frame <= frames; ++frame) {
        Input::InjectPointerMove(kFinger, Lerp(from, to, static_cast<float>(frame) / frames));
        driver.Step();
    }
    // The finger rests at the end, still down, before it lifts.
    driver.RunSeconds(restSeconds);
    Lift(driver, to);
}

void Wheel(Driver& driver, Arguments& arguments) {
    // The wheel event carries no place of its own, so the pointer is moved over the target first.
    Input::InjectPointerMove(kFinger, TakePoint(driver, arguments));
    Input::InjectWheel(Vec2(0, arguments.TakeNumber("notches")));
    driver.Step();
}

void Type(Driver& driver, Arguments& arguments) {
    if (!Input::IsTextEntry()) throw Error("no text field has the keyboard: tap one first");
    Input::InjectText(arguments.Take("a text").Text);
    driver.Step();
}

void PressKeys(Driver& driver, Arguments& arguments) {
    const double seconds = arguments.TakeOption("for", 0);
    // All names are read before the first key goes down, so an unknown one throws with no key left
    // held.
    std::vector<Key> keys;
    for (const Word& name : arguments.TakeAll("a key")) {
        const std::optional<Key> key = ParseEnum<Key>(name.Text, true);
        if (!key) throw Error("there is no key {}", name.Text);
        keys.push_back(*key);
    }
    for (const Key key : keys) Input::InjectKey(key, true);
    // This frame passes with the keys down even if "for" is 0.
    driver.Step();
    driver.RunSeconds(seconds);
    for (const Key key : keys) Input::InjectKey(key, false);
    driver.Step();
}

const bool kRegistered = RegisterCommands({{"tap", &Tap},
                                           {"hold", &Hold},
                                           {"drag", &Drag},
                                           {"wheel", &Wheel},
                                           {"type", &Type},
                                           {"key", &PressKeys}});

}  // namespace
}  // namespace vm
