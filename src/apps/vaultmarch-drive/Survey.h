// What the monkey learns from the live scene, as a player learns it from the screen: what a finger can use
// now, and which views of the menus are showing. Nothing here knows a screen or a button by name.
#pragma once

#include "engine/render/Rect.h"
#include "engine/scene/GameObject.h"

namespace vm {

/// Something on screen that a finger can use now: an enabled control, a text field, or a list to scroll.
struct Reachable {
    enum class Kind { Control, Field, List };
    Kind Is = Kind::Control;
    Ref<GameObject> Object;
    /// The object's path, by which it is known again on a later screen.
    std::string Path;
    /// Where a finger reaches it.
    Vec2 Point{0};
    /// The part of it that is on screen.
    Rect Area;
    /// A list that scrolls sideways.
    bool IsAcross = false;
};

/// In the scene's order, which is the same on every run.
std::vector<Reachable> FindReachables();

/// The views that show now (tabs, screens, popups and the panels inside them), each named by the views
/// that hold it, as in "AccountPopup/GuestPanel".
std::vector<std::string> ShownViews();
/// Every view of the active scene and of those that outlive it, shown or not.
std::vector<std::string> AllViews();

}  // namespace vm
