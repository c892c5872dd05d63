/*
 * Works out where a UI rectangle lies from its anchors, size and pivot, and writes the result to
 * its object's local position. LayOut walks down the tree: it fits a stale rectangle to its
 * content, places it, lets its layout arrange the children and then visits them. Place and
 * AdoptMove share placedAt, which tells a move made by other code from one made here, so a setter
 * reads the anchored position before it changes what that position is measured by. SetWidth and
 * SetHeight only mark rectangles as stale for the next LayOut.
 */
#include "engine/ui/RectTransform.h"

#include "core/Describe.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"

namespace vm {

VM_ENUM(Anchor, TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight, Fill, FillTop,
        FillBottom, FillLeft, FillRight, FillRow, FillColumn);
VM_ENUM(Fit, None, Width, Height, Both);

VM_DESCRIBE(RectTransform, Component) {
    VM_FIELDS(Anchor, Size, Position, Margin, Fit, Flex, IgnoreLayout, AnchorMin, AnchorMax, Pivot);
    VM_FIELDS(placedAt, turnsAboutMiddle);  // Not for authors: a copy needs them to stand where it should.
    VM_ACTIONS(SetWidth, SetHeight, RebuildLayout);
}

VM_DESCRIBE(UiComponent, Component) {
    type.Create = nullptr;
}

namespace {

Rect SpanOf(Anchor anchor) {
    switch (anchor) {
        case Anchor::Fill: return {{0, 0}, {1, 1}};
        case Anchor::FillTop: return {{0, 1}, {1, 1}};
        case Anchor::FillBottom: return {{0, 0}, {1, 0}};
        case Anchor::FillLeft: return {{0, 0}, {0, 1}};
        case Anchor::FillRight: return {{1, 0}, {1, 1}};
        case Anchor::FillRow: return {{0, 0.5f}, {1, 0.5f}};
        case Anchor::FillColumn: return {{0.5f, 0}, {0.5f, 1}};
        default: break;
    }
    // The first nine anchors run row by row from the top, so their order in the enum matters:
    // Right is 5, which gives column 2 and row 1, and so the point (1, 0.5).
    const int column = static_cast<int>(anchor) % 3;
    const int row = static_cast<int>(anchor) / 3;
    const Vec2 point = Vec2(column, 2 - row) / 2.f;
    return {point, point};
}

Rect AroundPivot(Vec2 size, Vec2 pivot) {
    return {-size * pivot, size * (1.f - pivot)};
}

}  // namespace

Vec2 AnchorPoint(Anchor anchor) {
    return SpanOf(anchor).Center();
}

Rect Insets::Shrink(const Rect& rect) const {
    return {rect.Min + Vec2(Left, Bottom), rect.Max - Vec2(Right, Top)};
}

void Insets::Read(const Value& authored, Reader&) {
    const List sides = authored.IsList() ? authored.AsList() : List{authored};
    const int count = sides.Count();
    if (count != 1 && count != 2 && count != 4) {
        throw Error("expected a number, [sides, ends] or [left, top, right, bottom]");
    }
    // Shorter lists repeat: [10, 20] gives 10 to left and right and 20 to top and bottom.
    const auto side = [&](int index) { return sides[index % count].AsFloat(); };
    *this = {side(0), side(1), side(2), side(3)};
}

// Takes the previous factor off as it puts the new one on, so what others did to the scale stays:
// a scale of 3 under factor 1.5 becomes 2 at factor 1.
void ScaleFactor::Set(GameObject& object, float newFactor) {
    newFactor = std::max(newFactor, 0.01f);  // Zero could not be taken off again.
    Vec3 scale = object.LocalScale() * (newFactor / factor);
    if (newFactor == 1) scale = glm::round(scale * 1000.f) / 1000.f;  // Rounding errors must not add up.
    object.SetLocalScale(scale);
    factor = newFactor;
}

RectTransform& UiComponent::GetRectTransform() const {
    if (!rectTransform) rectTransform = RectTransform::Of(GetObject());
    return *rectTransform;
}

Ref<RectTransform> RectTransform::Of(const Ref<GameObject>& object) {
    RectTransform* existing = On(*object);
    return existing ? existing : object->AddComponent<RectTransform>();
}

RectTransform* RectTransform::On(const GameObject& object) {
    return static_cast<RectTransform*>(object.rectangle);
}

// Turns the margin into Size and Position, which is all that later code looks at. On a stretched
// axis with margins 10 and 30 and a pivot of 0.5, Size becomes -40 and Position moves by -10, so a
// parent 100 wide leaves the span from 10 to 70. On a fixed axis the margin only pushes the
// rectangle away from the edge it is anchored to.
void RectTransform::OnRead() {
    ResolveAnchors();
    const Vec2 nearMargin(Margin.Left, Margin.Bottom);
    const Vec2 farMargin(Margin.Right, Margin.Top);
    for (const int axis : {0, 1}) {
        if (Stretches(axis)) Size[axis] = -Margin.Total()[axis];
        const float side = Stretches(axis) ? GetPivot()[axis] : GetAnchorMin()[axis];
        Position[axis] += glm::mix(nearMargin[axis], -farMargin[axis], side);
    }
}

void RectTransform::ResolveAnchors() {
    Rect span = SpanOf(Anchor.value_or(vm::Anchor::Fill));
    for (const int axis : {0, 1}) {
        // Without an Anchor each axis is decided by itself: a Size of (200, 0) and no Fit gives a
        // centred strip 200 wide and as high as the parent.
        if (!Anchor && (Size[axis] != 0 || Fits(axis))) span.Min[axis] = span.Max[axis] = 0.5f;
    }
    // The order counts, because each step asks what was authored: the pivot and AnchorMax both
    // look at AnchorMin before it gets its default. Were AnchorMin filled in first, AnchorMax
    // would copy it and nothing would stretch.
    turnsAboutMiddle = !Pivot;
    if (!Pivot) Pivot = AnchorMin ? Vec2(0.5f) : span.Center();
    if (!AnchorMax) AnchorMax = AnchorMin.value_or(span.Max);
    if (!AnchorMin) AnchorMin = span.Min;
}

void RectTransform::OnEnable() {
    InvalidateLayout();
    Place(ParentRect());
}

void RectTransform::OnParentChanged() {
    const bool isRootCanvas = GetParts().Canvas && !ParentRectTransform();
    // A size given by the old parent's layout must not outlive the move. A root canvas keeps its
    // own, and a new arranging parent may replace the old one.
    if (!isRootCanvas && !Arranger()) assignedSize = Vec2(-1);
    InvalidateLayout();
}

// The result refers to the cache itself, which the next call overwrites if components were added
// or removed in between.
const RectTransform::Parts& RectTransform::GetParts() {
    const GameObject& owner = *GetObject();
    if (parts.ComponentChanges == owner.componentChanges) return parts;

    parts = {.ComponentChanges = owner.componentChanges,
             .Canvas = owner.GetComponent<Canvas>(),
             .Group = owner.GetComponent<CanvasGroup>(),
             .Mask = owner.GetComponent<Mask>(),
             .Scroll = owner.GetComponent<ScrollView>(),
             .Layout = owner.GetComponent<Layout>(),
             .Content = owner.GetComponent<IContentSize>(),
             .Graphics = owner.GetComponents<Graphic>(),
             .Control = owner.GetComponent<Control>(),
             .PointerHandlers = {}};
    for (const Ptr<Component>& component : owner.Components()) {
        if (component.As<IPointerHandler>() || component.As<IDragHandler>()) {
            parts.PointerHandlers.emplace_back(component);
        }
    }
    return parts;
}

RectTransform* RectTransform::ParentRectTransform() const {
    for (Ref<GameObject> above = GetObject()->Parent(); above; above = above->Parent()) {
        if (RectTransform* found = On(*above)) return found;
    }
    return nullptr;
}

// Looks at the direct parent only, unlike ParentRectTransform, which passes over objects without a
// rectangle.
RectTransform* RectTransform::Arranger() const {
    const Ref<GameObject> parent = GetObject()->Parent();
    RectTransform* above = parent && !IgnoreLayout ? On(*parent) : nullptr;
    return above && above->GetParts().Layout ? above : nullptr;
}

Rect RectTransform::ParentRect() const {
    const RectTransform* parent = ParentRectTransform();
    return parent ? parent->GetRect() : Rect();
}

// An assigned size wins on its own axis. Otherwise anchors 0 and 1 with a Size of -40 give 260 in
// a parent 300 wide, and 0 rather than a negative width in one of 30.
Vec2 RectTransform::SizeIn(const Rect& parent) const {
    const Vec2 anchored = glm::max(parent.Size() * (GetAnchorMax() - GetAnchorMin()) + Size, 0.f);
    return {assignedSize.x < 0 ? anchored.x : assignedSize.x,
            assignedSize.y < 0 ? anchored.y : assignedSize.y};
}

Vec2 RectTransform::AnchorIn(const Rect& parent) const {
    return parent.At(glm::mix(GetAnchorMin(), GetAnchorMax(), GetPivot()));
}

Vec2 RectTransform::GetSize() const {
    // Only a stretched rectangle depends on its parent, so the climb through the ancestors ends at
    // the first one that does not stretch.
    return SizeIn(Stretches(0) || Stretches(1) ? ParentRect() : Rect());
}

Rect RectTransform::GetRect() const {
    return AroundPivot(GetSize(), GetPivot());
}

void RectTransform::SetSize(Vec2 size) {
    SetWidth(size.x);
    SetHeight(size.y);
}

void RectTransform::SetWidth(float width) {
    SetSizeOn(0, width);
}

void RectTransform::SetHeight(float height) {
    SetSizeOn(1, height);
}

void RectTransform::SetSizeOn(int axis, float length) {
    // What an arranged child asks for is a plain length, so its anchors are drawn together on this
    // axis first. Elsewhere a stretched axis stores the difference: 200 wanted in a parent of 300
    // is kept as -100.
    if (Arranger()) (*(AnchorMax = GetAnchorMax()))[axis] = GetAnchorMin()[axis];
    const float added = length - ParentRect().Size()[axis] * (GetAnchorMax() - GetAnchorMin())[axis];
    if (Size[axis] == added) return;
    Size[axis] = added;
    assignedSize[axis] = -1;
    InvalidateLayout();
}

Vec2 RectTransform::AnchoredPosition() {
    AdoptMove(ParentRect());
    return Position;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
    // Accepts wherever the object stands now, or Place would take an outside move for the newer
    // wish and overwrite the position set here.
    placedAt = GetObject()->LocalPosition();
    Position = position;
    Place(ParentRect());
}

// Keeps the anchored position as a number, so the object itself moves along with its anchors. The
// next LayOut notices a changed size without being told.
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    const Vec2 position = AnchoredPosition();
    AnchorMin = min;
    AnchorMax = max;
    SetAnchoredPosition(position);
}

void RectTransform::SetPivot(Vec2 pivot) {
    const Vec2 position = AnchoredPosition();
    Pivot = pivot;
    turnsAboutMiddle = false;
    // A new pivot shifts the rectangle in its own space though its size is the same, so comparing
    // sizes would not show that the children need arranging again.
    arrangedSize = Vec2(-1);
    InvalidateLayout();
    SetAnchoredPosition(position);
}

void RectTransform::SetOffset(Vec2 shift) {
    const Vec2 position = AnchoredPosition();
    offset = shift;
    SetAnchoredPosition(position);
}

// The shift that keeps the middle still: with the pivot at (0, 0), a size of 100 by 40 and a scale
// of 2, the middle (50, 20) would land on (100, 40), so the result is (-50, -20).
Vec2 RectTransform::CentringIn(const Rect& parent) const {
    if (!turnsAboutMiddle || GetPivot() == Vec2(0.5f)) return Vec2(0);
    const Vec3 middle(SizeIn(parent) * (0.5f - GetPivot()), 0);
    return middle - GetObject()->LocalRotation() * (GetObject()->LocalScale() * middle);
}

void RectTransform::AdoptMove(const Rect& parent) {
    const Vec2 current = GetObject()->LocalPosition();
    if (current == placedAt) return;
    // Undoes the sum made in Place, with the centring of that time. Place therefore calls this
    // before it works out a new one.
    Position = current - offset - centring - AnchorIn(parent);
    placedAt = current;
}

void RectTransform::Place(const Rect& parent) {
    AdoptMove(parent);
    centring = CentringIn(parent);
    const Vec2 place = AnchorIn(parent) + Position + offset + centring;
    if (place == placedAt) return;
    placedAt = place;
    GetObject()->SetLocalPosition({place, GetObject()->LocalPosition().z});
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
    return GetObject()->InverseTransformPoint({screenPoint, 0});
}

Rect RectTransform::ScreenRect() const {
    return BoundsOf(GetRect(), GetObject()->LocalToWorld());
}

Rect RectTransform::PlacedIn(const Rect& parent) const {
    return AroundPivot(SizeIn(parent), GetPivot()).Moved(AnchorIn(parent) + Position + offset + centring);
}

void RectTransform::InvalidateLayout() {
    // A child's size can change the size of the layout around it, so the mark climbs as long as
    // parents arrange. It can stop there, since LayOut visits children whether or not their parent
    // is stale.
    for (RectTransform* each = this; each; each = each->Arranger()) each->needsLayout = true;
}

void RectTransform::RebuildLayout() {
    InvalidateLayout();
    // Starts at the outermost arranging rectangle, because that may decide the size of this one.
    RectTransform* top = this;
    while (RectTransform* above = top->Arranger()) top = above;
    top->LayOut(top->ParentRect(), top->Viewer());
}

void RectTransform::FitToContent(const Rect& parent) {
    const Ref<IContentSize> content = GetParts().Content;
    if (!content || Arranger()) return;
    if (Fits(0)) assignedSize.x = content->PreferredWidth();
    // Height comes second, as it may depend on the width that was just assigned.
    if (Fits(1)) assignedSize.y = content->PreferredHeight(SizeIn(parent).x);
}

void RectTransform::LayOut(const Rect& parent, const ScrollView* viewer) {
    const bool isStale = needsLayout || SizeIn(parent) != arrangedSize;
    if (isStale && Fit != vm::Fit::None) FitToContent(parent);
    Place(parent);

    // Cleared before Arrange, so that a mark set while arranging lasts until the next pass.
    needsLayout = false;
    arrangedSize = SizeIn(parent);
    const Rect rect = AroundPivot(arrangedSize, GetPivot());
    if (const Ref<Layout>& layout = GetParts().Layout; isStale && layout && layout->IsEnabled()) {
        layout->Arrange(layout->Padding.Shrink(rect));
    }
    LayOutBelow(*GetObject(), rect, MaskedScroll(), viewer);
}

// With the mask or the scroll view switched off, content outside may be visible, and then no child
// may be skipped.
const ScrollView* RectTransform::MaskedScroll() {
    const Parts& own = GetParts();
    const bool hides = own.Mask && own.Mask->IsEnabled() && own.Scroll && own.Scroll->IsEnabled();
    return hides && own.Scroll->Content ? own.Scroll.Get() : nullptr;
}

const ScrollView* RectTransform::Viewer() const {
    RectTransform* parent = ParentRectTransform();
    const ScrollView* scroll = parent ? parent->MaskedScroll() : nullptr;
    return scroll && scroll->Content.Get() == this ? scroll : nullptr;
}

void RectTransform::LayOutBelow(const GameObject& object, const Rect& rect, const ScrollView* scroll,
                                const ScrollView* viewer) {
    for (const Ptr<GameObject>& child : object.ChildList()) {
        if (!child->IsActiveSelf()) continue;
        RectTransform* rectTransform = On(*child);
        if (!rectTransform) {
            // An object without a rectangle is transparent to layout: its children are laid out in
            // the rectangle above it.
            LayOutBelow(*child, rect, scroll, viewer);
        } else if (viewer && !viewer->Shows(*rectTransform, rect)) {
            // Placed still, for code that looks for it, but what is inside waits until it is in sight.
            rectTransform->Place(rect);
        } else {
            rectTransform->LayOut(rect, scroll && scroll->Content.Get() == rectTransform ? scroll : nullptr);
        }
    }
}

Rect BoundsOf(const Rect& rect, const Mat4& transform) {
    const Vec2 center = transform * Vec4(rect.Center(), 0, 1);
    // Each transformed side adds its reach on both axes: 100 by 40 turned by a quarter becomes 40
    // by 100.
    const Vec2 size =
        glm::abs(Vec2(transform[0])) * rect.Width() + glm::abs(Vec2(transform[1])) * rect.Height();
    return Rect::Around(center, size);
}

}  // namespace vm
