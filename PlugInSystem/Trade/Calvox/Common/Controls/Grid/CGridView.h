#pragma once

// A virtual grid: it knows how many rows and columns there are, their sizes, the fixed header
// rows and title columns, the selection, the focus row and where it is scrolled to, and asks its
// owner for everything else (texts, colours, painting, reactions) through SGridCallbacks. It
// scrolls by whole rows and columns, resizes columns with the mouse and moves columns and rows
// by drag and drop through a drag interface. Style bits switch each behaviour on. UI thread.
#include "Common/Controls/ColorRef.h"
#include "Common/Controls/Grid/GridGeometry.h"
#include "Common/Controls/Grid/SGridCallbacks.h"
#include "Platform/Win32Types.h"

#include <QFont>
#include <QWidget>

#include <map>
#include <memory>
#include <vector>

class CColorScrollBarEx;
class CControlTimer;
class CGridViewDragLoop;
class IGridViewDragInterface;
class QScrollBar;

class CGridView : public QWidget {
    Q_OBJECT

public:
    enum Style : DWORD {
        kGridLines = 0x1,
        kOwnScrollBars = 0x2,
        kFocusFrame = 0x4,
        kEraseBackground = 0x8,
        kHorzScroll = 0x10,
        kKeyboard = 0x20,
        kKeyUp = 0x40,
        kDoubleClick = 0x80,
        kLeftDown = 0x100,
        kLeftUp = 0x200,
        kMouseActivate = 0x400,
        kCellMouseMove = 0x800,
        kPaint = 0x1000,
        kSizeHandling = 0x2000,
        kVertScroll = 0x4000,
        kOuterFrame = 0x8000,
        kFitRowHeight = 0x10000,
        kRightDownReports = 0x20000,
        kRightUp = 0x40000,
        kMultiSelect = 0x80000,
        kLinesStopAtFixed = 0x100000,
        kLiveResize = 0x200000,
        kFixedColumnsSelectRow = 0x400000,
        kCellReportAfterRowClick = 0x800000,
        kColumnResize = 0x1000000,
        kVariableRowHeights = 0x2000000,
    };
    static constexpr DWORD kDefaultStyle = 0x107FFFF;
    // Cell states given to the draw callbacks.
    enum CellState : int { kStateFixed = 1, kStateFocus = 2, kStateSelected = 16 };
    static constexpr int kMinColumnWidth = 30;  // a column dragged narrower stays readable
    static constexpr int kDragThreshold = 1;    // pixels of movement before a press drags
    static constexpr int kColumnDragSideways = 2;
    enum Bar : int { kHorz = 0, kVert = 1 };

    explicit CGridView(DWORD style = 0, QWidget* parent = nullptr);
    ~CGridView() override;

    // The owner: a non-null user data lets the grid paint; the callbacks answer for it.
    void SetUserData(void* data) { m_userData = data; }
    [[nodiscard]] void* GetUserData() const { return m_userData; }
    [[nodiscard]] SGridCallbacks& Callbacks() { return m_callbacks; }
    void SetDragInterface(IGridViewDragInterface* drag) { m_drag = drag; }
    [[nodiscard]] IGridViewDragInterface* DragInterface() const { return m_drag; }
    // The grid's own drag interface: column moves through columnMoved and canDropColumn.
    [[nodiscard]] IGridViewDragInterface* OwnDragInterface() const { return m_ownDrag.get(); }
    [[nodiscard]] DWORD GetStyle() const { return m_style; }
    void SetStyle(DWORD style) { m_style = style; }
    void ModifyStyle(DWORD remove, DWORD add) { m_style = (m_style & ~remove) | add; }
    [[nodiscard]] bool Has(DWORD bits) const { return (m_style & bits) == bits; }
    void SetGridFont(const QFont& font) { m_font = font; }
    [[nodiscard]] const QFont& GridFont() const { return m_font; }

    // Colours.
    void SetEmptyAreaColor(COLORREF c) { m_emptyColour = c; }
    [[nodiscard]] COLORREF GetEmptyAreaColor() const { return m_emptyColour; }
    void SetFocusFrameColor(COLORREF c, Qt::PenStyle style)
    {
        m_focusColour = c;
        m_focusPen = style;
    }
    void SetGridLineColor(COLORREF c) { m_lineColour = c; }
    void SetFixedLineColor(COLORREF c) { m_fixedLineColour = c; }

    // Size.
    void SetGridSize(int rows, int cols, bool updateScrollBars = true);
    [[nodiscard]] int GetRowCount() const { return m_geo.rows; }
    [[nodiscard]] int GetColumnCount() const { return m_geo.cols; }
    // The view then starts at the first scrolling row / column.
    void SetFixedRowCount(int rows) { m_geo.fixedRows = m_geo.topRow = rows; }
    void SetFixedColumnCount(int cols) { m_geo.fixedCols = m_geo.leftCol = cols; }
    [[nodiscard]] int GetFixedRowCount() const { return m_geo.fixedRows; }
    [[nodiscard]] int GetFixedColumnCount() const { return m_geo.fixedCols; }
    void SetColumnWidth(int col, int width, bool redraw = true, bool updateScrollBars = true, bool recalc = true);
    [[nodiscard]] int GetColumnWidth(int col) const { return m_geo.ColWidth(col); }
    // col -1 gives the width to every column.
    void SetDefaultColumnWidth(int col, int width);
    void SetFixedRowHeight(int height);
    void SetDefaultRowHeight(int height);
    [[nodiscard]] int GetRowHeight(int row) const { return m_geo.RowHeight(row); }
    [[nodiscard]] const GridGeometry& Geometry() const { return m_geo; }

    // Selection and focus.
    [[nodiscard]] bool IsRowSelected(int row) const;
    void SetRowSelected(int row, bool selected);
    void ClearSelection(bool invalidate);
    [[nodiscard]] int GetSelectedRowCount() const;
    [[nodiscard]] int GetFocusRow() const { return m_focusRow; }
    bool SetFocusRow(int row, bool notify);

    // Scrolling.
    [[nodiscard]] int GetTopRow() const { return m_geo.topRow; }
    void SetTopRow(int row);
    [[nodiscard]] int GetLeftColumn() const { return m_geo.leftCol; }
    void SetLeftColumn(int col);
    void SetScrollPositions(int topRow, int leftCol);
    void EnsureRowVisible(int row);
    [[nodiscard]] int GetVisibleRowCount() const { return m_geo.VisibleRowCount(); }
    [[nodiscard]] int GetVisibleColumnCount() const { return m_geo.VisibleColumnCount(); }
    // What a WM_VSCROLL / WM_HSCROLL does, from a scroll bar or the grid itself.
    void OnVScroll(UINT code, int position);
    void OnHScroll(UINT code, int position);
    [[nodiscard]] const SCROLLINFO& ScrollInfo(int bar) const { return m_scroll[bar]; }
    [[nodiscard]] bool IsScrollBarShown(int bar) const { return m_barShown[bar]; }
    // The bar that scrolls the grid: the owner's when it gives one, else the grid's own (none
    // until the grid first needed it).
    [[nodiscard]] QWidget* GetScrollBarCtrl(int bar);
    // What the cells may cover: the widget less the grid's own bars that are shown.
    [[nodiscard]] QRect ClientRect() const;
    // The wheel setting read when the grid was built (lines per notch, -1 for a page).
    [[nodiscard]] int WheelLines() const { return m_wheelLines; }
    void SetWheelLines(int lines) { m_wheelLines = lines; }
    // The scroll codes one wheel turn of delta gives (posted one by one).
    [[nodiscard]] static std::vector<UINT> WheelScrollCodes(int delta, int lines);

    // Geometry, with the owner's cell rectangles when it gives them.
    [[nodiscard]] QRect GetCellRect(int row, int col);
    [[nodiscard]] QRect GetRowsRect(int row, int count);
    [[nodiscard]] QRect GetColumnsRect(int col, int count);
    [[nodiscard]] QRect GetExtent(int fromRow, int fromCol) const;
    void InvalidateRow(int row);
    void InvalidateColumn(int col);
    [[nodiscard]] int HeaderRowCount();

    // The cell states a paint gives (fixed, focus, selected bits).
    [[nodiscard]] int CellState(int row, int col) const;

    // Recomputes the scroll sizes and the bars after a change of size or widths.
    void RecalcScroll();

    // Owner timers on the platform's timers: each tick goes to the timer callback while the grid
    // has an owner. Starting an id again restarts it.
    void SetTimer(UINT_PTR id, UINT ms);
    void KillTimer(UINT_PTR id);

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // An extension slot of the grid's interface that the grid itself never calls; subclasses
    // written against that interface may override it, and the base answers 0.
    virtual LRESULT Reserved(WPARAM first, LPARAM second);
    // Painting steps a subclass may replace.
    virtual void FillEmptyArea(QPainter& painter);
    virtual void DrawGridLines(QPainter& painter);

    void paintEvent(QPaintEvent* event) override;
    // Every cell takes its colours from the owner, none from the enabled state: disabling or
    // enabling the grid repaints nothing (an owner that draws a disabled look repaints itself).
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // The activation a press asks for; false when the press is eaten.
    bool MouseActivate();
    [[nodiscard]] bool NearOwnerCellEdge(const SGridHit& hit, int x);
    [[nodiscard]] bool LosesMouse(const QEvent& event) const;
    void CancelDrag();
    int ScrollRows(int delta);
    [[nodiscard]] bool ScrollNeeded(int bar) const;
    void UpdateScrollBars();
    void PushScrollBar(int bar);
    // Own bars: used for a bar the owner does not give while the style asks for them.
    [[nodiscard]] CColorScrollBarEx* OwnerBar(int bar);
    [[nodiscard]] bool UsesOwnBar(int bar);
    [[nodiscard]] int OwnBarExtent() const;
    QScrollBar* OwnBar(int bar);
    void FitClientToOwnBars();
    void LayoutOwnBars();
    void SyncOwnBar(int bar);
    void OnOwnBarAction(int bar, int action);
    void Scroll(int bar, UINT code, int position);
    [[nodiscard]] QColor EmptyAreaColour();
    void AfterMove(bool scrolled);
    void OnRowRelease(int row, Qt::KeyboardModifiers modifiers);
    void EndResize(QPoint point);
    bool StartDrag(QPoint point, Qt::KeyboardModifiers modifiers);
    bool MoveFocusBy(int delta);

    DWORD m_style;
    void* m_userData = nullptr;
    SGridCallbacks m_callbacks;
    IGridViewDragInterface* m_drag = nullptr;
    std::unique_ptr<IGridViewDragInterface> m_ownDrag;
    QFont m_font;
    GridGeometry m_geo;
    int m_focusRow = -1;
    std::vector<unsigned char> m_selected;
    int m_defaultColWidth = 70;
    COLORREF m_emptyColour = 0xFFFFFF;
    COLORREF m_focusColour = 0;
    Qt::PenStyle m_focusPen = Qt::DotLine;
    COLORREF m_lineColour = 0x7F7F7F;
    COLORREF m_fixedLineColour = 0;
    int m_wheelLines = 3;
    SCROLLINFO m_scroll[2]{};
    bool m_barShown[2]{};
    QScrollBar* m_ownBar[2]{};  // children of the grid, made when first needed
    bool m_ownBarShown[2]{};
    bool m_mouseInside = false;

    // Left button.
    struct Press {
        bool down = false;
        QPoint at;
        int row = -1;
        int col = -1;
        bool resizing = false;
        int resizeCol = -1;
        int resizeWidth = 0;
        int guideX = -1;
    } m_press;
    std::unique_ptr<CGridViewDragLoop> m_dragLoop;
    std::map<UINT_PTR, std::unique_ptr<CControlTimer>> m_timers;
};
