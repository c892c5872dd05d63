#include "engine/ui/Canvas.h"

#include "core/Describe.h"
#include "core/ProcessState.h"
#include "engine/render/Renderable.h"
#include "engine/render/Screen.h"
#include "engine/ui/UiTree.h"

namespace vm {

VM_DESCRIBE(Canvas, UiComponent) {
    VM_FIELDS(SortingOrder, InWorld, WorldUnitsPerUnit, FillsWindow);
    VM_ACTIONS(BringToFront);
}
VM_DESCRIBE(CanvasGroup, UiComponent) {
    VM_FIELDS(Alpha, Interactable, BlocksTouches);
    VM_ACTIONS(SetAlpha, SetInteractable);
}
VM_DESCRIBE(Mask, UiComponent) {}
VM_DESCRIBE(KeepOnScreen, UiComponent) {}

/// Hands a canvas in the world to the cameras. The canvas adds it to its own object.
class WorldCanvasRenderer final : public CanvasRenderable {
public:
    void Draw(DrawList& list, const Camera& camera) override {
        for (const UiNode& node : UiTree::WorldNodes(*GetComponent<Canvas>(), camera)) {
            UiTree::Draw(node, list, false);
        }
    }
};

VM_DESCRIBE(WorldCanvasRenderer, Component) {}

namespace {
ProcessState<int> highestLift;
}

float Canvas::ScaleFactor() {
    const Vec2 ratio = Screen::Size() / Screen::kReferenceSize;
    return std::min(ratio.x, ratio.y);
}

void Canvas::BringToFront() {
    lift = ++*highestLift;
}

void Canvas::OnCreate() {
    UiComponent::OnCreate();
    UiTree::Register(this);
    if (InWorld) GetObject()->GetOrAddComponent<WorldCanvasRenderer>();
    if (IsRoot()) FitToScreen();
}

bool Canvas::IsRoot() const {
    RectTransform* above = GetRectTransform().ParentRectTransform();
    while (above && !above->GetParts().Canvas) above = above->ParentRectTransform();
    return !above;
}

void Canvas::FitToScreen() {
    if (InWorld) return;
    RectTransform& rectangle = GetRectTransform();
    const float scale = ScaleFactor();
    const Vec2 window = Screen::Size() / scale;
    rectangle.assignedSize = {FillsWindow ? window.x : Screen::kReferenceSize.x, window.y};
    rectangle.SetAnchoredPosition(Screen::Size() / 2.f);
    if (GetObject()->LocalScale() != Vec3(scale)) GetObject()->SetLocalScale(Vec3(scale));
}

void KeepOnScreen::LateUpdate() {
    constexpr float kMargin = 6;
    RectTransform& rectangle = GetRectTransform();
    const std::vector<Ref<Canvas>> roots = UiTree::Roots();
    const auto root = std::ranges::find_if(
        roots, [this](const Ref<Canvas>& canvas) { return GetObject()->IsUnder(canvas->GetObject()); });
    if (root == roots.end()) return;

    rectangle.SetOffset(Vec2(0));
    const Rect room = (*root)->GetRectTransform().ScreenRect().Expanded(-kMargin * Canvas::ScaleFactor());
    const Rect box = rectangle.ScreenRect();
    const Vec2 shift = glm::max(room.Min - box.Min, 0.f) + glm::min(room.Max - box.Max, 0.f);
    rectangle.SetOffset(shift / Canvas::ScaleFactor());
}

bool CanvasGroup::AllowInteraction(Ref<GameObject> object) {
    for (; object; object = object->Parent()) {
        const Ref<CanvasGroup> group = object->GetComponent<CanvasGroup>();
        if (group && group->IsEnabled() && !group->Interactable) return false;
    }
    return true;
}

}  // namespace vm
