/*
 * Measures the children of rows, columns and grids and gives each a size and a place. Measuring
 * goes down the tree, since a child's content may be a label or another layout. Widths are settled
 * before heights, because wrapped text needs its width to know its height. Rows and columns turn
 * each child into a Demand, let Distribute share out the room, and pass the results to Put. Here y
 * runs upwards, so successive lines go down by subtracting.
 */
#include "engine/ui/Layout.h"

#include <numeric>

#include "core/Describe.h"

namespace vm {

VM_DESCRIBE(Layout, UiComponent) {
    VM_FIELDS(Padding, Align);
}
VM_DESCRIBE(RowLayout, Layout) {
    VM_FIELDS(Spacing);
}
VM_DESCRIBE(ColumnLayout, Layout) {
    VM_FIELDS(Spacing);
}
VM_DESCRIBE(GridLayout, Layout) {
    VM_FIELDS(CellSize, Spacing, Columns);
}

namespace {

/// What one child of a row or a column asks for along it.
struct Demand {
    float Length = 0;
    float Flex = 0;
    bool CanShrink = false;
};

Demand DemandOf(float flex, std::optional<float> fixed, std::optional<float> wanted) {
    // A flexible child starts from its fixed length or 0, not from its content. A child with
    // neither a length nor content gets a flex of 1, so it shares the spare room. Only a length
    // that came from content may shrink.
    if (flex > 0 || !wanted) return {fixed.value_or(0), flex > 0 ? flex : 1, false};
    return {*wanted, 0, !fixed};
}

float Gaps(std::size_t count, float spacing) {
    // The test also keeps the unsigned count - 1 from wrapping round when there are no children.
    return count > 1 ? spacing * static_cast<float>(count - 1) : 0;
}

float Sum(const std::vector<float>& lengths) {
    return std::accumulate(lengths.begin(), lengths.end(), 0.f);
}

/// Spare room goes to the flexible; missing room is taken from those that are sized by their content.
std::vector<float> Distribute(const std::vector<Demand>& demands, float room) {
    // With room for 300, a fixed 100 and flexes of 1 and 3, the spare 200 is split into 50 and
    // 150. With room for 200, a fixed 100 and contents of 150 and 50, 100 is missing out of 200
    // shrinkable, so the contents halve to 75 and 25.
    float spare = room, flex = 0, shrinkable = 0;
    for (const Demand& demand : demands) {
        spare -= demand.Length;
        flex += demand.Flex;
        if (demand.CanShrink) shrinkable += demand.Length;
    }
    std::vector<float> lengths;
    for (const Demand& demand : demands) {
        float length = demand.Length;
        if (spare > 0 && flex > 0) length += spare * demand.Flex / flex;
        // The clamp stops at a length of 0 when more is missing than can shrink; fixed children
        // then overflow the room.
        if (spare < 0 && demand.CanShrink && shrinkable > 0) length *= Clamp01(1 + spare / shrinkable);
        lengths.push_back(length);
    }
    return lengths;
}

/// The top left corner of something of that size, aligned in the area.
Vec2 AlignedCorner(const Rect& area, Vec2 size, Anchor align) {
    return area.Min + (area.Size() - size) * AnchorPoint(align) + Vec2(0, size.y);
}

}  // namespace

std::vector<RectTransform*> Layout::Items() const {
    std::vector<RectTransform*> items;
    for (const Ptr<GameObject>& child : GetObject()->ChildList()) {
        // A child skipped here takes up no gap and no grid cell either.
        RectTransform* item = child->IsActiveSelf() ? RectTransform::On(*child) : nullptr;
        if (item && !item->IgnoreLayout) items.push_back(item);
    }
    return items;
}

std::optional<float> Layout::FixedLength(RectTransform& item, int axis) {
    if (item.Stretches(axis) || item.Fits(axis) || item.Size[axis] <= 0) return std::nullopt;
    return item.Size[axis];
}

std::optional<float> Layout::WantedWidth(RectTransform& item) {
    const std::optional<float> fixed = FixedLength(item, 0);
    const Ref<IContentSize>& content = item.GetParts().Content;
    return fixed || !content ? fixed : content->PreferredWidth();
}

std::optional<float> Layout::WantedHeight(RectTransform& item, float width) {
    const std::optional<float> fixed = FixedLength(item, 1);
    const Ref<IContentSize>& content = item.GetParts().Content;
    return fixed || !content ? fixed : content->PreferredHeight(width);
}

void Layout::Put(RectTransform& item, Vec2 topLeft, Vec2 size) const {
    for (const int axis : {0, 1}) {
        // This has to precede the joining of the anchors below. A Size of 0 makes FixedLength
        // return none on the next pass, so the child still leaves this axis to the layout.
        if (item.Stretches(axis)) item.Size[axis] = 0;
    }
    item.AnchorMin = item.AnchorMax = Vec2(0, 1);
    // The result goes into assignedSize and not into Size, which FixedLength reads as the child's
    // own request.
    item.assignedSize = glm::max(size, 0.f);
    // The pivot is measured from the top left corner: for a corner at (10, 90), a size of 40 by 20
    // and a pivot of (0.5, 0.5), it lies at (30, 80).
    const Vec2 pivot = topLeft + size * (item.GetPivot() - Vec2(0, 1));
    item.Position = pivot - GetRectTransform().GetRect().At({0, 1});
    item.placedAt = item.GetObject()->LocalPosition();
}

std::vector<float> RowLayout::Widths(const std::vector<RectTransform*>& items, float room) const {
    std::vector<Demand> demands;
    for (RectTransform* item : items) {
        demands.push_back(DemandOf(item->Flex, FixedLength(*item, 0), WantedWidth(*item)));
    }
    return Distribute(demands, room - Gaps(items.size(), Spacing));
}

float RowLayout::PreferredWidth() {
    const std::vector<RectTransform*> items = Items();
    float width = Padding.Total().x + Gaps(items.size(), Spacing);
    for (RectTransform* item : items) width += WantedWidth(*item).value_or(0);
    return width;
}

float RowLayout::PreferredHeight(float width) {
    const std::vector<RectTransform*> items = Items();
    // The same division of widths as in Arrange, so that the height measured is that of the lines
    // later shown.
    const std::vector<float> widths = Widths(items, width - Padding.Total().x);
    float height = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        height = std::max(height, WantedHeight(*items[i], widths[i]).value_or(0));
    }
    // An empty row asks for no height at all, not even its padding.
    return items.empty() ? 0 : height + Padding.Total().y;
}

void RowLayout::Arrange(const Rect& inner) {
    const std::vector<RectTransform*> items = Items();
    const std::vector<float> widths = Widths(items, inner.Width());
    float x = AlignedCorner(inner, {Sum(widths) + Gaps(items.size(), Spacing), 0}, Align).x;
    for (std::size_t i = 0; i < items.size(); ++i) {
        RectTransform& item = *items[i];
        // A child with neither a fitted nor a fixed height is stretched to the height of the row.
        const auto height = FitsContent(item, 1) ? WantedHeight(item, widths[i]) : FixedLength(item, 1);
        const Vec2 size(widths[i], height.value_or(inner.Height()));
        Put(item, {x, AlignedCorner(inner, size, Align).y}, size);
        x += size.x + Spacing;
    }
}

float ColumnLayout::WidthOf(RectTransform& item, float room) {
    // Content wider than the column is held to the room, and its height is then measured at that
    // narrower width.
    if (FitsContent(item, 0)) return std::min(WantedWidth(item).value_or(room), room);
    return FixedLength(item, 0).value_or(room);
}

float ColumnLayout::PreferredWidth() {
    float width = 0;
    for (RectTransform* item : Items()) width = std::max(width, WantedWidth(*item).value_or(0));
    return width + Padding.Total().x;
}

float ColumnLayout::PreferredHeight(float width) {
    const std::vector<RectTransform*> items = Items();
    float height = Padding.Total().y + Gaps(items.size(), Spacing);
    for (RectTransform* item : items) {
        height += WantedHeight(*item, WidthOf(*item, width - Padding.Total().x)).value_or(0);
    }
    return items.empty() ? 0 : height;
}

void ColumnLayout::Arrange(const Rect& inner) {
    const std::vector<RectTransform*> items = Items();
    std::vector<Demand> demands;
    for (RectTransform* item : items) {
        const std::optional<float> wanted = WantedHeight(*item, WidthOf(*item, inner.Width()));
        demands.push_back(DemandOf(item->Flex, FixedLength(*item, 1), wanted));
    }
    const float gaps = Gaps(items.size(), Spacing);
    const std::vector<float> heights = Distribute(demands, inner.Height() - gaps);
    // Only the y of the corner is used: the top of the whole run of children, gaps included.
    float y = AlignedCorner(inner, {0, Sum(heights) + gaps}, Align).y;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const Vec2 size(WidthOf(*items[i], inner.Width()), heights[i]);
        Put(*items[i], {AlignedCorner(inner, size, Align).x, y}, size);
        y -= size.y + Spacing;
    }
}

int GridLayout::ColumnsIn(float room) const {
    if (Columns > 0 || CellSize.x <= 0) return std::max(Columns, 1);
    // The last cell has no gap after it, so one Spacing is added to the room: 320 holds three
    // cells of 100 with gaps of 10, as 330 / 110 is 3. The 0.01 keeps rounding from losing a
    // column that fits exactly. At least 1 is returned, as callers divide by it.
    return std::max(static_cast<int>((room + Spacing.x + 0.01f) / (CellSize.x + Spacing.x)), 1);
}

float GridLayout::PreferredWidth() {
    // With no set number of columns, the grid would like all its items in one row.
    const std::size_t columns = Columns > 0 ? Columns : Items().size();
    return CellSize.x * static_cast<float>(columns) + Gaps(columns, Spacing.x) + Padding.Total().x;
}

float GridLayout::PreferredHeight(float width) {
    const std::size_t columns = ColumnsIn(width - Padding.Total().x);
    const std::size_t rows = (Items().size() + columns - 1) / columns;
    return rows == 0 ? 0 : CellSize.y * static_cast<float>(rows) + Gaps(rows, Spacing.y) + Padding.Total().y;
}

void GridLayout::Arrange(const Rect& inner) {
    const std::vector<RectTransform*> items = Items();
    const int count = static_cast<int>(items.size());
    const int columns = ColumnsIn(inner.Width());
    const int rows = (count + columns - 1) / columns;
    const float share = (inner.Width() - Gaps(columns, Spacing.x)) / static_cast<float>(columns);
    const Vec2 cell(CellSize.x > 0 ? CellSize.x : share, CellSize.y);
    const Vec2 step = cell + Spacing;
    for (int i = 0; i < count; ++i) {
        const int row = i / columns;
        // The last row may be short, and is aligned by its own length: 7 items in 3 columns leave
        // one, which is centred under Anchor::Center.
        const int inRow = std::min(columns, count - row * columns);
        // Each step includes a gap, so one Spacing is taken off the block to drop the gap after
        // its last cell.
        const Vec2 corner = AlignedCorner(inner, step * Vec2(inRow, rows) - Spacing, Align);
        Put(*items[i], corner + step * Vec2(i % columns, -row), cell);
    }
}

}  // namespace vm
