// - A rectangle is local to its parent's, y up, and its object sits at its pivot.
// - Moving the object moves the anchored position, and the other way round.
// - Under a screen canvas, world positions are screen pixels from the bottom left corner.
#pragma once

#include "engine/render/Rect.h"
#include "engine/scene/Component.h"

namespace vm {

class Canvas;
class CanvasGroup;
class Control;
class Graphic;
class Layout;
class Mask;
class ScrollView;

/// A place in a parent rectangle. The Fill kinds stretch along the named edge, or through the middle.
enum class Anchor {
    TopLeft,
    Top,
    TopRight,
    Left,
    Center,
    Right,
    BottomLeft,
    Bottom,
    BottomRight,
    Fill,
    FillTop,
    FillBottom,
    FillLeft,
    FillRight,
    FillRow,
    FillColumn
};

/// Where an anchor lies in a rectangle, from (0, 0) at the bottom left to (1, 1).
Vec2 AnchorPoint(Anchor anchor);

/// The upright rectangle around a transformed one.
Rect BoundsOf(const Rect& rect, const Mat4& transform);

/// The axes on which a rectangle takes the size of its text or of its laid-out children.
enum class Fit { None, Width, Height, Both };

/// Distances from four edges. Authored as one number, [sides, top and bottom] or [left, top, right, bottom].
struct Insets {
    float Left = 0, Top = 0, Right = 0, Bottom = 0;

    Vec2 Total() const { return {Left + Right, Top + Bottom}; }
    Rect Shrink(const Rect& rect) const;
    void Read(const Value& authored, Reader& reader);
};

/// A component that knows how much room its content needs.
class IContentSize {
public:
    virtual ~IContentSize() = default;
    virtual float PreferredWidth() = 0;
    virtual float PreferredHeight(float width) = 0;
};

/// The rectangle of a UI object. It fills its parent unless content gives a Size (centred) or an Anchor.
class RectTransform final : public Component {
public:
    /// Its share of the room that is left over in a row or a column.
    float Flex = 0;
    /// Keeps its own anchors inside a row, column or grid.
    bool IgnoreLayout = false;

    RectTransform() { isRectangle = true; }

    /// The rectangle of an object, which gets one if it had none.
    static Ref<RectTransform> Of(const Ref<GameObject>& object);
    /// The rectangle of an object, if it has one.
    static RectTransform* On(const GameObject& object);

    Vec2 GetSize() const;
    float Width() const { return GetSize().x; }
    float Height() const { return GetSize().y; }
    /// Inside a row or a column, the size that it asks for; 0 leaves an axis to the layout.
    void SetSize(Vec2 size);
    void SetWidth(float width);
    void SetHeight(float height);
    /// In its own space, around the pivot.
    Rect GetRect() const;

    /// From the anchor to the pivot.
    Vec2 AnchoredPosition();
    void SetAnchoredPosition(Vec2 position);
    Vec2 GetAnchorMin() const { return AnchorMin.value_or(Vec2(0)); }
    Vec2 GetAnchorMax() const { return AnchorMax.value_or(Vec2(1)); }
    void SetAnchors(Vec2 min, Vec2 max);
    Vec2 GetPivot() const { return Pivot.value_or(Vec2(0.5f)); }
    void SetPivot(Vec2 pivot);
    /// A shift on top of the anchored position, which layout leaves alone. For transitions and effects.
    void SetOffset(Vec2 shift);

    // Between its own space and screen pixels.
    Vec2 ScreenToLocal(Vec2 screenPoint) const;
    Rect ScreenRect() const;
    /// In its parent's space, where its anchors, its layout and its position put it, even before it is next
    /// laid out.
    Rect PlacedIn(const Rect& parent) const;

    /// Lays out everything below it now, rather than at the end of the frame.
    void RebuildLayout();
    /// Says that the size of its content has changed.
    void InvalidateLayout();

    void OnRead() override;

private:
    friend struct detail::Description<RectTransform>;
    friend class Canvas;
    friend class Layout;
    friend class UiTree;

    /// The components beside it, looked up again only after its object's components change.
    struct Parts {
        std::uint32_t ComponentChanges = 0;
        Ref<vm::Canvas> Canvas;
        Ref<CanvasGroup> Group;
        Ref<vm::Mask> Mask;
        Ref<vm::ScrollView> Scroll;
        Ref<vm::Layout> Layout;
        Ref<IContentSize> Content;
        std::vector<Ref<Graphic>> Graphics;
        Ref<vm::Control> Control;
        std::vector<Ref<Component>> PointerHandlers;
    };

    void OnEnable() override;
    void OnParentChanged() override;

    /// `scroll` is the object's own scroll view, if its mask hides what lies outside it; `viewer` the one
    /// whose content the object is, which leaves the children that it does not show as they are until they
    /// come into sight.
    static void LayOutBelow(const GameObject& object, const Rect& rect, const ScrollView* scroll,
                            const ScrollView* viewer);
    /// The object's own scroll view, if its mask hides what lies outside it.
    const ScrollView* MaskedScroll();
    /// The scroll view whose content it is, if that hides what lies outside it.
    const ScrollView* Viewer() const;
    const Parts& GetParts();
    RectTransform* ParentRectTransform() const;
    Rect ParentRect() const;
    Vec2 SizeIn(const Rect& parent) const;
    Vec2 AnchorIn(const Rect& parent) const;
    Vec2 CentringIn(const Rect& parent) const;
    void AdoptMove(const Rect& parent);
    void Place(const Rect& parent);
    void LayOut(const Rect& parent, const ScrollView* viewer = nullptr);
    void FitToContent(const Rect& parent);
    bool Fits(int axis) const { return Fit == vm::Fit::Both || static_cast<int>(Fit) == axis + 1; }
    bool Stretches(int axis) const { return GetAnchorMin()[axis] != GetAnchorMax()[axis]; }
    /// The layout of its parent, if that places it.
    RectTransform* Arranger() const;
    void ResolveAnchors();
    void SetSizeOn(int axis, float length);

    // As authored. Size, Position, the anchors and the pivot go on to hold the current values; on an axis
    // that stretches, Size is what is added to the distance between the anchors.
    std::optional<vm::Anchor> Anchor;
    Insets Margin;
    vm::Fit Fit = vm::Fit::None;
    Vec2 Size{0};
    Vec2 Position{0};
    std::optional<Vec2> AnchorMin;
    std::optional<Vec2> AnchorMax;
    std::optional<Vec2> Pivot;

    /// The local position that it last gave its object. Any other was set from outside.
    Vec2 placedAt{0};
    Vec2 offset{0};
    /// With a pivot that only follows from its anchor, it still turns and scales about its middle, by this
    /// shift.
    bool turnsAboutMiddle = false;
    Vec2 centring{0};
    /// What a layout, a canvas or its content made it; negative on an axis that its anchors decide.
    Vec2 assignedSize{-1};
    Vec2 arrangedSize{-1};
    bool needsLayout = true;
    Parts parts;
};

/// A factor on an object's scale that can be taken off again, so that several animations can share the
/// object.
class ScaleFactor {
public:
    float Get() const { return factor; }
    void Set(GameObject& object, float newFactor);

private:
    float factor = 1;
};

/// The base of the components that work on their object's rectangle.
class UiComponent : public Component {
public:
    RectTransform& GetRectTransform() const;

protected:
    /// Overrides call it: the object must have its rectangle before it is first laid out.
    void OnCreate() override { GetRectTransform(); }

private:
    mutable Ref<RectTransform> rectTransform;
};

}  // namespace vm
