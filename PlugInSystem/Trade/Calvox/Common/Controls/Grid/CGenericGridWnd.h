#pragma once

// The second base of a grid window: it owns a virtual grid, two colour scroll bars and the
// column descriptions, wires the grid's callbacks to its own virtual operations, paints cells in
// the system's grid look, and leaves the content (texts, colours, reactions) to the subclass.
// The subclass derives from its widget class first and from this class second; in its creation
// it calls, in order, SetOwnerWindow, ClearColumns, CreateGrid and CreateScrollBars, and on
// every resize RecalcLayout. UI thread.
#include "Common/Controls/ColorRef.h"
#include "Common/Controls/Grid/SGridColItem.h"
#include "Common/Interfaces/ICommandItemProvider.h"
#include "Platform/Win32Types.h"

#include <QRect>
#include <QString>

#include <memory>
#include <vector>

class CColorScrollBarEx;
class CGridView;
class CSklineUITheme;
class CToolTipCtrl;
class QPainter;
class QWidget;

class CGenericGridWnd : public ICommandItemProvider {
public:
    static constexpr int kHorzBarId = 101;
    static constexpr int kVertBarId = 102;
    static constexpr int kGridId = 2;
    static constexpr COLORREF kSelectionColour = 0xFFD2AA;
    static constexpr COLORREF kGreyColour = 0xDFDFDF;
    static constexpr COLORREF kLineColour = 0xC8C8C8;
    static constexpr COLORREF kEmptyAreaColour = 0xFAFAFA;

    CGenericGridWnd();
    virtual ~CGenericGridWnd();
    CGenericGridWnd(const CGenericGridWnd&) = delete;
    CGenericGridWnd& operator=(const CGenericGridWnd&) = delete;

    // What a subclass overrides, in this order.
    virtual void OnHeaderClick(int col, bool clicked);
    virtual bool GetCellText(int row, int col, QString* text, COLORREF* colour, int* format);
    virtual void OnFocusRowChanged(int row);
    virtual void BuildColumns(std::vector<SGridColItem>& columns);
    virtual void OnRowActivate(int row);
    virtual void SetGreyEmptyArea(bool redraw);
    [[nodiscard]] virtual bool IsHeaderStyled() { return true; }
    [[nodiscard]] virtual bool AllowColumnMove() { return false; }
    [[nodiscard]] virtual int GetFixedRowCount() { return 1; }
    [[nodiscard]] virtual int GetFixedColumnCount() { return 0; }
    [[nodiscard]] virtual bool IsMultiSelect() { return false; }
    // true: the subclass drew the cell's content.
    virtual bool DrawCellCustom(QPainter& painter, int row, int col, const QRect& cell, bool highlighted);
    virtual void OnCellHoverTip(int row, int col, int x, int y);
    virtual void OnCellHover(int row, int col, int x, int y);
    [[nodiscard]] virtual bool WantsTooltips() { return false; }
    virtual void OnCellMouseDown(int row, int col);
    virtual void OnCellClick(int row, int col);
    virtual void OnSelectionChanged(int row);
    // true shows one message across the first data row.
    virtual bool GetEmptyText(QString* text, COLORREF* colour, int* format);
    [[nodiscard]] virtual bool UseColorScrollBars() { return true; }
    [[nodiscard]] virtual COLORREF GetHeaderColor() { return kGreyColour; }
    [[nodiscard]] virtual COLORREF GetCellBkColor(int row, int col);
    virtual int CreateGrid();

    // Command items: the window answers the query as a provider and adds none of its own.
    void* QueryInterface(int id) override;
    void Callback1(void* unused) override;
    void Callback2(ICommandItem* item) override;
    void ExecuteCommandItem(ICommandItem* item) override;

    void SetOwnerWindow(QWidget* owner) { m_owner = owner; }
    void ClearColumns();
    void CreateScrollBars(QWidget* parent);
    // What a scroll bar reports becomes the grid's own scrolling.
    void RelayScroll(CColorScrollBarEx* bar, UINT code, int position);
    void RecalcLayout(int left, int top, int right, int bottom);
    void ClearSelection();
    // The area of the shown cells of a range; empty when none is shown.
    [[nodiscard]] static QRect GetGridRangeRect(CGridView& grid, int rowFrom, int rowTo, int colFrom, int colTo);
    // Moves a column to a drop boundary (the grid's column-move callback).
    void MoveColumn(int from, int to);

    [[nodiscard]] CGridView* Grid() const { return m_grid; }
    // The tip over the grid, made by CreateGrid when the subclass wants tips; the subclass sets
    // its text as the pointer moves over cells.
    [[nodiscard]] CToolTipCtrl* Tooltip() const { return m_tooltip.get(); }
    [[nodiscard]] CColorScrollBarEx* HorzBar() const { return m_horz; }
    [[nodiscard]] CColorScrollBarEx* VertBar() const { return m_vert; }
    [[nodiscard]] const std::vector<SGridColItem>& Columns() const { return m_columns; }
    [[nodiscard]] int SortColumn() const { return m_sortColumn; }
    [[nodiscard]] bool SortAscending() const { return m_sortAscending; }
    void SetSort(int col, bool ascending)
    {
        m_sortColumn = col;
        m_sortAscending = ascending;
    }

    // The grid's cell painter.
    void PaintCell(QPainter& painter, int row, int col, int state, const QRect& cell);

private:
    void OnRightButtonDown(int row);

    CColorScrollBarEx* m_horz = nullptr;
    CColorScrollBarEx* m_vert = nullptr;
    CGridView* m_grid = nullptr;
    std::vector<SGridColItem> m_columns;
    int m_sortColumn = 0;
    bool m_sortAscending = true;
    QWidget* m_owner = nullptr;
    std::unique_ptr<CSklineUITheme> m_theme;
    std::unique_ptr<CToolTipCtrl> m_tooltip;
};
