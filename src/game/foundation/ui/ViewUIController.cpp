/*
 * Shows and hides views, and lets a group show one at a time with its tab highlighted. Show first
 * has the group hide its views, then activates the object and waits ShowTime; Hide waits HideTime
 * before it deactivates the object. IsShown changes at the start of both, and the delayed steps
 * check it again in case the view was turned round meanwhile.
 */
#include "game/foundation/ui/ViewUIController.h"

#include "game/foundation/GameOperationsDirector.h"
#include "game/foundation/ui/NavBarUIController.h"

namespace vm {

VM_DESCRIBE(ViewUIController, PCGBehaviour) {
    VM_FIELDS(OnWillShow, OnDidShow, OnWillHide, OnDidHide, ShowTime, HideTime);
    VM_ACTIONS(Show, Hide);
}

void ViewUIController::Show() {
    if (IsShown) return;
    if (controller) {
        // This view is among those asked to hide, but IsShown is still false, so its own Hide
        // returns at once.
        controller->HideAllViews();
        controller->UpdateNavBarToController(this);
    }
    GetObject()->SetActive(true);
    IsShown = true;
    OnWillShow.Invoke();
    GameOperationsDirector::inst->DelayedAction(GetObject(), ShowTime,
                                                {this, &ViewUIController::FinishShowing});
}

void ViewUIController::FinishShowing() {
    if (IsShown) OnDidShow.Invoke();
}

void ViewUIController::Hide() {
    if (!IsShown) return;
    IsShown = false;
    OnWillHide.Invoke();
    GameOperationsDirector::inst->DelayedAction(GetObject(), HideTime,
                                                {this, &ViewUIController::FinishHiding});
}

void ViewUIController::FinishHiding() {
    // If Hide waits 0.5 s and Show comes after 0.2 s, the view is shown again when this runs and
    // must stay active.
    if (IsShown) return;
    OnDidHide.Invoke();
    GetObject()->SetActive(false);
}

VM_DESCRIBE(ViewGroupUIController, PCGBehaviour) {
    VM_FIELDS(Views, NavBarController);
    VM_ACTIONS(HideAllViews);
}

void ViewGroupUIController::OnCreate() {
    // Has to come before the tab count and the registration, which both go by the finished list.
    if (Views.empty()) AdoptChildViews();
    if (NavBarController) NavBarController->TabCount = static_cast<int>(Views.size());
    for (const Ref<ViewUIController>& view : Views) view->RegisterGroupController(this);
}

void ViewGroupUIController::AdoptChildViews() {
    for (const Ref<GameObject>& child : GetObject()->Children()) {
        const auto view = child->GetComponent<ViewUIController>();
        if (!view) continue;
        // The size before the view is added is its index: children without a view are skipped, so
        // the second view found gets tab 1.
        if (NavBarController && child->IsActiveSelf())
            NavBarController->DefaultTabIndex = static_cast<int>(Views.size());
        Views.push_back(view);
    }
}

void ViewGroupUIController::HideAllViews() {
    for (const Ref<ViewUIController>& view : Views) view->Hide();
}

void ViewGroupUIController::UpdateNavBarToController(const Ref<ViewUIController>& view) {
    const auto found = std::find(Views.begin(), Views.end(), view);
    if (NavBarController && found != Views.end()) {
        NavBarController->HighlightTab(static_cast<int>(found - Views.begin()));
    }
}

}  // namespace vm
