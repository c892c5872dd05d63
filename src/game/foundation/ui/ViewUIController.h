#pragma once

#include "game/foundation/PCGBehaviour.h"
#include "game/foundation/content/Tunable.h"

namespace vm {

class NavBarUIController;
class ViewGroupUIController;

/// A panel of the menus. The time from its will to its did callbacks leaves room for an authored transition.
/// One that is active when its scene loads counts as shown.
class ViewUIController : public PCGBehaviour {
public:
    BetterEvent OnWillShow;
    BetterEvent OnDidShow;
    BetterEvent OnWillHide;
    BetterEvent OnDidHide;
    TunableFloat ShowTime;
    TunableFloat HideTime;
    bool IsShown = false;

    /// Hides the other views of its group.
    void Show();
    /// Its object is deactivated once HideTime has passed.
    void Hide();
    void RegisterGroupController(const Ref<ViewGroupUIController>& group) { controller = group; }

protected:
    void OnEnable() override { IsShown = true; }

private:
    void FinishShowing();
    void FinishHiding();

    Ref<ViewGroupUIController> controller;
};

/// Views that share one place on screen.
class ViewGroupUIController : public PCGBehaviour {
public:
    /// A view's place in the list is its tab index. Left empty, it is the views among the object's children,
    /// and the active one becomes the bar's default tab.
    std::vector<Ref<ViewUIController>> Views;
    Ref<NavBarUIController> NavBarController;

    void HideAllViews();
    void UpdateNavBarToController(const Ref<ViewUIController>& view);

private:
    void OnCreate() override;
    void AdoptChildViews();
};

}  // namespace vm
