/*
 * Moves a content rectangle behind a viewport along one axis, by drag, wheel, jump or leftover
 * speed. Positions are distances from the start, and lie outside 0 to Range while the content is
 * pulled past an end. During a drag pulledTo holds the undamped distance and ScrollTo gets the
 * damped one. LateUpdate measures the speed while a drag lasts, otherwise coasts and springs back,
 * and signals a change at most once a frame.
 */
#include "engine/ui/ScrollView.h"

#include "core/Describe.h"

namespace vm {

VM_DESCRIBE(ScrollView, UiComponent) {
    VM_REQUIRED(Content);
    VM_FIELDS(Horizontal);
    VM_ACTIONS(ScrollToStart, ScrollToEnd, StopMovement);
}

namespace {

// How fast speed and overscroll die away: after one over this many seconds about a third is left.
constexpr float kFriction = 2.5f;
constexpr float kOverscrollFriction = 28;
constexpr float kSpring = 12;
/// The share of a finger's travel that the content follows beyond its ends.
constexpr float kElasticity = 0.45f;
constexpr float kRestingSpeed = 8;
constexpr float kWheelStep = 70;
/// How far the drawing of a rectangle may reach past it.
constexpr float kDrawingReach = 16;

}  // namespace

float ScrollView::Scrolled() const {
    const Vec2 position = Content->AnchoredPosition();
    return Horizontal ? -position.x : position.y;
}

void ScrollView::ScrollTo(float distance) {
    const Vec2 position = Content->AnchoredPosition();
    Content->SetAnchoredPosition(Horizontal ? Vec2(-distance, position.y) : Vec2(position.x, distance));
}

float ScrollView::Range() const {
    return std::max((Content->GetSize() - Viewport().GetSize())[Horizontal ? 0 : 1], 0.f);
}

// Signed: with a range of 500, -30 gives -30, 520 gives 20 and anything inside gives 0.
float ScrollView::Overshoot(float distance) const {
    return distance - std::clamp(distance, 0.f, Range());
}

float ScrollView::Fraction() const {
    // Content that is too short to scroll still tells how far it is pulled.
    const float length = Range() > 0 ? Range() : Viewport().GetSize()[Horizontal ? 0 : 1];
    return length > 0 ? Scrolled() / length : 0;
}

void ScrollView::JumpTo(float fraction) {
    // Range must measure the content as it is now, not as it was last laid out.
    Content->RebuildLayout();
    StopMovement();
    // Keeps a drag that is under way going from the new place.
    pulledTo = fraction * Range();
    ScrollTo(pulledTo);
}

float ScrollView::VerticalNormalizedPosition() const {
    // Runs against the scrolled distance: 1 is the top and 0 the bottom.
    return Horizontal ? 1 : 1 - Fraction();
}

void ScrollView::SetVerticalNormalizedPosition(float position) {
    if (!Horizontal) JumpTo(1 - position);
}

float ScrollView::HorizontalNormalizedPosition() const {
    return Horizontal ? Fraction() : 0;
}

void ScrollView::ScrollToStart() {
    JumpTo(0);
}

void ScrollView::ScrollToEnd() {
    JumpTo(1);
}

bool ScrollView::Shows(const RectTransform& item, const Rect& contentRect) const {
    const GameObject& content = *Content->GetObject();
    const Vec2 scale = content.LocalScale();
    const Vec2 at = content.LocalPosition();
    const Rect placed = item.PlacedIn(contentRect).Expanded(kDrawingReach);
    const Rect inViewport{at + placed.Min * scale, at + placed.Max * scale};
    return !inViewport.Intersection(Viewport().GetRect()).IsEmpty();
}

bool ScrollView::WantsDrag(const PointerEvent& pointer) const {
    const Vec2 travel = glm::abs(pointer.Position - pointer.StartPosition);
    const bool isAlongAxis = Horizontal == (travel.x > travel.y);
    const Ref<GameObject> parent = GetObject()->Parent();
    // A drag across the axis is still taken when no handler further up could have it.
    return isAlongAxis || !parent || !parent->GetComponentInParent<IDragHandler>();
}

void ScrollView::OnBeginDrag(const PointerEvent& pointer) {
    if (IsDragging()) return;
    draggingPointer = pointer.Id;
    StopMovement();
    // Reverses the damping of OnDrag, so that content caught while overscrolled does not jump: 45
    // shown past the end counts as 100 pulled.
    pulledTo = Scrolled() + Overshoot(Scrolled()) * (1 / kElasticity - 1);
}

void ScrollView::OnDrag(const PointerEvent& pointer) {
    if (draggingPointer != pointer.Id) return;
    const Vec2 moved = Viewport().ScreenToLocal(pointer.Position) -
                       Viewport().ScreenToLocal(pointer.Position - pointer.Delta);
    pulledTo += Horizontal ? -moved.x : moved.y;
    // With a range of 500, a pull to 600 shows 545.
    ScrollTo(pulledTo - Overshoot(pulledTo) * (1 - kElasticity));
}

void ScrollView::OnEndDrag(const PointerEvent& pointer) {
    if (draggingPointer == pointer.Id) draggingPointer.reset();
}

bool ScrollView::OnWheel(float notches) {
    // A strip inside a list leaves the wheel to the list.
    const Ref<GameObject> parent = GetObject()->Parent();
    if (Horizontal && parent && parent->GetComponentInParent<ScrollView>()) return false;
    StopMovement();
    const float wanted = Scrolled() - notches * kWheelStep;
    // Only overshoot that this turn adds is damped, since what is there already was: from 500 at
    // the end of a range of 500, one notch wants 570 and reaches 531.5.
    ScrollTo(wanted - (Overshoot(wanted) - Overshoot(Scrolled())) * (1 - kElasticity));
    return true;
}

void ScrollView::OnDisable() {
    draggingPointer.reset();
    StopMovement();
}

void ScrollView::LateUpdate() {
    const float seconds = Time::UnscaledDelta();
    if (!Content || seconds <= 0) return;
    if (IsDragging()) {
        // Smoothed over several frames, so that one uneven step does not decide the speed at
        // release; at 60 frames a second each new reading weighs a quarter.
        velocity = Lerp(velocity, (Scrolled() - lastScrolled) / seconds, seconds * 15);
    } else {
        Coast(seconds);
    }
    if (std::exchange(lastScrolled, Scrolled()) != Scrolled()) {
        OnValueChanged.Invoke({HorizontalNormalizedPosition(), VerticalNormalizedPosition()});
    }
}

void ScrollView::Coast(float seconds) {
    // The content may have grown in this frame, and then is not overscrolled at all.
    if (Overshoot(Scrolled()) > 0) Content->RebuildLayout();
    const float overshoot = Overshoot(Scrolled());
    if (overshoot == 0 && velocity == 0) return;

    velocity *= std::exp(-seconds * (overshoot == 0 ? kFriction : kOverscrollFriction));
    if (std::abs(velocity) < kRestingSpeed) velocity = 0;
    // The last half unit is dropped, or the decay would never quite reach the end. At 540 in a
    // range of 500, a sixtieth of a second leaves about 32.7 of the 40.
    const float left = std::abs(overshoot) < 0.5f ? 0 : overshoot * std::exp(-seconds * kSpring);
    ScrollTo(std::clamp(Scrolled(), 0.f, Range()) + left + velocity * seconds);
}

}  // namespace vm
