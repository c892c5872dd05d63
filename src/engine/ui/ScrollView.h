#pragma once

#include "core/Signal.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/RectTransform.h"

namespace vm {

/// Moves its content inside its own rectangle, with inertia and elastic overscroll. The content hangs from
/// the top left: its anchored y grows from 0 on scrolling down, and its x falls on scrolling right. Code may
/// set that position at any time.
class ScrollView final : public UiComponent, public IDragHandler {
public:
    Ref<RectTransform> Content;
    bool Horizontal = false;
    /// The normalised position, whenever the content has moved.
    Signal<Vec2> OnValueChanged;

    RectTransform& Viewport() const { return GetRectTransform(); }
    /// 1 at the top and 0 at the bottom; beyond them while overscrolled.
    float VerticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);
    /// 0 at the left and 1 at the right.
    float HorizontalNormalizedPosition() const;
    void ScrollToStart();
    void ScrollToEnd();
    void StopMovement() { velocity = 0; }
    bool IsDragging() const { return draggingPointer.has_value(); }
    /// Whether a child of the content, where it is placed in `contentRect`, reaches into the viewport, with
    /// the shadows and outlines that its drawing adds.
    bool Shows(const RectTransform& item, const Rect& contentRect) const;

    bool WantsDrag(const PointerEvent& pointer) const override;
    void OnBeginDrag(const PointerEvent& pointer) override;
    void OnDrag(const PointerEvent& pointer) override;
    void OnEndDrag(const PointerEvent& pointer) override;
    bool OnWheel(float notches) override;

private:
    void OnDisable() override;
    void LateUpdate() override;

    // Along the scrolling axis, counted from the start of the content.
    float Scrolled() const;
    void ScrollTo(float distance);
    float Range() const;
    float Overshoot(float distance) const;
    float Fraction() const;
    void JumpTo(float fraction);
    void Coast(float seconds);

    std::optional<int> draggingPointer;
    /// Where the finger would have the content if nothing resisted.
    float pulledTo = 0;
    float velocity = 0;
    float lastScrolled = 0;
};

}  // namespace vm
