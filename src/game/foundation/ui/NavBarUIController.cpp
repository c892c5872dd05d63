/*
 * Places a highlight over one of several equal tabs and tells listeners which tab it is. Every
 * change goes through HighlightTab, which records the index, moves the highlight and raises
 * OnHighlightChanged. Each NavBarStateProvider listens while enabled and turns the index into
 * activate and deactivate events for its own tab.
 */
#include "game/foundation/ui/NavBarUIController.h"

#include "engine/animation/Tween.h"
#include "engine/ui/Canvas.h"
#include "game/foundation/GameOperationsDirector.h"

namespace vm {
namespace {

constexpr float kSlideSeconds = 0.3f;

}  // namespace

VM_DESCRIBE(NavBarUIController, PCGBehaviour) {
    VM_FIELDS(RootCanvas, NavigationHighlight, TabCount, DefaultTabIndex);
    VM_ACTION_OVERLOAD(HighlightTab, void(int));
}

void NavBarUIController::OnEnable() {
    // A frame later the canvas has its width and the view group has set the number of tabs.
    GameOperationsDirector::inst->DelayedAction(GetObject(), 0,
                                                {this, [this] { HighlightTab(DefaultTabIndex, false); }});
}

void NavBarUIController::HighlightTab(int tabNdx, bool animate) {
    if (!RootCanvas || !NavigationHighlight) return;
    currentTabIndex = tabNdx;

    const float canvasWidth = RootCanvas->GetRectTransform().Width();
    // At least one tab is assumed, which avoids a division by zero.
    const float tabWidth = canvasWidth / static_cast<float>(std::max(TabCount, 1));
    NavigationHighlight->SetWidth(tabWidth);

    const Ref<GameObject> highlight = NavigationHighlight->GetObject();
    Vec3 position = highlight->LocalPosition();
    // Positions count from the canvas centre. A width of 1000 with 5 tabs makes each 200 wide, so
    // tab 2 starts at 400 - 500 = -100.
    position.x = tabWidth * static_cast<float>(tabNdx) - canvasWidth / 2;
    if (animate) {
        Tween::LocalMove(highlight, position, kSlideSeconds);
    } else {
        highlight->SetLocalPosition(position);
    }
    // Raised when the slide starts, not when it ends, and also when the tab is unchanged.
    OnHighlightChanged.Invoke(tabNdx);
}

VM_DESCRIBE(NavBarStateProvider, PCGBehaviour) {
    VM_FIELDS(navBarUIController, activateOnIndex, OnActivate, OnDeactivate);
}

void NavBarStateProvider::OnEnable() {
    if (!navBarUIController) return;
    navBarUIController->OnHighlightChanged.Add({this, &NavBarStateProvider::HandleHighlightChange});
    // Catches up with a highlight set before this component was listening.
    HandleHighlightChange(navBarUIController->GetCurrentTabIndex());
}

void NavBarStateProvider::OnDisable() {
    if (navBarUIController) navBarUIController->OnHighlightChanged.RemoveAllOf(this);
}

void NavBarStateProvider::HandleHighlightChange(int ndx) {
    const bool isHighlighted = ndx == activateOnIndex.value_or(GetObject()->SiblingIndex());
    // Repeated signals stop here. The state also survives disabling, so coming back to an
    // unchanged highlight runs neither list.
    if (isHighlighted == isActive) return;
    isActive = isHighlighted;
    (isActive ? OnActivate : OnDeactivate).Invoke();
}

}  // namespace vm
