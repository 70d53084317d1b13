/*
 * Joins a grid view, optional coloured scroll bars and a column list into one control whose
 * content and reactions come from hooks a subclass overrides. CreateGrid connects the view's
 * callbacks to these hooks, and PaintCell asks them for text and colours at each drawing, so no
 * cell data is kept here. Scrolling runs from a bar through RelayScroll to the view, while
 * RecalcLayout hands the view's scroll state to the bars. m_columns must be filled before
 * CreateGrid, which takes the column count and widths from it.
 */
#include "Common/Controls/Grid/CGenericGridWnd.h"

#include "Common/Controls/CToolTipCtrl.h"
#include "Common/Controls/DpiScale.h"
#include "Common/Controls/Grid/CGridView.h"
#include "Common/Controls/Grid/CSklineUITheme.h"
#include "Common/Controls/Grid/GridColumnMove.h"
#include "Common/Controls/ScrollBar/CColorScrollBarEx.h"
#include "Common/Interfaces/InterfaceIds.h"
#include "Common/Utility/PluginGlobals.h"
#include "Platform/Widgets/Fonts.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

constexpr int kRowHeight96 = 25;
constexpr int kTipWidth = 400;  // grid tips wrap here (96-dpi pixels)
constexpr int kFontPixels96 = 12;
constexpr int kTextInset = 5;
constexpr QColor kGradientTop(250, 250, 250);
constexpr QColor kGradientBottom(223, 223, 223);

int ScrollBarExtent()
{
    return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
}

}  // namespace

// The theme is owned here, and CreateScrollBars lends both bars a plain pointer to it.
CGenericGridWnd::CGenericGridWnd() : m_theme(std::make_unique<CSklineUITheme>(this)) {}

CGenericGridWnd::~CGenericGridWnd()
{
    // The widgets belong to the owner window; the grid must not call back into a half-gone
    // subclass while the owner tears them down.
    if (m_grid != nullptr)
        m_grid->Callbacks() = SGridCallbacks{};
    if (m_horz != nullptr)
        m_horz->SetScrollReport(nullptr);
    if (m_vert != nullptr)
        m_vert->SetScrollReport(nullptr);
}

void CGenericGridWnd::OnHeaderClick(int, bool) {}
// PaintCell ignores the result and draws whatever the outputs hold, so this default gives an empty
// text in black.
bool CGenericGridWnd::GetCellText(int, int, QString*, COLORREF*, int*)
{
    return false;
}
void CGenericGridWnd::OnFocusRowChanged(int) {}
void CGenericGridWnd::BuildColumns(std::vector<SGridColItem>&) {}
void CGenericGridWnd::OnRowActivate(int) {}

void CGenericGridWnd::SetGreyEmptyArea(bool redraw)
{
    if (m_grid == nullptr)
        return;
    m_grid->SetEmptyAreaColor(kGreyColour);
    if (redraw)
        m_grid->update();
}

// An override that returns true takes over the cell's content: PaintCell has filled the background
// by then and draws no text of its own.
bool CGenericGridWnd::DrawCellCustom(QPainter&, int, int, const QRect&, bool)
{
    return false;
}
void CGenericGridWnd::OnCellHoverTip(int, int, int, int) {}

void* CGenericGridWnd::QueryInterface(int id)
{
    // The cast fixes which base the untyped pointer addresses, so a caller must cast it back to
    // ICommandItemProvider and to no other type.
    if (id == InterfaceId::kPluginObject || id == InterfaceId::kCommandItemProvider)
        return static_cast<ICommandItemProvider*>(this);
    return nullptr;
}

void CGenericGridWnd::Callback1(void*) {}
void CGenericGridWnd::Callback2(ICommandItem*) {}
void CGenericGridWnd::ExecuteCommandItem(ICommandItem*) {}
void CGenericGridWnd::OnCellHover(int, int, int, int) {}
void CGenericGridWnd::OnCellMouseDown(int, int) {}
void CGenericGridWnd::OnCellClick(int, int) {}
void CGenericGridWnd::OnSelectionChanged(int) {}
bool CGenericGridWnd::GetEmptyText(QString*, COLORREF*, int*)
{
    return false;
}
COLORREF CGenericGridWnd::GetCellBkColor(int, int)
{
    return 0xFFFFFF;
}

void CGenericGridWnd::ClearColumns()
{
    // Swapping with a temporary also frees the memory, which clear() would keep. The view is not
    // told, so an existing grid keeps its column count and widths.
    std::vector<SGridColItem>().swap(m_columns);
    BuildColumns(m_columns);
}

int CGenericGridWnd::CreateGrid()
{
    // The view is a child of m_owner, so Qt deletes it with that widget and m_grid does not own
    // it.
    m_grid = new CGridView(0, m_owner);
    m_grid->setObjectName(QString::number(kGridId));
    m_grid->SetUserData(this);
    if (IsHeaderStyled()) {
        // The first argument lists the flags to remove, the second those to add. With a styled
        // header kGridLines is left as it is, and PaintCell leaves room for the lines; the other
        // branch removes it.
        m_grid->ModifyStyle(CGridView::kOwnScrollBars | CGridView::kFocusFrame | CGridView::kOuterFrame |
                                CGridView::kFitRowHeight,
                            CGridView::kLinesStopAtFixed | CGridView::kCellReportAfterRowClick);
    } else {
        m_grid->ModifyStyle(CGridView::kOwnScrollBars | CGridView::kFocusFrame | CGridView::kOuterFrame |
                                CGridView::kFitRowHeight | CGridView::kGridLines,
                            CGridView::kCellReportAfterRowClick | CGridView::kFixedColumnsSelectRow);
    }
    if (IsMultiSelect())
        m_grid->ModifyStyle(0, CGridView::kMultiSelect);
    m_grid->SetFixedLineColor(kLineColour);
    m_grid->SetGridLineColor(kLineColour);
    m_grid->SetEmptyAreaColor(kEmptyAreaColour);
    m_grid->SetFocusFrameColor(0x0000FF, Qt::SolidLine);

    SGridCallbacks& cb = m_grid->Callbacks();
    cb.drawCell = [this](CGridView&, QPainter& p, int row, int col, int state, const QRect& cell) {
        PaintCell(p, row, col, state, cell);
    };
    cb.activate = [this](CGridView&, int row, int) { OnRowActivate(row); };
    cb.headerCellClick = [this](CGridView&, int, int col) { OnHeaderClick(col, true); };
    cb.focusRowChanged = [this](CGridView&, int row) { OnFocusRowChanged(row); };
    // The members are read when the view asks, not now, so the bars may also be created after the
    // grid.
    if (UseColorScrollBars())
        cb.queryScrollBar = [this](CGridView&, int bar) { return bar == CGridView::kHorz ? m_horz : m_vert; };
    cb.rightButtonDown = [this](CGridView&, int row, int, int, int) {
        OnRightButtonDown(row);
        return false;
    };
    cb.cellMouseDown = [this](CGridView&, int row, int col) { OnCellMouseDown(row, col); };
    cb.cellClick = [this](CGridView&, int row, int col) { OnCellClick(row, col); };
    // Changes reported by the view pass -1 instead of a row; only OnRightButtonDown passes the row
    // it was given.
    cb.selectionChanged = [this](CGridView&, int, int) { OnSelectionChanged(-1); };
    // Asked once: the same answer picks the hover hook and decides below whether a tooltip exists,
    // so a later change of WantsTooltips has no effect on this grid.
    const bool tips = WantsTooltips();
    cb.cellMouseMove = [this, tips](CGridView&, Qt::KeyboardModifiers, int x, int y, int row, int col) {
        if (tips)
            OnCellHoverTip(row, col, x, y);
        else
            OnCellHover(row, col, x, y);
    };
    if (AllowColumnMove())
        cb.columnMoved = [this](CGridView&, int, int from, int to) { MoveColumn(from, to); };

    // The scaled height is truncated: 25 becomes 31 at 120 dpi.
    const int height = ScaleByDpi(kRowHeight96, PluginDpi());
    m_grid->SetFixedRowHeight(height);
    m_grid->SetDefaultRowHeight(height);
    m_grid->setGeometry(0, 0, 100, 100);
    m_grid->show();

    // Two rows are enough to start with: with one fixed row, the other is the data row that can
    // carry the empty message.
    m_grid->SetGridSize(2, static_cast<int>(m_columns.size()), false);
    m_grid->SetFixedRowCount(GetFixedRowCount());
    m_grid->SetFixedColumnCount(GetFixedColumnCount());
    for (std::size_t c = 0; c < m_columns.size(); ++c)
        m_grid->SetColumnWidth(static_cast<int>(c), m_columns[c].width, false, false, false);
    m_grid->RecalcScroll();
    if (tips) {
        // Without tracking, Qt reports mouse moves only while a button is held, and hovering would
        // raise no tip.
        m_grid->setMouseTracking(true);
        m_tooltip = std::make_unique<CToolTipCtrl>();
        m_tooltip->Create(m_grid);
        m_tooltip->Activate(true);
        m_tooltip->SetMaxTipWidth(kTipWidth);
        m_tooltip->AddTool(m_grid, QString());
    }
    return 0;
}

void CGenericGridWnd::CreateScrollBars(QWidget* parent)
{
    auto make = [&](bool vertical, int id) {
        auto* bar = new CColorScrollBarEx(vertical, parent);
        bar->setObjectName(QString::number(id));
        bar->setGeometry(0, 0, 1, 1);
        // The report names its bar so that RelayScroll can tell the direction. The 1 × 1 geometry
        // lasts until RecalcLayout places the bar.
        bar->SetScrollReport([this, bar](UINT code, int position) { RelayScroll(bar, code, position); });
        bar->SetTheme(m_theme.get());
        bar->show();
        return bar;
    };
    m_horz = make(false, kHorzBarId);
    m_vert = make(true, kVertBarId);
}

void CGenericGridWnd::RelayScroll(CColorScrollBarEx* bar, UINT code, int position)
{
    if (m_grid == nullptr)
        return;
    if (bar == m_horz)
        m_grid->OnHScroll(code, position);
    else if (bar == m_vert)
        m_grid->OnVScroll(code, position);
}

// Takes the edges of the area, not a width and height. The bars are placed only when both exist;
// otherwise the grid fills the whole area.
void CGenericGridWnd::RecalcLayout(int left, int top, int right, int bottom)
{
    if (m_grid == nullptr)
        return;
    const int extent = ScrollBarExtent();
    if (m_horz != nullptr && m_vert != nullptr) {
        (void)m_horz->SetScrollInfo(m_grid->ScrollInfo(CGridView::kHorz), TRUE);
        (void)m_vert->SetScrollInfo(m_grid->ScrollInfo(CGridView::kVert), TRUE);
        // The vertical bar runs the full height and takes the corner. With an extent of 17 in an
        // area of 400 × 300 it stands at x 383, the horizontal bar is 383 wide at y 283, and the
        // grid gets 383 × 283.
        m_vert->setGeometry(right - extent, top, extent, bottom - top);
        m_horz->setGeometry(left, bottom - extent, right - extent - left, extent);
        m_grid->setGeometry(left, top, right - extent - left, bottom - extent - top);
    } else {
        m_grid->setGeometry(left, top, right - left, bottom - top);
    }
    // This comes after the resize because the visible part of the grid has just changed.
    m_grid->RecalcScroll();
}

void CGenericGridWnd::ClearSelection()
{
    if (m_grid == nullptr)
        return;
    m_grid->ClearSelection(true);
    m_grid->update();
}

QRect CGenericGridWnd::GetGridRangeRect(CGridView& grid, int rowFrom, int rowTo, int colFrom, int colTo)
{
    QRect first;
    QRect last;
    for (int r = rowFrom; r <= rowTo; ++r)
        for (int c = colFrom; c <= colTo; ++c) {
            const QRect cell = grid.GetCellRect(r, c);
            // Cells without a rectangle are skipped. As the loops run row by row, the first and
            // last cells found give the top left and bottom right corners; with none found the
            // result is a null rectangle.
            if (cell.isNull())
                continue;
            if (first.isNull())
                first = cell;
            last = cell;
        }
    if (first.isNull())
        return {};
    return QRect(first.topLeft(), last.bottomRight());
}

void CGenericGridWnd::MoveColumn(int from, int to)
{
    // The column list is reordered first, and a refused move leaves the view untouched.
    // m_sortColumn goes along because it is an index into the same order.
    if (m_grid == nullptr || !MoveGridColumn(m_columns, GetFixedColumnCount(), from, to, m_sortColumn))
        return;
    // Widths belong to positions in the view, so they are all set again from the new order.
    for (std::size_t c = 0; c < m_columns.size(); ++c)
        m_grid->SetColumnWidth(static_cast<int>(c), m_columns[c].width, false, false, false);
    m_grid->RecalcScroll();
    m_grid->update();
}

void CGenericGridWnd::OnRightButtonDown(int row)
{
    // Header rows and a row of -1 are ignored.
    if (m_grid == nullptr || row < m_grid->GetFixedRowCount())
        return;
    // A right click inside a selection of several rows keeps it; a click on an unselected row
    // drops the old selection first.
    if (!m_grid->IsRowSelected(row))
        m_grid->ClearSelection(true);
    (void)m_grid->SetFocusRow(row, true);
    OnSelectionChanged(row);
    m_grid->update();
}

void CGenericGridWnd::PaintCell(QPainter& painter, int row, int col, int state, const QRect& given)
{
    painter.setFont(plat::SongFontPixels(ScaleByDpi(kFontPixels96, PluginDpi())));
    painter.setBackgroundMode(Qt::TransparentMode);
    const bool headerStyled = IsHeaderStyled();
    const bool fixedRow = row < m_grid->GetFixedRowCount();
    const bool fixedCol = col < m_grid->GetFixedColumnCount();
    QRect cell = given;
    if (headerStyled && !fixedRow && !fixedCol)
        cell.adjust(1, 1, 0, 0);  // the grid lines stay visible
    bool highlighted = false;
    if (state & CGridView::kStateFixed) {
        // In a styled header the gradient below covers this fill, so GetHeaderColor shows only in
        // the plain one.
        painter.fillRect(cell, ColorFromRef(fixedRow ? GetHeaderColor() : kGreyColour));
        if (headerStyled) {
            QLinearGradient gradient(cell.topLeft(), cell.bottomLeft());
            gradient.setColorAt(0, kGradientTop);
            gradient.setColorAt(1, kGradientBottom);
            painter.fillRect(cell, gradient);
            painter.setPen(ColorFromRef(kLineColour));
            // An outline one pixel wide reaches one pixel past its rectangle on the right and
            // bottom, so the rectangle is made smaller to stay inside the cell.
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
        }
    } else {
        // The focus row is always highlighted. A selected row without the focus is highlighted
        // only when more than one row is selected.
        highlighted = (state & CGridView::kStateFocus) ||
                      ((state & CGridView::kStateSelected) && m_grid->GetSelectedRowCount() > 1);
        painter.fillRect(cell, ColorFromRef(highlighted ? kSelectionColour : GetCellBkColor(row, col)));
    }
    if (DrawCellCustom(painter, row, col, cell, highlighted))
        return;
    QString text;
    COLORREF colour = 0;
    int format = 0;
    (void)GetCellText(row, col, &text, &colour, &format);
    painter.setPen(ColorFromRef(colour));
    const int single = Qt::TextSingleLine | Qt::AlignLeft | Qt::AlignVCenter;
    if (fixedRow) {
        // The arrow is added at drawing time, so the header text from GetCellText stays without
        // it.
        if (col == m_sortColumn)
            text += QString::fromUtf8(m_sortAscending ? "↑" : "↓");
        painter.drawText(cell.adjusted(kTextInset, 0, -kTextInset, 0), single | format, text);
        return;
    }
    QString empty;
    COLORREF emptyColour = 0;
    int emptyFormat = 0;
    // While a subclass supplies an empty message, no data cell draws its own text. Each data cell
    // painted draws the full message again, so it stays whole whichever cells are repainted.
    if (GetEmptyText(&empty, &emptyColour, &emptyFormat)) {
        // One message across the whole first data row.
        const int firstRow = m_grid->GetFixedRowCount();
        const QRect range =
            GetGridRangeRect(*m_grid, firstRow, firstRow, 0, m_grid->GetColumnCount() - 1).translated(0, 1);
        // The message is wider than the cell being painted, and a clip set to that cell would cut
        // it off at the column's edge.
        painter.setClipping(false);
        painter.fillRect(range, ColorFromRef(kGreyColour));
        painter.setPen(ColorFromRef(emptyColour));
        painter.drawText(range, Qt::TextSingleLine | Qt::AlignBottom | emptyFormat, empty);
        return;
    }
    painter.drawText(cell.adjusted(kTextInset, 0, -kTextInset, 0), single | format, text);
}
