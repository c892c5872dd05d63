// A layout places the active children that have a RectTransform, and anchors them to its top left corner.
// In a row or a column, a child without a size
// - across the layout is stretched;
// - along it takes the size of its text or of its own layout, or else shares the room that is left.
#pragma once

#include "engine/ui/RectTransform.h"

namespace vm {

/// The base of rows, columns and grids.
class Layout : public UiComponent, public IContentSize {
public:
    Insets Padding;
    /// Where the children gather when there is room to spare.
    Anchor Align = Anchor::Center;

protected:
    friend class RectTransform;

    virtual void Arrange(const Rect& inner) = 0;

    std::vector<RectTransform*> Items() const;
    /// What a child asks for on an axis; none if it leaves that to the layout.
    static std::optional<float> FixedLength(RectTransform& item, int axis);
    static std::optional<float> WantedWidth(RectTransform& item);
    static std::optional<float> WantedHeight(RectTransform& item, float width);
    static bool FitsContent(const RectTransform& item, int axis) { return item.Fits(axis); }
    void Put(RectTransform& item, Vec2 topLeft, Vec2 size) const;

private:
    void OnEnable() override { GetRectTransform().InvalidateLayout(); }
    void OnChildrenChanged() override { GetRectTransform().InvalidateLayout(); }
};

/// Children from left to right.
class RowLayout final : public Layout {
public:
    float Spacing = 0;

    float PreferredWidth() override;
    float PreferredHeight(float width) override;

private:
    void Arrange(const Rect& inner) override;
    std::vector<float> Widths(const std::vector<RectTransform*>& items, float room) const;
};

/// Children from top to bottom.
class ColumnLayout final : public Layout {
public:
    float Spacing = 0;

    float PreferredWidth() override;
    float PreferredHeight(float width) override;

private:
    void Arrange(const Rect& inner) override;
    static float WidthOf(RectTransform& item, float room);
};

/// Children in cells of one size, row by row.
class GridLayout final : public Layout {
public:
    /// A width of 0 divides the room among the Columns.
    Vec2 CellSize{100};
    Vec2 Spacing{0};
    /// 0 for as many as fit.
    int Columns = 0;

    float PreferredWidth() override;
    float PreferredHeight(float width) override;

private:
    void Arrange(const Rect& inner) override;
    int ColumnsIn(float room) const;
};

}  // namespace vm
