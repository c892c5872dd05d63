/*
 * Scrolls lists to a row or an end, keeps section headers in view and passes drags on. The jumps
 * work out a height for the panel and leave the move to one method, which sets it at once or by a
 * tween. The headers are placed anew in each late update from where their targets are then, so
 * they follow the list however it is moved.
 */
#include "game/foundation/ui/ScrollBehaviours.h"

#include "engine/animation/Tween.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Ui.h"

namespace vm {

VM_DESCRIBE(ScrollJump, PCGBehaviour) {
    VM_REQUIRED(scrollRect);
    VM_FIELDS(contentPanel, padding, scrollDuration);
    VM_ACTIONS(SnapTo, SnapToCenter, SnapToTop, SnapToBottom);
}

void ScrollJump::SnapTo(const Ref<RectTransform>& target, float offset, bool animate) {
    // Positions and heights are read next, and would be out of date if rows had just changed.
    Ui::UpdateLayout();
    const auto heightOf = [&](const Ref<RectTransform>& rect) {
        return scrollRect->GetObject()->InverseTransformPoint(rect->GetObject()->Position()).y;
    };
    // Panel and row move together, so their distance does not depend on the current scroll. With
    // the panel at 0, a row at -500 and padding 20, this is 480; an overflow of 300 then limits
    // the move to 300.
    const float distance = heightOf(Panel()) - heightOf(target) - (padding + offset);
    MoveTo(std::min(std::max(distance, 0.f), Overflow()), animate);
}

void ScrollJump::SnapToCenter(const Ref<RectTransform>& target, bool animate) {
    SnapTo(target, scrollRect->Viewport().Height() / 2, animate);
}

void ScrollJump::SnapToTop(bool animate) {
    Ui::UpdateLayout();
    MoveTo(0, animate);
}

void ScrollJump::SnapToBottom(bool animate) {
    Ui::UpdateLayout();
    MoveTo(Overflow(), animate);
}

Ref<RectTransform> ScrollJump::Panel() const {
    return contentPanel ? contentPanel : scrollRect->Content;
}

float ScrollJump::Overflow() const {
    return scrollRect->Content->Height() - scrollRect->Viewport().Height();
}

void ScrollJump::MoveTo(float y, bool animate) {
    const Ref<RectTransform> panel = Panel();
    const Vec2 from = panel->AnchoredPosition();
    const Vec2 to{from.x, y};
    // The view's own motion and an earlier tween would otherwise go on changing the position set
    // below.
    scrollRect->StopMovement();
    Tween::KillAllOf(panel);
    if (animate) {
        Tween::To(panel, from, to, scrollDuration, [panel](Vec2 at) { panel->SetAnchoredPosition(at); });
    } else {
        panel->SetAnchoredPosition(to);
    }
}

VM_DESCRIBE_RECORD(StickyHeaderLayout::HeaderTracker) {
    VM_FIELDS(Header, TrackTarget);
}

VM_DESCRIBE(StickyHeaderLayout, PCGBehaviour) {
    VM_REQUIRED(SafeArea);
    VM_FIELDS(HeaderTrackers);
}

void StickyHeaderLayout::LateUpdate() {
    float top = SafeArea->AnchoredPosition().y;
    float bottom = top - SafeArea->Height();
    // The first pass adds up the shown headers, because the lower limit of the first one must
    // leave room for them all. With top 0, height 800 and three headers of 50, the limits are -650
    // to 0, then -700 to -50, then -750 to -100. The trackers must therefore be listed from top to
    // bottom.
    for (const auto& [header, target] : HeaderTrackers) {
        if (!header || !target) continue;
        const bool isShown = target->GetObject()->IsActiveInHierarchy();
        header->GetObject()->SetActive(isShown);
        if (isShown) bottom += header->Height();
    }
    for (const auto& [header, target] : HeaderTrackers) {
        if (!header || !target || !header->GetObject()->IsActiveSelf()) continue;
        const float y = HeightInSafeArea(*target);
        header->SetAnchoredPosition({target->AnchoredPosition().x, y > top ? top : std::max(y, bottom)});
        top -= header->Height();
        bottom -= header->Height();
    }
}

// Gives the target's height in the space where the headers are placed. With the area at -40, the
// target's parent 300 above it and the target at -500 in that parent, this is -40 + 300 - 500 =
// -240.
float StickyHeaderLayout::HeightInSafeArea(RectTransform& target) const {
    const Vec2 parentInSafeArea = SafeArea->ScreenToLocal(target.GetObject()->Parent()->Position());
    return SafeArea->AnchoredPosition().y + parentInSafeArea.y + target.AnchoredPosition().y;
}

VM_DESCRIBE(ForwardDragEvents, Component) {
    VM_FIELDS(ForwardTargets);
}

void ForwardDragEvents::OnBeginDrag(const PointerEvent& pointer) {
    for (const Ref<IDragHandler>& target : ForwardTargets) target->OnBeginDrag(pointer);
}

void ForwardDragEvents::OnDrag(const PointerEvent& pointer) {
    for (const Ref<IDragHandler>& target : ForwardTargets) target->OnDrag(pointer);
}

void ForwardDragEvents::OnEndDrag(const PointerEvent& pointer) {
    for (const Ref<IDragHandler>& target : ForwardTargets) target->OnEndDrag(pointer);
}

}  // namespace vm
