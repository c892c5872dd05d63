/*
 * Flattens the trees of active canvases into lists of nodes that drawing and touch tests can walk
 * without looking at parents again. Collect goes down a tree with a node passed by value: Enter
 * applies what an object inherits and sets for itself, the node is stored, and PassDown then adds
 * what concerns only its children. Screen nodes are finally sorted by sorting order, while world
 * nodes are turned towards the camera and come with the farthest piece first. The list of
 * registered canvases and the node counts of the last pass are kept between calls.
 */
#include "engine/ui/UiTree.h"

#include <glm/gtc/matrix_transform.hpp>

#include "core/ProcessState.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScrollView.h"

namespace vm {
namespace {

ProcessState<std::vector<Ref<Canvas>>> canvases;
/// How many nodes the screen canvases showed last, to make room for as many at once.
ProcessState<size_t> screenNodeCount;

// A null reference counts as off, so callers need not test for a missing component first.
template <class T>
bool IsOn(const Ref<T>& component) {
    return component && component->IsEnabled();
}

Rect WholeScreen() {
    return {Vec2(0), Screen::Size()};
}

/// The node's area, widened by the bands on either side of its column.
Rect BledArea(const UiNode& node) {
    // The column is in screen pixels and the area in canvas units, hence the division: a band of
    // 300 pixels at a scale factor of 2 widens the area by 150 on each side.
    const Vec2 band(node.Column.Min.x / Canvas::ScaleFactor(), 0);
    return {node.Area.Min - band, node.Area.Max + band};
}

/// Turns and scales what is under the object, around its position, to face a camera of that rotation.
Mat4 Billboard(const GameObject& object, const Quat& cameraTurn, float scale) {
    // The inverse takes away the object's own rotation, so that after its LocalToWorld only the
    // camera's is left. The translations on either side keep its position fixed while it turns and
    // scales.
    const Quat turn = cameraTurn * glm::inverse(object.Rotation());
    const Mat4 facing =
        glm::scale(glm::translate(Mat4(1), object.Position()) * glm::mat4_cast(turn), Vec3(scale));
    return glm::translate(facing, -object.Position());
}

/// Fills the path with the objects from `top`, or from its child that holds the object, down to the object.
void PathDown(const GameObject& top, const GameObject& object, bool fromTop,
              std::vector<const GameObject*>& path) {
    // The object must be the top or lie below it, or the climb would run past the root. For A > B
    // > C with top A, the walk gives C, B, A; without the top it becomes B, C. If the object is
    // the top itself, nothing is left and the path is empty.
    path.assign(1, &object);
    for (const GameObject* each = &object; each != &top; path.push_back(each)) each = each->Parent().Get();
    if (!fromTop) path.pop_back();
    std::ranges::reverse(path);
}

/// The object's active children that may show something, with their depths, the far ones from the camera
/// first. Each child's depth is found once, before they are sorted by it.
std::vector<std::pair<float, const GameObject*>> FarthestFirst(const GameObject& object,
                                                               const Camera& camera) {
    const Vec3 forward = camera.GetObject()->Forward();
    std::vector<std::pair<float, const GameObject*>> children;
    children.reserve(object.ChildList().size());
    for (const Ptr<GameObject>& child : object.ChildList()) {
        if (child->IsActiveSelf() && UiTree::MayShow(*child)) {
            // The depth leaves out the camera's position, which would shift every child by the
            // same amount and not change their order.
            children.emplace_back(glm::dot(child->Position(), forward), child.Get());
        }
    }
    std::ranges::stable_sort(children, std::greater(), &std::pair<float, const GameObject*>::first);
    return children;
}

/// Puts the nodes in drawing order, keeping the tree's order among equals. A screen has only a few sorting
/// orders, so each node moves once, straight to its place, where a sort would move thousands again and again.
std::vector<UiNode> InDrawingOrder(std::vector<UiNode> nodes) {
    std::vector<std::pair<int, int>> orders;
    // Neighbours mostly share an order, so comparing with the last one keeps this list short
    // before it is sorted and made unique.
    for (const UiNode& node : nodes) {
        if (orders.empty() || orders.back() != node.Order) orders.push_back(node.Order);
    }
    std::ranges::sort(orders);
    orders.erase(std::ranges::unique(orders).begin(), orders.end());
    if (orders.size() < 2) return nodes;

    const auto rank = [&](const UiNode& node) {
        return static_cast<size_t>(std::ranges::lower_bound(orders, node.Order) - orders.begin());
    };
    std::vector<size_t> next(orders.size() + 1, 0);
    // Counts go one place to the right, so that the running sum turns next[r] into the first free
    // place for rank r. Ranks 0, 1, 0 give counts 0, 2, 1 and sums 0, 2, 3; the nodes then land at
    // 0, 2 and 1, with equals still in tree order.
    for (const UiNode& node : nodes) ++next[rank(node) + 1];
    for (size_t order = 1; order < next.size(); ++order) next[order] += next[order - 1];
    std::vector<UiNode> sorted(nodes.size());
    for (UiNode& node : nodes) sorted[next[rank(node)]++] = std::move(node);
    return sorted;
}

}  // namespace

void UiTree::Register(const Ref<Canvas>& canvas) {
    canvases->push_back(canvas);
}

std::vector<Ref<Canvas>> UiTree::Roots() {
    // Canvases that are gone must be dropped before the loop below dereferences the rest. Inactive
    // ones stay registered and are only left out of the result.
    std::erase_if(*canvases, [](const Ref<Canvas>& canvas) { return !canvas; });
    std::vector<Ref<Canvas>> roots;
    for (const Ref<Canvas>& canvas : *canvases) {
        if (canvas->GetObject()->IsActiveInHierarchy() && canvas->IsRoot()) roots.push_back(canvas);
    }
    return roots;
}

void UiTree::LayOut() {
    for (const Ref<Canvas>& canvas : Roots()) {
        canvas->FitToScreen();
        canvas->GetRectTransform().LayOut({});
    }
}

std::vector<UiNode> UiTree::ScreenNodes() {
    std::vector<UiNode> nodes;
    nodes.reserve(*screenNodeCount);
    for (const Ref<Canvas>& canvas : Roots()) {
        if (canvas->InWorld) continue;
        UiNode root;
        root.Masked = WholeScreen();
        root.Column = canvas->GetRectTransform().ScreenRect();
        Collect(*canvas->GetObject(), Mat4(1), root, nodes);
    }
    *screenNodeCount = nodes.size();
    // The count is taken before this move, while the vector still holds its nodes.
    return InDrawingOrder(std::move(nodes));
}

std::vector<UiNode> UiTree::WorldNodes(Canvas& canvas, const Camera& camera) {
    UiNode root;
    root.Rectangle = &canvas.GetRectTransform();
    std::vector<UiNode> nodes;
    nodes.reserve(canvas.worldNodeCount);
    const Quat cameraTurn = camera.GetObject()->Rotation();
    const auto add = [&](const GameObject& piece) {
        Collect(piece, Billboard(piece, cameraTurn, canvas.WorldUnitsPerUnit), root, nodes);
    };
    // A canvas with an area turns as one piece, and Collect applies its settings through Enter.
    // One without an area never passes through Enter, so Inherit is called for it here instead.
    // Doing both would count its group twice: an alpha of 0.5 would become 0.25.
    if (!root.Rectangle->GetRect().IsEmpty()) {
        add(*canvas.GetObject());
    } else if (Inherit(root)) {
        for (const auto& [depth, child] : FarthestFirst(*canvas.GetObject(), camera)) add(*child);
    }
    canvas.worldNodeCount = nodes.size();
    return nodes;
}

std::vector<UiNode> UiTree::WorldNodesOf(Canvas& canvas, const Camera& camera,
                                         const std::vector<Ref<RectTransform>>& rectangles) {
    UiNode root;
    root.Rectangle = &canvas.GetRectTransform();
    // As in WorldNodes, the canvas turns as a whole, or else each of its children on its own.
    const bool isWhole = !root.Rectangle->GetRect().IsEmpty();
    if (!isWhole && !Inherit(root)) return {};

    const Quat cameraTurn = camera.GetObject()->Rotation();
    const Vec3 forward = camera.GetObject()->Forward();
    std::vector<std::pair<float, UiNode>> found;
    found.reserve(rectangles.size());
    std::vector<const GameObject*> path;
    for (const Ref<RectTransform>& rectangle : rectangles) {
        PathDown(*canvas.GetObject(), *rectangle->GetObject(), isWhole, path);
        // Whose children turn each on their own, the canvas is no node itself.
        if (path.empty()) continue;
        const GameObject& piece = *path.front();
        if (!isWhole && !MayShow(piece)) continue;
        const Mat4 base = Billboard(piece, cameraTurn, canvas.WorldUnitsPerUnit);
        // Each path starts from a fresh copy of the root, so nothing inherited along one path
        // leaks into the next.
        UiNode node = root;
        // This runs for its effect on the node as much as for its answer: it goes from the top
        // down, in order, and stops at the first object that hides what is below it.
        const bool isShown = std::ranges::all_of(path, [&](const GameObject* each) {
            RectTransform* passed = RectTransform::On(*each);
            if (!passed) return true;
            if (!Enter(*each, *passed, base, node)) return false;
            // The last object is left out because its mask and scroll view concern only its
            // children, just as Collect stores a node before it calls PassDown.
            if (each != path.back()) PassDown(*passed, node);
            return true;
        });
        // With a whole canvas all depths are 0, so the stable sort keeps the order in which the
        // rectangles were given.
        if (isShown) found.emplace_back(isWhole ? 0 : glm::dot(piece.Position(), forward), node);
    }
    std::ranges::stable_sort(found, std::greater(), &std::pair<float, UiNode>::first);
    std::vector<UiNode> nodes;
    for (const auto& [depth, node] : found) nodes.push_back(node);
    return nodes;
}

// The node is a copy for each call, so siblings cannot affect one another. An object without a
// rectangle adds no node but hands on what it inherited, while one that Enter refuses takes its
// whole subtree with it. Whether the first object is active is left to the caller; only children
// are checked.
void UiTree::Collect(const GameObject& object, const Mat4& base, UiNode node, std::vector<UiNode>& nodes) {
    if (RectTransform* rectangle = RectTransform::On(object)) {
        if (!Enter(object, *rectangle, base, node)) return;
        nodes.push_back(node);
        PassDown(*rectangle, node);
    }
    for (const Ptr<GameObject>& child : object.ChildList()) {
        if (child->IsActiveSelf()) Collect(*child, base, node, nodes);
    }
}

bool UiTree::Enter(const GameObject& object, RectTransform& rectangle, const Mat4& base, UiNode& node) {
    // Here the area is still that of the parent, the scrolled content, which Shows needs. The test
    // therefore has to come before the area is overwritten below. Items out of view are skipped
    // with everything under them.
    if (node.Viewer && !node.Viewer->Shows(rectangle, node.Area)) return false;
    // PassDown of the viewport sets Scroll, the content beneath it turns that into Viewer, and the
    // content's children are tested against it. They reset Viewer themselves, so deeper objects
    // are not tested again.
    node.Viewer = node.Scroll && node.Scroll->Content.Get() == &rectangle ? node.Scroll : nullptr;
    node.Rectangle = &rectangle;
    if (!Inherit(node)) return false;
    node.Transform = base * object.LocalToWorld();
    node.Area = rectangle.GetRect();
    return true;
}

void UiTree::PassDown(RectTransform& rectangle, UiNode& node) {
    // The mask narrows what the children may show, not the node that carries it, which has already
    // been stored.
    if (IsOn(rectangle.GetParts().Mask)) {
        node.Masked = node.Masked.Intersection(BoundsOf(node.Area, node.Transform));
    }
    node.Scroll = rectangle.MaskedScroll();
}

bool UiTree::Inherit(UiNode& node) {
    const RectTransform::Parts& parts = node.Rectangle->GetParts();
    if (const Ref<Canvas>& canvas = parts.Canvas) {
        if (!canvas->IsEnabled()) return false;
        // A canvas with its own sorting order leaves its parent's place in the drawing order and
        // also escapes the masks around it.
        if (canvas->SortingOrder) {
            node.Order = {*canvas->SortingOrder, canvas->lift};
            node.Masked = WholeScreen();
        }
    }
    if (IsOn(parts.Group)) {
        // Alpha multiplies down the tree, so a group of 0.5 inside another of 0.5 leaves 0.25.
        // Touches, once refused by a group, stay refused below it, and grey likewise stays.
        node.Alpha *= parts.Group->Alpha;
        node.TakesTouches &= parts.Group->BlocksTouches;
    }
    if (parts.Control) node.IsGrey |= parts.Control->GreysOut && !parts.Control->Interactable;
    // At zero alpha the whole subtree is dropped, so it takes no touches either.
    return node.Alpha > 0;
}

// Looks only one level down, so true means that something might show, not that it will.
bool UiTree::MayShow(const GameObject& object) {
    RectTransform* rectangle = RectTransform::On(object);
    if (rectangle && !rectangle->GetParts().Graphics.empty()) return true;
    return std::ranges::any_of(object.ChildList(),
                               [](const Ptr<GameObject>& child) { return child->IsActiveSelf(); });
}

bool UiTree::StopsTouch(const UiNode& node, Vec2 point) {
    if (!node.TakesTouches || !node.Masked.Contains(point)) return false;
    const RectTransform::Parts& parts = node.Rectangle->GetParts();
    // An enabled pointer handler stops touches even without a graphic. Bleeding counts only for
    // graphics that are on and block touches; without it, the point must also lie inside the
    // column.
    bool stops = std::ranges::any_of(parts.PointerHandlers, IsOn<Component>);
    bool bleeds = false;
    for (const Ref<Graphic>& graphic : parts.Graphics) {
        if (!IsOn(graphic) || !graphic->BlocksTouches) continue;
        stops = true;
        bleeds |= graphic->Bleeds;
    }
    if (!stops || (!bleeds && !node.Column.Contains(point))) return false;
    return (bleeds ? BledArea(node) : node.Area).Contains(node.Rectangle->ScreenToLocal(point));
}

void UiTree::Draw(const UiNode& node, DrawList& list, bool isClipped) {
    for (const Ref<Graphic>& graphic : node.Rectangle->GetParts().Graphics) {
        if (!IsOn(graphic) || !graphic->IsVisible()) continue;
        const Rect area = graphic->Bleeds ? BledArea(node) : node.Area;
        // A bleeding graphic is held back only by masks, so that it can fill the bands beside the
        // column.
        const Rect clip = graphic->Bleeds ? node.Masked : node.Clip();
        // Shadows and outlines reach a little past the area.
        const Rect reach = BoundsOf(area.Expanded(16), node.Transform);
        if (isClipped && reach.Intersection(clip).IsEmpty()) continue;

        list.Save();
        if (isClipped) {
            // The clip is in screen pixels, so it is set under the identity before the node's own
            // transform takes over. Save and Restore keep clip, opacity and greyscale from
            // reaching the next graphic.
            list.SetTransform(Mat4(1));
            list.Clip(clip);
        }
        list.SetTransform(node.Transform);
        list.MultiplyOpacity(node.Alpha);
        list.SetGreyscale(node.IsGrey ? 1 : 0);
        graphic->Draw(list, area);
        list.Restore();
    }
}

}  // namespace vm
