/*
 * Adapts the general grid window to the owner interface: texts, columns, drawing, colours and
 * clicks are passed on to the owner, and the grid keeps no order data itself. Rebuild must run
 * before there is an inner grid to select in or lay out. After ForgetOwner the callbacks fall back
 * to neutral answers.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/CBuyItemGrid.h"

#include "Common/Controls/Grid/CGridView.h"

#include <QMouseEvent>

CBuyItemGrid::CBuyItemGrid(IBuyItemGridOwner& owner, QWidget* parent) : QWidget(parent), m_owner(&owner)
{
    SetOwnerWindow(this);
}

void CBuyItemGrid::Rebuild()
{
    ClearColumns();
    (void)CreateGrid();
    CreateScrollBars(this);
    // No header shows a sort mark: the order of the items is the group's.
    SetSort(-1, true);
    // Mouse presses go to the inner grid, so its events are watched to learn the press position
    // for later click reports.
    Grid()->installEventFilter(this);
    RecalcLayout(0, 0, width(), height());
}

std::vector<int> CBuyItemGrid::SelectedRows(int rowCount) const
{
    std::vector<int> rows;
    if (Grid() == nullptr)
        return rows;
    // Row 0 is the header, so data rows count from 1.
    for (int row = 1; row <= rowCount; ++row)
        if (Grid()->IsRowSelected(row))
            rows.push_back(row);
    return rows;
}

bool CBuyItemGrid::GetCellText(int row, int col, QString* text, COLORREF* colour, int* format)
{
    return m_owner != nullptr && m_owner->ItemCellText(row, col, text, colour, format);
}

void CBuyItemGrid::BuildColumns(std::vector<SGridColItem>& columns)
{
    if (m_owner != nullptr)
        m_owner->BuildItemColumns(columns);
}

void CBuyItemGrid::OnRowActivate(int row)
{
    if (m_owner != nullptr)
        m_owner->OnItemRowActivated(row);
}

bool CBuyItemGrid::DrawCellCustom(QPainter& painter, int row, int col, const QRect& cell, bool)
{
    if (m_owner == nullptr)
        return false;
    return row == 0 ? m_owner->DrawItemHeader(painter, col, cell) : m_owner->DrawItemCell(painter, row, col, cell);
}

void CBuyItemGrid::OnCellHoverTip(int row, int col, int x, int y)
{
    if (m_owner != nullptr)
        m_owner->OnItemCellHover(row, col, x, y);
}

void CBuyItemGrid::OnHeaderClick(int col, bool)
{
    // A header click reaches the owner as a cell click in row 0.
    if (m_owner != nullptr)
        m_owner->OnItemCellClick(0, col, m_lastPress);
}

void CBuyItemGrid::OnCellClick(int row, int col)
{
    if (m_owner != nullptr)
        m_owner->OnItemCellClick(row, col, m_lastPress);
}

void CBuyItemGrid::OnSelectionChanged(int)
{
    if (m_owner != nullptr)
        m_owner->OnItemSelectionChanged();
}

COLORREF CBuyItemGrid::GetCellBkColor(int row, int)
{
    return m_owner != nullptr ? m_owner->ItemRowColour(row) : 0xFFFFFF;
}

void CBuyItemGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A resize can come before Rebuild has made the grid.
    if (Grid() != nullptr)
        RecalcLayout(0, 0, width(), height());
}

bool CBuyItemGrid::eventFilter(QObject* watched, QEvent* event)
{
    // The position is only noted; the event still goes on to the grid.
    if (watched == Grid() && event->type() == QEvent::MouseButtonPress)
        m_lastPress = static_cast<QMouseEvent*>(event)->position().toPoint();
    return QWidget::eventFilter(watched, event);
}
