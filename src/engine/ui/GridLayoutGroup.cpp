/*
 * Lays children out in equal cells. Arrange takes the column and row counts, fills lines of
 * perLine cells along startAxis and places each child from the top-left of the block of used
 * cells; startCorner only mirrors the cell indices. preferredSize uses the same counts to tell how
 * much room the children want. A count not fixed by the constraint comes from the number of
 * children or from the current rectangle.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// Rounds up for positive numbers: 7 children in lines of 3 need 3 lines.
int CeilDivide(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
}  // namespace

int GridLayoutGroup::ColumnCount(int n) const {
    int count = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedColumnCount) return count;
    if (constraint == GridConstraint::FixedRowCount) return std::max(1, CeilDivide(n, count));
    float width = rectTransform().rect().width - padding.left - padding.right;
    // A row of columns has one gap fewer than cells, so one spacing is added before dividing:
    // width 320, cells of 100 and spacing 10 give 330 / 110 = 3. The 0.001 keeps rounding from
    // losing an exact fit.
    return std::max(1, static_cast<int>(std::floor((width + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
}

int GridLayoutGroup::RowCount(int n) const {
    int count = std::max(1, constraintCount);
    if (constraint == GridConstraint::FixedRowCount) return count;
    if (constraint == GridConstraint::FixedColumnCount) return std::max(1, CeilDivide(n, count));
    float height = rectTransform().rect().height - padding.top - padding.bottom;
    return std::max(1, static_cast<int>(std::floor((height + spacing.y + 0.001f) / (cellSize.y + spacing.y))));
}

void GridLayoutGroup::Arrange() {
    auto children = LayoutChildren();
    int n = static_cast<int>(children.size());
    if (n == 0) return;
    int columns = ColumnCount(n), rows = RowCount(n);
    int perLine;
    int usedColumns, usedRows;
    if (startAxis == Axis::Horizontal) {
        perLine = columns;
        // Two children in a four-column grid use two columns, so alignment places a block of two
        // cells and not four.
        usedColumns = std::clamp(columns, 1, n);
        usedRows = std::clamp(rows, 1, CeilDivide(n, perLine));
    } else {
        perLine = rows;
        usedRows = std::clamp(rows, 1, n);
        usedColumns = std::clamp(columns, 1, CeilDivide(n, perLine));
    }
    Rect rect = rectTransform().rect();
    float requiredX = usedColumns * cellSize.x + (usedColumns - 1) * spacing.x;
    float requiredY = usedRows * cellSize.y + (usedRows - 1) * spacing.y;
    float startX = padding.left + (rect.width - padding.left - padding.right - requiredX) * HorizontalFactor(childAlignment);
    float startY = padding.top + (rect.height - padding.top - padding.bottom - requiredY) * VerticalFactor(childAlignment);
    bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
    bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // With 3 per line, child 5 lands in column 2, row 1 when filling horizontally, and in
        // column 1, row 2 when filling vertically.
        int column = startAxis == Axis::Horizontal ? i % perLine : i / perLine;
        int row = startAxis == Axis::Horizontal ? i / perLine : i % perLine;
        if (fromRight) column = usedColumns - 1 - column;
        if (fromBottom) row = usedRows - 1 - row;
        SetChildAlongAxis(*children[i], Axis::Horizontal, startX + (cellSize.x + spacing.x) * column, cellSize.x);
        SetChildAlongAxis(*children[i], Axis::Vertical, startY + (cellSize.y + spacing.y) * row, cellSize.y);
    }
}

Vec2 GridLayoutGroup::preferredSize() {
    int n = static_cast<int>(LayoutChildren().size());
    int columns, rows;
    if (startAxis == Axis::Horizontal || constraint == GridConstraint::FixedColumnCount) {
        columns = std::min(ColumnCount(n), std::max(n, 1));
        rows = std::max(1, CeilDivide(n, columns));
    } else {
        rows = std::min(RowCount(n), std::max(n, 1));
        columns = std::max(1, CeilDivide(n, rows));
    }
    // With no children only the padding remains; the counts were held at 1 or more for the
    // divisions above.
    if (n == 0) columns = rows = 0;
    float width = padding.left + padding.right + columns * cellSize.x + std::max(0, columns - 1) * spacing.x;
    float height = padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    return {width, height};
}

}  // namespace engine::ui
