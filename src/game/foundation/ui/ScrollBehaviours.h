#pragma once

#include "engine/ui/Pointer.h"
#include "game/foundation/PCGBehaviour.h"

namespace vm {

class RectTransform;
class ScrollView;

/// Scrolls a vertical list to a row or to either end.
class ScrollJump : public PCGBehaviour {
public:
    Ref<ScrollView> scrollRect;
    /// What is moved; by default the scroll view's content.
    Ref<RectTransform> contentPanel;
    /// Left free above a row.
    float padding = 0;
    float scrollDuration = 0.3f;

    /// Brings the target to the top, less the offset, as far as the list reaches.
    void SnapTo(const Ref<RectTransform>& target, float offset = 0, bool animate = true);
    void SnapToCenter(const Ref<RectTransform>& target, bool animate);
    void SnapToTop(bool animate);
    void SnapToBottom(bool animate);
    bool IsVerticalContentLargerThanViewport() const { return Overflow() > 0; }

private:
    Ref<RectTransform> Panel() const;
    float Overflow() const;
    void MoveTo(float y, bool animate);
};

/// Keeps the headers of a list's sections inside an area: they stack from its top as their sections scroll
/// past it, and from its bottom for the sections still below.
class StickyHeaderLayout : public PCGBehaviour {
public:
    /// A header, and the place in the list where it belongs.
    struct HeaderTracker {
        Ref<RectTransform> Header;
        Ref<RectTransform> TrackTarget;
    };

    /// It and the headers hang from the top of one parent.
    Ref<RectTransform> SafeArea;
    std::vector<HeaderTracker> HeaderTrackers;

private:
    void LateUpdate() override;
    float HeightInSafeArea(RectTransform& target) const;
};

/// Hands the drags on its object to other components, such as a scroll view behind it.
class ForwardDragEvents : public Component, public IDragHandler {
public:
    std::vector<Ref<IDragHandler>> ForwardTargets;

    void OnBeginDrag(const PointerEvent& pointer) override;
    void OnDrag(const PointerEvent& pointer) override;
    void OnEndDrag(const PointerEvent& pointer) override;
};

}  // namespace vm
