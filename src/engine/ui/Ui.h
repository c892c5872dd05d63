// The toolkit as the frame loop and the driver see it. All but Draw works without a window.
// Points and rectangles are screen pixels, y up.
#pragma once

#include "engine/render/Rect.h"
#include "engine/scene/GameObject.h"

namespace vm {

class DrawList;

/// A label that can be read on screen.
struct VisibleText {
    /// Without markup.
    std::string Text;
    /// Around the glyphs, as far as masks leave them.
    Rect ScreenRect;
    Ref<GameObject> Object;
    /// Something that stops touches lies over it, such as a popup's scrim.
    bool IsCovered = false;
    /// It shows less than its whole text.
    bool IsCut = false;
};

namespace Ui {

/// Hands this frame's touches, wheel and keys to the controls. Before the updates.
void DispatchInput();
/// Brings every active canvas up to date. After the late updates, and whenever code needs sizes at once.
void UpdateLayout();
void Draw(DrawList& list);

/// In drawing order.
std::vector<VisibleText> VisibleTexts();
/// The part of an object that is on screen; none if it is hidden, transparent or masked away.
std::optional<Rect> ScreenRectOf(const Ref<GameObject>& object);
/// The topmost object that stops a touch at the point, or none.
Ref<GameObject> HitTest(Vec2 point);
/// Whether a touch at the point gets to the object: it is visible there and nothing foreign lies over it.
bool Reaches(const Ref<GameObject>& object, Vec2 point);

}  // namespace Ui
}  // namespace vm
