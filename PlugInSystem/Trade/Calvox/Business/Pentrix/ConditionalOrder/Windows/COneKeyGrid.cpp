/*
 * Connects a generic grid to the one-key dialog, passing on requests for text, drawing, hover tips
 * and clicks. Rebuild creates the grid and its columns; until then SetRows and resizeEvent do
 * nothing. Row 0 is the header, so listed groups start at row 1. The event filter records the
 * press position that both click handlers hand to the dialog.
 */
#include "Business/Pentrix/ConditionalOrder/Windows/COneKeyGrid.h"

#include "Business/Pentrix/ConditionalOrder/Windows/COneKeyCommitDlg.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/Utility/PluginGlobals.h"

#include <QMouseEvent>

namespace {

constexpr int kColumnCount = 5;
// The description column takes what the window has beyond this width.
constexpr int kWidthBeforeGrowth = 800;

}  // namespace

COneKeyGrid::COneKeyGrid(COneKeyCommitDlg& dialog, QWidget* parent) : QWidget(parent), m_dialog(dialog)
{
    SetOwnerWindow(this);
}

void COneKeyGrid::Rebuild(int rows)
{
    ClearColumns();
    (void)CreateGrid();
    CreateScrollBars(this);
    SetSort(-1, true);
    // Installing the same filter on the same object again does not make it run twice, so repeated
    // rebuilds are harmless here.
    Grid()->installEventFilter(this);
    Grid()->SetDefaultRowHeight(ScaleByDpi(COneKeyCommitDlg::kRowHeight, PluginDpi()));
    Grid()->SetFixedRowHeight(ScaleByDpi(COneKeyCommitDlg::kRowHeight, PluginDpi()));
    SetRows(rows);
    RecalcLayout(0, 0, width(), height());
}

void COneKeyGrid::SetRows(int rows)
{
    if (Grid() == nullptr)
        return;
    // The extra row is the header: 12 groups make 13 grid rows, and the focus goes to row 1, the
    // first group.
    Grid()->SetGridSize(rows + 1, kColumnCount);
    if (rows > 0)
        (void)Grid()->SetFocusRow(1, false);
    Grid()->update();
}

bool COneKeyGrid::GetCellText(int row, int col, QString* text, COLORREF* colour, int* format)
{
    return m_dialog.CellText(row, col, text, colour, format);
}

void COneKeyGrid::BuildColumns(std::vector<SGridColItem>& columns)
{
    const int dpi = PluginDpi();
    // The widths add up to 800, which is kWidthBeforeGrowth; a changed width needs the same change
    // there and, for the description, in resizeEvent.
    columns = {{0, "", ScaleByDpi(80, dpi)},
               {1, "状态", ScaleByDpi(120, dpi)},
               {2, "组号", ScaleByDpi(80, dpi)},
               {3, "条件单描述", ScaleByDpi(400, dpi)},
               {4, "备注", ScaleByDpi(120, dpi)}};
}

bool COneKeyGrid::DrawCellCustom(QPainter& painter, int row, int col, const QRect& cell, bool)
{
    return m_dialog.DrawCell(painter, row, col, cell);
}

void COneKeyGrid::OnCellHoverTip(int row, int col, int, int)
{
    m_dialog.CellHover(row, col);
}

void COneKeyGrid::OnCellClick(int row, int col)
{
    // A header click reaches OnHeaderClick too: answered once there, so that the header's box
    // does not flip and flip back (and a sort turn twice) in one click.
    if (row == 0)
        return;
    m_dialog.CellClick(row, col, m_lastPress);
}

void COneKeyGrid::OnHeaderClick(int col, bool)
{
    m_dialog.CellClick(0, col, m_lastPress);
}

void COneKeyGrid::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (Grid() == nullptr)
        return;
    const int dpi = PluginDpi();
    // At 96 dpi a width of 1000 leaves 1000 - 20 - 800 = 180, making the description 580 wide.
    // Below 820 the result is negative and the column stays at 400.
    const int extra = width() - ScaleByDpi(20, dpi) - ScaleByDpi(kWidthBeforeGrowth, dpi);
    Grid()->SetColumnWidth(COneKeyCommitDlg::kDescriptionColumn, ScaleByDpi(400, dpi) + std::max(0, extra), false);
    RecalcLayout(0, 0, width(), height());
}

bool COneKeyGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Grid() && event->type() == QEvent::MouseButtonPress)
        m_lastPress = static_cast<QMouseEvent*>(event)->position().toPoint();
    // The base returns false, so the press still reaches the grid after being recorded.
    return QWidget::eventFilter(watched, event);
}
