/*
 * Turns touches, the wheel and keys into calls on UI components. A touch is hit-tested when it
 * begins, and the press handlers found there stay captured until the finger lifts or a drag by
 * other handlers takes over. Nearest finds handlers by climbing from the object hit through its
 * parents. TouchDetector's listeners hear of touches too, from the Detector inside the one router.
 * Keys go to the focused input field first, and reach the topmost popup only when no field has the
 * keyboard.
 */
#include "engine/ui/Pointer.h"

#include "core/Log.h"
#include "core/ProcessState.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Ui.h"
#include "engine/ui/View.h"

namespace vm {
namespace {

template <class Handler>
using Handlers = std::vector<Ref<Handler>>;

template <class Handler>
bool IsListening(const Ref<Handler>& handler) {
    // Tested again at each call, since a captured handler may be disabled or gone before its
    // finger lifts.
    return handler && handler.template As<Component>()->IsActiveAndEnabled();
}

/// The enabled handlers that pass the test, on the nearest object at or above `object` that has any.
template <class Handler, class Test>
Handlers<Handler> Nearest(Ref<GameObject> object, Test passes) {
    for (; object; object = object->Parent()) {
        Handlers<Handler> found = object->GetComponents<Handler>();
        // The test runs only on enabled handlers, and on every one of the object's. It may act as
        // well as answer, as the wheel does. Where all refuse, the search goes on to the parent.
        std::erase_if(found, [&](const Ref<Handler>& each) { return !IsListening(each) || !passes(*each); });
        if (!found.empty()) return found;
    }
    return {};
}

Handlers<IPointerHandler> PressHandlersOf(const Ref<GameObject>& object) {
    return Nearest<IPointerHandler>(object, [](IPointerHandler&) { return true; });
}

template <class Handler>
void Tell(const Handlers<Handler>& handlers, void (Handler::*method)(const PointerEvent&),
          const PointerEvent& pointer) {
    for (const Ref<Handler>& handler : handlers) {
        if (IsListening(handler)) Log::Guard("Pointer handler", [&] { (*handler.*method)(pointer); });
    }
}

void Tell(const Signal<const PointerEvent&>& listeners, const PointerEvent& pointer) {
    Log::Guard("Touch listener", [&] { listeners.Invoke(pointer); });
}

}  // namespace

/// Follows each finger from touching to lifting, and hands the wheel and the keys to whoever is due them.
class InputRouter {
public:
    void Dispatch() {
        // Touches come before keys, so a tap that takes the focus from a field already counts when
        // the keys are read.
        for (const Touch& touch : Input::Touches()) Follow(touch);
        TurnWheel();
        ReadKeys();
        Popup::AdvanceQueue();
    }

    TouchDetector Detector;

private:
    /// A finger that is down, and the handlers that have captured it.
    struct Press {
        PointerEvent Pointer;
        Handlers<IPointerHandler> Pressed;
        Handlers<IDragHandler> Dragged;
        bool IsLong = false;
    };

    void Follow(const Touch& touch) {
        if (touch.Phase == TouchPhase::Began) return Begin(touch);
        const auto found = presses.find(touch.FingerId);
        // A finger whose beginning was not seen here has no press to follow.
        if (found == presses.end()) return;
        Press& press = found->second;
        // The move comes before the end, so that lifting is judged at the final position.
        if (touch.Position != press.Pointer.Position) Move(press, touch.Position);
        if (touch.IsDown()) return NoticeLongTap(press);
        End(press, touch.Phase == TouchPhase::Canceled);
        presses.erase(found);
    }

    void Begin(const Touch& touch) {
        Press& press = presses[touch.FingerId] = {};
        PointerEvent& pointer = press.Pointer;
        pointer.Id = touch.FingerId;
        pointer.Position = pointer.StartPosition = touch.Position;
        pointer.StartTime = Time::Unscaled();
        pointer.Target = Ui::HitTest(touch.Position);
        press.Pressed = PressHandlersOf(pointer.Target);
        Detector.Touches.push_back(pointer);

        const Ref<InputField> field = InputField::Focused();
        // A tap on the field or on anything under it keeps the focus; a tap elsewhere, or on
        // nothing, ends it before the new target hears of the press.
        if (field && !(pointer.Target && pointer.Target->IsUnder(field->GetObject()))) field->Unfocus();
        Tell(Detector.OnPointerDown, pointer);
        Tell(press.Pressed, &IPointerHandler::OnPointerDown, pointer);
    }

    void Move(Press& press, Vec2 position) {
        PointerEvent& pointer = press.Pointer;
        pointer.Delta = position - std::exchange(pointer.Position, position);
        const float travel = glm::distance(position, pointer.StartPosition) / Canvas::ScaleFactor();
        // Once set, it stays set, even if the finger returns to where it started. Dividing by the
        // scale makes the threshold one in canvas units: 30 pixels at a scale of 2 count as 15.
        pointer.HasMoved |= travel > TouchDetector::kMoveThreshold;
        std::ranges::replace_if(
            Detector.Touches, [&](const PointerEvent& each) { return each.Id == pointer.Id; }, pointer);

        if (pointer.HasMoved) Tell(Detector.OnPointerMove, pointer);
        // Tried again on each move until some handler wants the drag. The move that starts it is
        // also reported through OnDrag, after OnBeginDrag.
        if (press.Dragged.empty()) TryBeginDrag(press);
        Tell(press.Dragged, &IDragHandler::OnDrag, pointer);
    }

    static void TryBeginDrag(Press& press) {
        const PointerEvent& pointer = press.Pointer;
        const Handlers<IDragHandler> handlers = Nearest<IDragHandler>(
            pointer.Target, [&](IDragHandler& each) { return each.WantsDrag(pointer); });
        if (handlers.empty()) return;
        // A component that handles both press and drag keeps its press and may drag from the first
        // movement. Any other drag waits for HasMoved and then takes the finger over: the pressed
        // handlers get a cancelled OnPointerUp and are forgotten, so that lifting clicks none of
        // them.
        const bool keepsPress = std::ranges::any_of(press.Pressed, [&](const Ref<IPointerHandler>& pressed) {
            return std::ranges::any_of(handlers,
                                       [&](const Ref<IDragHandler>& each) { return each == pressed; });
        });
        if (!keepsPress && !pointer.HasMoved) return;
        if (!keepsPress) {
            // Marked on a copy, because the drag that follows must not look cancelled.
            PointerEvent cancelled = pointer;
            cancelled.IsCancelled = true;
            Tell(std::exchange(press.Pressed, {}), &IPointerHandler::OnPointerUp, cancelled);
        }
        press.Dragged = handlers;
        Tell(press.Dragged, &IDragHandler::OnBeginDrag, pointer);
    }

    void NoticeLongTap(Press& press) const {
        const bool isDue = Time::Unscaled() - press.Pointer.StartTime >= TouchDetector::kLongTapSeconds;
        // The exchange comes last, so IsLong is set only when the tap is reported, and it is
        // reported once per press.
        if (isDue && !press.Pointer.HasMoved && !std::exchange(press.IsLong, true)) {
            Tell(Detector.OnLongTap, press.Pointer);
        }
    }

    void End(Press& press, bool isCancelled) {
        PointerEvent& pointer = press.Pointer;
        pointer.IsCancelled = isCancelled;
        // A click needs the finger to lift over the same handlers that it pressed, wherever on
        // them. This is settled before anyone is told, since a handler may change what lies under
        // the finger.
        const bool isClick = !isCancelled && PressHandlersOf(Ui::HitTest(pointer.Position)) == press.Pressed;
        Tell(Detector.OnPointerUp, pointer);
        Tell(press.Pressed, &IPointerHandler::OnPointerUp, pointer);
        if (isClick) Tell(press.Pressed, &IPointerHandler::OnPointerClick, pointer);
        Tell(press.Dragged, &IDragHandler::OnEndDrag, pointer);
        // Removed last, so that listeners still find the finger among the Touches while they hear
        // of its end.
        std::erase_if(Detector.Touches, [&](const PointerEvent& each) { return each.Id == pointer.Id; });
    }

    static void TurnWheel() {
        const float notches = Input::Wheel().y;
        if (notches == 0) return;
        // The search itself delivers the wheel, so its result is not needed: OnWheel returns
        // whether the handler used the notches, and a refusal passes them to the parents.
        Nearest<IDragHandler>(Ui::HitTest(Input::PointerPosition()),
                              [&](IDragHandler& each) { return each.OnWheel(notches); });
    }

    static void ReadKeys() {
        if (const Ref<InputField> field = InputField::Focused()) return field->ReadKeyboard();
        InputField::ReadKeyboardUnfocused();
        // Enter went to the field that it reached.
        if (InputField::Focused()) return;
        const Ref<Popup> popup = Popup::Topmost();
        if (!popup) return;
        // Escape wins when both keys were pressed, and the popup is then not submitted.
        if (Input::WasPressed(Key::Escape)) return popup->TakeBackKey();
        if (Input::WasPressed(Key::Enter)) popup->Submit();
    }

    // By finger id; an entry lasts from the touch's beginning until it lifts or is cancelled.
    std::map<int, Press> presses;
};

namespace {
ProcessState<InputRouter> router;
}

TouchDetector& TouchDetector::Get() {
    return router->Detector;
}

void Ui::DispatchInput() {
    Log::Guard("UI input", [] { router->Dispatch(); });
}

}  // namespace vm
