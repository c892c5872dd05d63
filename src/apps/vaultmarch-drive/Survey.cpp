/*
 * Reads two things off the live scene: the objects a finger can use, and the names of the views.
 * For the first, controls, fields and lists are gathered in turn, and each goes through the same
 * test of whether a touch at its center arrives. For the second, one walk serves both the shown
 * views and all of them, with a flag that sets how wide the search is and whether hidden ones are
 * dropped. Nothing is kept between calls.
 */
#include "apps/vaultmarch-drive/Survey.h"

#include "core/Text.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Ui.h"
#include "engine/ui/View.h"
#include "game/foundation/ui/ViewUIController.h"
#include "game/player/ui/PlayerAuthUIController.h"

namespace vm {
namespace {

void AddIfReached(const Ref<GameObject>& object, Reachable::Kind kind, std::vector<Reachable>& found,
                  bool isAcross = false) {
    const std::optional<Rect> area = Ui::ScreenRectOf(object);
    // The center of the part on screen stands for the whole object: if something else takes a
    // touch there, the object is left out, even if its edges are free.
    if (area && Ui::Reaches(object, area->Center()))
        found.push_back({kind, object, object->Path(), area->Center(), *area, isAcross});
}

/// A list whose content is no longer than its window has nothing to scroll to.
bool Overflows(const ScrollView& list) {
    if (!list.Content) return false;
    const int axis = list.Horizontal ? 0 : 1;
    // The 1 is slack for rounding: content of 400.5 in a window of 400 does not count as
    // scrollable.
    return list.Content->GetSize()[axis] > list.Viewport().GetSize()[axis] + 1;
}

bool IsView(const GameObject& object) {
    return object.GetComponent<View>() || object.GetComponent<ViewUIController>();
}

bool IsShownView(const GameObject& object) {
    if (!object.IsActiveInHierarchy()) return false;
    // A View has the last word; the controller is asked just for objects without one.
    if (const Ref<View> view = object.GetComponent<View>()) return view->IsShown() && view->IsVisible();
    const Ref<ViewUIController> controller = object.GetComponent<ViewUIController>();
    return controller && controller->IsActiveAndEnabled();
}

/// The names of the views from the outermost down to this one.
std::string NameOfView(const GameObject& view) {
    std::vector<std::string> names;
    for (const GameObject* object = &view; object; object = object->Parent().Get()) {
        // Objects between the views add nothing: a panel view two plain objects below a popup view
        // is still "Popup/Panel".
        if (IsView(*object)) names.push_back(object->Name());
    }
    std::ranges::reverse(names);
    return Text::Join(names, "/");
}

std::vector<std::string> NamesOfViews(bool isShownOnly) {
    std::vector<std::string> names;
    const auto add = [&](const Ref<GameObject>& object) {
        if (!isShownOnly || IsShownView(*object)) names.push_back(NameOfView(*object));
    };
    // Hidden views may sit on inactive objects, which the narrower search would miss.
    const Search search = isShownOnly ? Search::ActiveOnly : Search::IncludeInactive;
    for (const Ref<View>& view : Scenes::FindComponents<View>(search)) add(view->GetObject());
    for (const Ref<ViewUIController>& view : Scenes::FindComponents<ViewUIController>(search))
        add(view->GetObject());
    // The account screen's steps are panels that it switches on and off itself.
    for (const Ref<PlayerAuthUIController>& screen : Scenes::FindComponents<PlayerAuthUIController>(search)) {
        for (const auto& [state, hookup] : screen->StateHookups) {
            // A hookup may have no panel. For a panel that is no view itself, NameOfView gives
            // just the views above it, so its own name is added.
            const Ref<GameObject>& panel = hookup.RootView;
            if (panel && (!isShownOnly || panel->IsActiveInHierarchy()))
                names.push_back(NameOfView(*panel) + "/" + panel->Name());
        }
    }
    return names;
}

}  // namespace

std::vector<Reachable> FindReachables() {
    std::vector<Reachable> found;
    for (const Ref<Control>& control : Scenes::FindComponents<Control>()) {
        if (control->IsEnabled() && control->IsInteractable())
            AddIfReached(control->GetObject(), Reachable::Kind::Control, found);
    }
    for (const Ref<InputField>& field : Scenes::FindComponents<InputField>()) {
        if (field->IsEnabled() && field->Interactable)
            AddIfReached(field->GetObject(), Reachable::Kind::Field, found);
    }
    for (const Ref<ScrollView>& list : Scenes::FindComponents<ScrollView>()) {
        if (list->IsEnabled() && Overflows(*list))
            AddIfReached(list->GetObject(), Reachable::Kind::List, found, list->Horizontal);
    }
    return found;
}

std::vector<std::string> ShownViews() {
    return NamesOfViews(true);
}

std::vector<std::string> AllViews() {
    return NamesOfViews(false);
}

}  // namespace vm
