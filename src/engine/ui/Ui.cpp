/*
 * Answers what can be read on screen and what a touch would meet, working from the flat node lists
 * that UiTree builds. Screen queries collect the list afresh in drawing order, so a later node
 * lies over an earlier one and the topmost is found by walking backwards. Cover is judged only
 * from the nodes that start at an object's own. The spans used for this are views, so the vector
 * behind them has to outlive them.
 */
#include "engine/ui/Ui.h"

#include "core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/Pointer.h"
#include "engine/ui/UiTree.h"

namespace vm {
namespace {

using Nodes = std::span<const UiNode>;

/// Fainter than this, nothing can be read.
constexpr float kLegibleAlpha = 0.05f;

Ref<GameObject> TopmostAt(Nodes nodes, Vec2 point) {
    for (auto node = nodes.rbegin(); node != nodes.rend(); ++node) {
        if (UiTree::StopsTouch(*node, point)) return node->GetObject();
    }
    return {};
}

/// Whether one of the nodes drawn over the object stops a touch there, other than a part of the same control.
bool IsCovered(const Ref<GameObject>& object, Nodes above, Vec2 point) {
    // A hit inside the object itself, such as a button's caption, does not cover it, and neither
    // does one that shares its pointer handler. An object with no handler above it is covered by
    // any foreign hit.
    const Ref<GameObject> hit = TopmostAt(above, point);
    if (!hit || hit->IsUnder(object)) return false;
    const Ref<IPointerHandler> control = object->GetComponentInParent<IPointerHandler>();
    return !control || control != hit->GetComponentInParent<IPointerHandler>();
}

Ref<Label> LegibleLabel(const UiNode& node) {
    // A label of alpha 0.5 on a node of alpha 0.08 comes to 0.04, below the limit, and gives null,
    // as do missing, disabled and empty labels.
    const Ref<Label> label = node.GetObject()->GetComponent<Label>();
    const bool isLegible = label && label->IsEnabled() && label->Color.a * node.Alpha >= kLegibleAlpha;
    return isLegible && !label->GetText().empty() ? label : nullptr;
}

void AddWorldTexts(Canvas& canvas, const Camera& camera, Nodes screenNodes, std::vector<VisibleText>& texts) {
    for (const UiNode& node : UiTree::WorldNodes(canvas, camera)) {
        const Ref<Label> label = LegibleLabel(node);
        if (!label) continue;
        const Rect bounds = label->TextBounds();
        const Vec3 min = camera.WorldToScreenPoint(node.Transform * Vec4(bounds.Min, 0, 1));
        const Vec3 max = camera.WorldToScreenPoint(node.Transform * Vec4(bounds.Max, 0, 1));
        const Rect rect = Rect{min, max}.Intersection({Vec2(0), Screen::Size()});
        // A point that is not in front of the camera has no meaningful place on screen, so its
        // depth is checked before the rectangle is used.
        if (min.z <= 0 || rect.IsEmpty()) continue;
        texts.push_back({label->VisibleText(), rect, node.GetObject(),
                         IsCovered(node.GetObject(), screenNodes, rect.Center()), label->IsCut()});
    }
}

/// The nodes from the object's own, or from the first one below it, on.
Nodes From(Nodes nodes, const Ref<GameObject>& object) {
    const auto isPart = [&](const UiNode& node) { return node.GetObject()->IsUnder(object); };
    return {std::ranges::find_if(nodes, isPart), nodes.end()};
}

}  // namespace

void Ui::UpdateLayout() {
    Log::Guard("UI layout", &UiTree::LayOut);
}

void Ui::Draw(DrawList& list) {
    for (const UiNode& node : UiTree::ScreenNodes()) UiTree::Draw(node, list, true);
}

std::vector<VisibleText> Ui::VisibleTexts() {
    const std::vector<UiNode> nodes = UiTree::ScreenNodes();
    std::vector<VisibleText> texts;
    for (const Ref<Canvas>& canvas : UiTree::Roots()) {
        if (canvas->InWorld && Camera::Main()) AddWorldTexts(*canvas, *Camera::Main(), nodes, texts);
    }
    // The span loses its first node at each step, so it holds the label's own node and what is
    // drawn after it. Earlier nodes lie underneath and cannot cover the label.
    for (Nodes rest = nodes; !rest.empty(); rest = rest.subspan(1)) {
        const UiNode& node = rest.front();
        const Ref<Label> label = LegibleLabel(node);
        const Rect rect =
            label ? BoundsOf(label->TextBounds(), node.Transform).Intersection(node.Clip()) : Rect();
        if (rect.IsEmpty()) continue;
        texts.push_back({label->VisibleText(), rect, node.GetObject(),
                         IsCovered(node.GetObject(), rest, rect.Center()), label->IsCut()});
    }
    return texts;
}

std::optional<Rect> Ui::ScreenRectOf(const Ref<GameObject>& object) {
    const std::vector<UiNode> nodes = UiTree::ScreenNodes();
    // An object without a rectangle of its own is measured by the first node below it, not by all
    // its parts together.
    const Nodes rest = From(nodes, object);
    if (rest.empty()) return std::nullopt;
    const Rect rect = BoundsOf(rest.front().Area, rest.front().Transform).Intersection(rest.front().Clip());
    return rect.IsEmpty() ? std::nullopt : std::optional(rect);
}

Ref<GameObject> Ui::HitTest(Vec2 point) {
    // The temporary list lives until the call has returned, and the result refers to the object,
    // not into the list.
    return TopmostAt(UiTree::ScreenNodes(), point);
}

bool Ui::Reaches(const Ref<GameObject>& object, Vec2 point) {
    const std::vector<UiNode> nodes = UiTree::ScreenNodes();
    const Nodes rest = From(nodes, object);
    if (rest.empty()) return false;
    // Only the first node is asked about touches and clipping. Hits on the object's descendants
    // count as reaching it.
    return rest.front().TakesTouches && rest.front().Clip().Contains(point) &&
           !IsCovered(object, rest, point);
}

}  // namespace vm
