#pragma once

// The rows of a sell-group grid: the stored groups it shows in grid order (grid row 1 is the
// first) and what the two sell windows do with them over their grid: the selected rows, the
// row of a group, its selection, and the sort by keys with the selection following the rows.
// The groups belong to the store and are valid until the next reload. UI thread.
#include "Business/Pentrix/ConditionalOrder/Lists/PreparedSellRows.h"

#include "Common/Controls/ColorRef.h"
#include "Common/Controls/Grid/SGridColItem.h"

#include <QRect>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

class CGenericGridWnd;
class QPainter;
class CGridView;

// A grid column: its title and width at 96 dpi; the key is its position.
struct SSellGridColumn {
    const char* title;
    int width;
};

class CSellGroupRows {
public:
    std::vector<const SPolicyGroup*> groups;

    [[nodiscard]] int Count() const { return static_cast<int>(groups.size()); }
    // Forgets the rows; the grid (null: none) keeps its header row alone, nothing selected.
    void Clear(CGridView* grid, int columnCount);
    // Null outside the rows.
    [[nodiscard]] const SPolicyGroup* At(int row) const;
    // The rows with a selection mark or the focus, in grid order.
    [[nodiscard]] std::vector<int> Selected(const CGridView& grid) const;
    // The row of the group; 0 when it is not shown.
    [[nodiscard]] int RowOf(DWORD tradeDate, std::int32_t groupId) const;
    // Makes the group's row the only selected one and the focus, scrolled into view; without it
    // nothing is selected and the first row is shown. The row, or 0.
    int Select(CGridView& grid, DWORD tradeDate, std::int32_t groupId) const;
    // Sorts the rows (see SortByKeys); the grid's selection marks follow them. False for a column
    // outside the grid. Whether any row is selected afterwards.
    // The columns at the plug-in's dpi.
    static void AddColumns(std::vector<SGridColItem>& columns, std::span<const SSellGridColumn> specs);
    // The header row's cell (the column title, centred); false for a column outside the grid.
    static bool HeaderCell(const CGenericGridWnd& grid, int col, QString* text, int* format);

    // The group-number cell: the sell-group icon of the period (0 to 3) at the cell's right end,
    // and left of it, right-aligned, the number in its colour, after it the red mark if any.
    static void DrawGroupNoCell(QPainter& painter, const QRect& cell, WORD period, const QString& number,
                                COLORREF colour, const QString& mark);

    bool Sort(CGridView& grid, SGroupGridSort& sort, int column, int columnCount, bool toggle, sell_rows::KeyMaker key,
              const void* context, bool* anySelected);
};
