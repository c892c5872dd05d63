#pragma once

#include "game/foundation/PCGBehaviour.h"

namespace vm {

class Canvas;
class RectTransform;

/// A row of equal tabs with one moving highlight. It shows no views: views highlight it.
class NavBarUIController : public PCGBehaviour {
public:
    /// The bar is as wide as this.
    Ref<Canvas> RootCanvas;
    /// Its pivot is at its left edge, and its parent is centred on the canvas.
    Ref<RectTransform> NavigationHighlight;
    int TabCount = 5;
    /// Highlighted whenever the bar comes up.
    int DefaultTabIndex = 2;
    Signal<int> OnHighlightChanged;

    void HighlightTab(int tabNdx) { HighlightTab(tabNdx, true); }
    void HighlightTab(int tabNdx, bool animate);
    int GetCurrentTabIndex() const { return currentTabIndex.value_or(DefaultTabIndex); }

private:
    void OnEnable() override;

    std::optional<int> currentTabIndex;
};

/// Reacts when one tab gains or loses the bar's highlight.
class NavBarStateProvider : public PCGBehaviour {
public:
    Ref<NavBarUIController> navBarUIController;
    /// By default its object's place among its siblings.
    std::optional<int> activateOnIndex;
    BetterEvent OnActivate;
    BetterEvent OnDeactivate;

private:
    void OnEnable() override;
    void OnDisable() override;
    void HandleHighlightChange(int ndx);

    bool isActive = false;
};

}  // namespace vm
