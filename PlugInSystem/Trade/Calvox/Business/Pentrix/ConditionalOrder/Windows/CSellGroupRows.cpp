/*
 * Keeps a grid in step with a vector of stored groups: row 0 is the header and row n shows
 * groups[n - 1], so each step between the two shifts by one. The selection marks live in the grid
 * alone, so a sort reads them out, lets them move with the groups and writes them back. The static
 * helpers build columns and paint cells without touching the rows.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CSellGroupRows.h"

#include "Business/Pentrix/Shared/IPentrixServices.h"
#include "Business/Pentrix/Shared/PentrixGlobals.h"
#include "Business/Pentrix/Shared/PentrixIcons.h"
#include "Common/Controls/ColorRef.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/Grid/CGenericGridWnd.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/Controls/Plugin/PluginFont.h"
#include "Common/Utility/PluginGlobals.h"

#include <QIcon>
#include <QPainter>

#include <algorithm>

void CSellGroupRows::Clear(CGridView* grid, int columnCount)
{
    groups.clear();
    if (grid == nullptr)
        return;
    grid->SetGridSize(1, columnCount);
    grid->ClearSelection(false);
    grid->update();
}

const SPolicyGroup* CSellGroupRows::At(int row) const
{
    // With three groups, rows 1 to 3 give groups[0] to groups[2]; 0, 4 and a focus row of -1 give
    // null.
    return row >= 1 && row <= Count() ? groups[static_cast<std::size_t>(row - 1)] : nullptr;
}

std::vector<int> CSellGroupRows::Selected(const CGridView& grid) const
{
    std::vector<int> rows;
    // A focused row counts even without a mark, and a row with both is listed once.
    for (int row = 1; row <= Count(); ++row)
        if (grid.IsRowSelected(row) || grid.GetFocusRow() == row)
            rows.push_back(row);
    return rows;
}

int CSellGroupRows::RowOf(DWORD tradeDate, std::int32_t groupId) const
{
    const auto found = std::ranges::find_if(groups, [&](const SPolicyGroup* group) {
        return group->Get(policy_group_field::kTradeDate) == tradeDate &&
               group->Get(policy_group_field::kGroupId) == groupId;
    });
    // A match at index 4 is row 5; 0 is the header's row and so is free to mean not found.
    return found != groups.end() ? static_cast<int>(found - groups.begin()) + 1 : 0;
}

int CSellGroupRows::Select(CGridView& grid, DWORD tradeDate, std::int32_t groupId) const
{
    grid.ClearSelection(false);
    const int row = RowOf(tradeDate, groupId);
    (void)grid.SetFocusRow(row != 0 ? row : -1, false);
    if (row != 0)
        grid.SetRowSelected(row, true);
    grid.EnsureRowVisible(row != 0 ? row : 1);
    grid.update();
    return row;
}

bool CSellGroupRows::Sort(CGridView& grid, SGroupGridSort& sort, int column, int columnCount, bool toggle,
                          sell_rows::KeyMaker key, const void* context, bool* anySelected)
{
    // The marks must be read before the groups move, since the grid knows them only by row number.
    std::vector<bool> selected(groups.size(), false);
    for (int row = 1; row <= Count(); ++row)
        selected[static_cast<std::size_t>(row - 1)] = grid.IsRowSelected(row);
    if (!sell_rows::SortByKeys(groups, selected, sort, column, columnCount, toggle, key, context))
        return false;
    grid.ClearSelection(false);
    for (std::size_t i = 0; i < selected.size(); ++i)
        if (selected[i])
            grid.SetRowSelected(static_cast<int>(i) + 1, true);
    if (anySelected != nullptr)
        *anySelected = std::ranges::find(selected, true) != selected.end();
    grid.update();
    return true;
}

void CSellGroupRows::AddColumns(std::vector<SGridColItem>& columns, std::span<const SSellGridColumn> specs)
{
    // A width of 180 becomes 270 at 144 dpi.
    const int dpi = PluginDpi();
    for (std::size_t kind = 0; kind < specs.size(); ++kind)
        columns.push_back({static_cast<int>(kind), specs[kind].title, MulDivRound(specs[kind].width, dpi, 96)});
}

bool CSellGroupRows::HeaderCell(const CGenericGridWnd& grid, int col, QString* text, int* format)
{
    if (col < 0 || static_cast<std::size_t>(col) >= grid.Columns().size())
        return false;
    *format = Qt::AlignHCenter;
    *text = QString::fromStdString(grid.Columns()[static_cast<std::size_t>(col)].title);
    return true;
}

void CSellGroupRows::DrawGroupNoCell(QPainter& painter, const QRect& cell, WORD period, const QString& number,
                                     COLORREF colour, const QString& mark)
{
    constexpr int kIconSize = 16;
    constexpr int kIconInset = 4;
    constexpr int kTextGap = 2;
    const int dpi = PluginDpi();
    const int icon = ScaleByDpi(kIconSize, dpi);
    // QRect::right() is the last pixel inside, hence the + 1. At 96 dpi a cell whose right() is 99
    // has its icon on pixels 80 to 95 and its text ending at 77.
    const QRect iconRect(cell.right() + 1 - ScaleByDpi(kIconInset, dpi) - icon, cell.center().y() - icon / 2 + 1, icon,
                         icon);
    IPentrixServices* object = PentrixObject();
    // The period is checked before it indexes the icon set. Without a picture the icon's space
    // stays empty and the text keeps its place.
    if (const QIcon* picture =
            object != nullptr && period < kSecondIconSet.size() ? object->GetIcon(kSecondIconSet[period]) : nullptr)
        picture->paint(&painter, iconRect);
    painter.save();
    painter.setFont(MakePluginFont(dpi));
    QRect text = cell;
    text.setRight(iconRect.left() - ScaleByDpi(kTextGap, dpi) - 1);
    const int flags = Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine;
    painter.setPen(ColorFromRef(colour));
    painter.drawText(text, flags, number);
    if (!mark.isEmpty()) {
        // The right edge moves left by the number's width and a gap, so the mark ends just before
        // the number.
        text.setRight(text.right() - painter.fontMetrics().horizontalAdvance(number) - ScaleByDpi(kTextGap, dpi));
        // A COLORREF keeps red in its low byte, so 255 is pure red.
        painter.setPen(ColorFromRef(255));
        painter.drawText(text, flags, mark);
    }
    painter.restore();
}
