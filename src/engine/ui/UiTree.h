#pragma once

#include "engine/ui/RectTransform.h"

namespace vm {

class Camera;
class DrawList;
class ScrollView;

/// One visible UI object, with all that it inherits from above. It lasts only until game code next runs.
struct UiNode {
    RectTransform* Rectangle = nullptr;
    /// From its own space to the screen, or to the world.
    Mat4 Transform{1};
    Rect Area;
    /// What the masks above leave of the screen, and the part of the screen that its canvas keeps to.
    Rect Masked;
    Rect Column;
    float Alpha = 1;
    bool IsGrey = false;
    bool TakesTouches = true;
    /// The sorting order, then the lift among equals.
    std::pair<int, int> Order;
    /// The scroll view on its object, if its mask hides what lies outside it; the one whose content its
    /// object is, which leaves out the children that it does not show.
    const ScrollView* Scroll = nullptr;
    const ScrollView* Viewer = nullptr;

    Ref<GameObject> GetObject() const { return Rectangle->GetObject(); }
    Rect Clip() const { return Masked.Intersection(Column); }
};

/// The walks over the canvases. For the toolkit's own use.
class UiTree {
public:
    static void Register(const Ref<Canvas>& canvas);
    static void LayOut();
    /// What is visible on the screen canvases, in drawing order.
    static std::vector<UiNode> ScreenNodes();
    /// What is visible on a canvas in the world, turned to the camera, the far ones first.
    static std::vector<UiNode> WorldNodes(Canvas& canvas, const Camera& camera);
    /// Those of WorldNodes that belong to these rectangles, in its order. They are found from the rectangles
    /// up, so that the rest of a crowd's canvas is not walked.
    static std::vector<UiNode> WorldNodesOf(Canvas& canvas, const Camera& camera,
                                            const std::vector<Ref<RectTransform>>& rectangles);
    /// The active canvases that are under no other.
    static std::vector<Ref<Canvas>> Roots();

    /// Whether the object, or an active one below it, may draw something. A crowd's bars wait empty until
    /// their pawns are hurt, and are then not worth a place in the world and a turn to the camera each.
    static bool MayShow(const GameObject& object);
    static bool StopsTouch(const UiNode& node, Vec2 point);
    static void Draw(const UiNode& node, DrawList& list, bool isClipped);

private:
    static void Collect(const GameObject& object, const Mat4& base, UiNode node, std::vector<UiNode>& nodes);
    /// Takes an object into the node on the way down: false when it, and all below it, are not shown.
    static bool Enter(const GameObject& object, RectTransform& rectangle, const Mat4& base, UiNode& node);
    /// Gives the node what the object's own mask and scroll view mean for the objects below it.
    static void PassDown(RectTransform& rectangle, UiNode& node);
    static bool Inherit(UiNode& node);
};

}  // namespace vm
