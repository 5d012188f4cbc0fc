/*
 * Reports the size a grid of equal cells needs and then lays the children out in it. The
 * horizontal layout pass only anchors and sizes the children; the vertical pass positions them on
 * both axes, since a flexible grid needs the final width and height to count its columns and rows.
 * All counts come from the same two helpers, so the reported and the placed grid agree on how many
 * cells fit across.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Cells of `cell` with `spacing` between them that fit in `length`: at least 1, and a huge
// (not overflowing) count when cells take no room.
int CellsThatFit(float length, float cell, float spacing) {
    // n cells need n * cell + (n - 1) * spacing, so one spacing is added to the length before
    // dividing. With length 320, cell 100 and spacing 10 this is 330 / 110 = 3. The 0.001 keeps
    // such an exact fit from rounding down to 2.
    float step = cell + spacing;
    if (!(step > 0)) return 1 << 24;
    double n = std::floor((static_cast<double>(length) + spacing + 0.001) / step);
    // Written as a negation so that NaN also gives 1, as does a length shorter than one cell.
    if (!(n >= 1)) return 1;
    return static_cast<int>(std::min(n, static_cast<double>(1 << 24)));
}

// Rounds up without adding to count first, which could overflow: 7 by 3 gives 2 + 1 = 3.
int CeilDiv(int count, int per) { return per <= 0 ? count : count / per + (count % per != 0 ? 1 : 0); }

}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
    int count = static_cast<int>(LaidOutChildren().size());
    int minColumns = 0, preferredColumns = 0;
    switch (constraint_) {
        case Constraint::FixedColumnCount:
            minColumns = preferredColumns = constraintCount_;
            break;
        case Constraint::FixedRowCount:
            minColumns = preferredColumns = CeilDiv(count, constraintCount_);
            break;
        case Constraint::Flexible:
            minColumns = 1;
            // Aims at a roughly square grid: 10 children prefer 4 columns.
            preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
            break;
    }
    float pad = PaddingAlong(0);
    float step = cellSize_.x + spacing_.x;
    // Each step includes a spacing, so the one after the last column is taken off: padding 20 and
    // 3 columns of 100 with spacing 10 give 20 + 330 - 10 = 340.
    SetLayoutInputForAxis(pad + step * minColumns - spacing_.x, pad + step * preferredColumns - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
    int count = static_cast<int>(LaidOutChildren().size());
    int rows = 0;
    switch (constraint_) {
        case Constraint::FixedColumnCount:
            rows = CeilDiv(count, constraintCount_);
            break;
        case Constraint::FixedRowCount:
            rows = constraintCount_;
            break;
        case Constraint::Flexible: {
            // The rows depend on the width the group has now, so its width must be set before this
            // runs.
            RectTransform* rect = OwnRect();
            float width = rect ? rect->GetRect().width : 0;
            rows = CeilDiv(count, CellsThatFit(width - PaddingAlong(0), cellSize_.x, spacing_.x));
            break;
        }
    }
    float height = PaddingAlong(1) + (cellSize_.y + spacing_.y) * rows - spacing_.y;
    SetLayoutInputForAxis(height, height, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() {
    // Anchored at the top-left corner with the cell's size; the vertical pass places them.
    for (RectTransform* child : LaidOutChildren()) {
        // With both anchors on one point the size delta is the child's full size. Values that
        // already match are not written again.
        if (child->GetAnchorMin() != Vector2{0, 1}) child->SetAnchorMin({0, 1});
        if (child->GetAnchorMax() != Vector2{0, 1}) child->SetAnchorMax({0, 1});
        if (child->GetSizeDelta() != cellSize_) child->SetSizeDelta(cellSize_);
    }
}

void GridLayoutGroup::SetLayoutVertical() {
    auto children = LaidOutChildren();
    int count = static_cast<int>(children.size());
    if (count == 0) return;
    RectTransform* rect = OwnRect();
    if (!rect) return;
    Rect own = rect->GetRect();

    int columns = 1, rows = 1;
    switch (constraint_) {
        case Constraint::FixedColumnCount:
            columns = constraintCount_;
            rows = CeilDiv(count, columns);
            break;
        case Constraint::FixedRowCount:
            rows = constraintCount_;
            columns = CeilDiv(count, rows);
            break;
        case Constraint::Flexible:
            columns = CellsThatFit(own.width - PaddingAlong(0), cellSize_.x, spacing_.x);
            rows = CellsThatFit(own.height - PaddingAlong(1), cellSize_.y, spacing_.y);
            break;
    }

    // Cells along the axis filled first, then the used columns and rows.
    int perLine = startAxis_ == Axis::Horizontal ? columns : rows;
    // Fewer children than cells shrink the line, so the alignment works on the used block: 3
    // children in 5 columns make a block 3 wide. The clamp needs count to be at least 1, which the
    // early return ensures.
    perLine = std::clamp(perLine, 1, count);
    int usedColumns, usedRows;
    if (startAxis_ == Axis::Horizontal) {
        usedColumns = perLine;
        usedRows = std::clamp(rows, 1, CeilDiv(count, perLine));
    } else {
        usedRows = perLine;
        usedColumns = std::clamp(columns, 1, CeilDiv(count, perLine));
    }
    float requiredX = usedColumns * cellSize_.x + (usedColumns - 1) * spacing_.x;
    float requiredY = usedRows * cellSize_.y + (usedRows - 1) * spacing_.y;
    float startX = GetStartOffset(0, requiredX);
    float startY = GetStartOffset(1, requiredY);
    // Relies on the order of Corner: odd values are the right side, values 2 and 3 the lower one.
    int corner = static_cast<int>(startCorner_);
    bool fromRight = corner % 2 == 1;
    bool fromBottom = corner / 2 == 1;

    for (int i = 0; i < count; ++i) {
        // With 3 cells per line, child 4 lands at x 1, y 1 when rows fill first, and the two roles
        // swap when columns do.
        int x = startAxis_ == Axis::Horizontal ? i % perLine : i / perLine;
        int y = startAxis_ == Axis::Horizontal ? i / perLine : i % perLine;
        // Mirrors within the used block, not the whole group: of 3 used columns, column 0 becomes
        // column 2.
        if (fromRight) x = usedColumns - 1 - x;
        if (fromBottom) y = usedRows - 1 - y;
        SetChildAlongAxis(*children[i], 0, startX + (cellSize_.x + spacing_.x) * x, cellSize_.x, 1);
        SetChildAlongAxis(*children[i], 1, startY + (cellSize_.y + spacing_.y) * y, cellSize_.y, 1);
    }
}

}  // namespace engine
