#include "engine/ui/Canvas.h"

#include "core/Describe.h"
#include "core/ProcessState.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"
#include "engine/render/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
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
VM_DESCRIBE(KeepApart, UiComponent) {
    VM_FIELDS(Name, KeepOutOf, Passing);
}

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

namespace {

/// What keeps one object that keeps apart clear of another on the screen.
constexpr float kGapPixels = 2;

/// One object that keeps apart from the others: where it stands on the screen, and its units to a pixel.
struct Apart {
    RectTransform* Rectangle;
    Rect OnScreen;
    float UnitsPerPixel;
};

std::optional<Apart> PlaceOnScreen(const UiNode& node, const Camera& camera) {
    const Ref<Label> label = node.GetObject()->GetComponent<Label>();
    const Rect bounds = label ? label->TextBounds() : node.Area;
    const Vec3 min = camera.WorldToScreenPoint(node.Transform * Vec4(bounds.Min, 0, 1));
    const Vec3 max = camera.WorldToScreenPoint(node.Transform * Vec4(bounds.Max, 0, 1));
    const Rect onScreen{glm::min(Vec2(min), Vec2(max)), glm::max(Vec2(min), Vec2(max))};
    if (min.z <= 0 || onScreen.IsEmpty()) return std::nullopt;
    return Apart{node.Rectangle, onScreen, bounds.Height() / onScreen.Height()};
}

/// The rectangles of objects of that name, at and below the object, that are active, in the order of the
/// tree.
void FindNamed(const GameObject& object, const std::string& name, std::vector<Ref<RectTransform>>& found) {
    RectTransform* rectangle = RectTransform::On(object);
    if (rectangle && object.Name() == name) found.emplace_back(rectangle);
    for (const Ptr<GameObject>& child : object.ChildList()) {
        if (child->IsActiveSelf()) FindNamed(*child, name, found);
    }
}

/// How far it must rise to overlap none of those below it, which stay, and to keep a little above each.
float LiftOverAll(const Rect& mine, std::span<const Apart> below) {
    float lift = 0;
    for (bool moved = true; moved;) {
        moved = false;
        for (const Apart& other : below) {
            const Rect lifted = mine.Moved({0, lift});
            const Rect taken{other.OnScreen.Min, other.OnScreen.Max + Vec2(0, kGapPixels)};
            if (lifted.Intersection(taken).IsEmpty()) continue;
            lift += taken.Max.y - lifted.Min.y;
            moved = true;
        }
    }
    return lift;
}

/// Where what draws of the shown objects, and of what is active below them, stands on the screen, with a
/// little room around.
std::vector<Rect> ScreenRectsOf(std::span<const Ref<GameObject>> objects) {
    std::vector<Rect> rects;
    for (const Ref<GameObject>& object : objects) {
        if (!object || !object->IsActiveInHierarchy()) continue;
        for (const Ref<RectTransform>& each : object->GetComponentsInChildren<RectTransform>()) {
            if (each->GetComponent<Graphic>()) rects.push_back(each->ScreenRect().Expanded(kGapPixels));
        }
    }
    return rects;
}

bool MeetsAny(const Rect& mine, std::span<const Rect> others) {
    return std::ranges::any_of(others,
                               [&](const Rect& other) { return !mine.Intersection(other).IsEmpty(); });
}

/// Through a group on the object itself, which it gets the first time that it is hidden.
void SetShown(RectTransform& rectangle, bool isShown) {
    const Ref<GameObject> object = rectangle.GetObject();
    if (isShown && !object->GetComponent<CanvasGroup>()) return;
    object->GetOrAddComponent<CanvasGroup>()->Alpha = isShown ? 1.f : 0.f;
}

/// Those of the objects that stand on the screen, each shown again and back at its own place.
std::vector<Apart> PlacedAfresh(Canvas& canvas, const Camera& camera,
                                const std::vector<Ref<RectTransform>>& objects) {
    for (const Ref<RectTransform>& each : objects) {
        each->SetOffset(Vec2(0));
        SetShown(*each, true);
    }
    std::vector<Apart> placed;
    for (const UiNode& node : UiTree::WorldNodesOf(canvas, camera, objects)) {
        if (const std::optional<Apart> apart = PlaceOnScreen(node, camera)) placed.push_back(*apart);
    }
    return placed;
}

}  // namespace

void KeepApart::LateUpdate() {
    const Ref<Canvas> canvas = GetComponent<Canvas>();
    const Ref<Camera> camera = Camera::Main();
    if (!canvas || !canvas->InWorld || !camera) return;
    const std::vector<Rect> keptOutOf = ScreenRectsOf(KeepOutOf);
    std::vector<Ref<RectTransform>> passing;
    for (const std::string& name : Passing) FindNamed(*GetObject(), name, passing);
    for (const Apart& each : PlacedAfresh(*canvas, *camera, passing)) {
        if (MeetsAny(each.OnScreen, keptOutOf)) SetShown(*each.Rectangle, false);
    }

    std::vector<Ref<RectTransform>> named;
    FindNamed(*GetObject(), Name, named);
    std::vector<Apart> placed = PlacedAfresh(*canvas, *camera, named);
    std::ranges::sort(placed, {}, [](const Apart& each) { return each.OnScreen.Min.y; });
    std::vector<Apart> shown;
    for (Apart& mine : placed) {
        const float lift = LiftOverAll(mine.OnScreen, shown);
        mine.OnScreen = mine.OnScreen.Moved({0, lift});
        mine.Rectangle->SetOffset({0, lift * mine.UnitsPerPixel});
        if (MeetsAny(mine.OnScreen, keptOutOf)) {
            SetShown(*mine.Rectangle, false);
        } else {
            shown.push_back(mine);
        }
    }
}

bool CanvasGroup::AllowInteraction(Ref<GameObject> object) {
    for (; object; object = object->Parent()) {
        const Ref<CanvasGroup> group = object->GetComponent<CanvasGroup>();
        if (group && group->IsEnabled() && !group->Interactable) return false;
    }
    return true;
}

}  // namespace vm
