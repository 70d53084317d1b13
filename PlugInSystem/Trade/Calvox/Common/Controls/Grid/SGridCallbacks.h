#pragma once

// What a virtual grid asks of its owner. Every entry is optional: an absent one means the
// grid's default behaviour. The owner's context travels in the function objects themselves, so
// the grid passes only itself. UI thread.
#include "Common/Controls/ColorRef.h"
#include "Platform/Win32Types.h"

#include <QPoint>
#include <QRect>

#include <functional>
#include <optional>

class CColorScrollBarEx;
class CGridView;
class QCursor;
class QEvent;
class QPainter;
class QWidget;

struct SGridCallbacks {
    std::function<void(CGridView&, Qt::KeyboardModifiers, int x, int y, int row, int col)> cellMouseMove;
    std::function<void(CGridView&)> mouseEnter;
    std::function<void(CGridView&)> mouseLeave;
    // Every cell of every paint, with whether it lies in the painted area; replaces drawCell.
    std::function<void(CGridView&, QPainter&, int row, int col, int state, const QRect& cell, bool visible)> drawCellEx;
    // Every visible cell of every paint.
    std::function<void(CGridView&, QPainter&, int row, int col, int state, const QRect& cell)> drawCell;
    std::function<void(CGridView&, int row, int col)> cellMouseDown;
    std::function<void(CGridView&, int row, int col)> cellClick;
    std::function<void(CGridView&, int row, int col)> activate;
    std::function<void(CGridView&, int row)> focusRowChanged;
    // A timer the owner started on the grid (CGridView::SetTimer) ticked.
    std::function<void(CGridView&, UINT_PTR id)> timer;
    // true ends the handling.
    std::function<bool(CGridView&, QPoint global)> contextMenu;
    std::function<void(CGridView&, int col)> headerColumnClick;
    std::function<void(CGridView&, int row, int col)> headerCellClick;
    std::function<void(CGridView&, int srcRow, int srcCol, int dstCol)> columnMoved;
    std::function<bool(CGridView&, int srcRow, int srcCol, int dstCol)> canDropColumn;
    // true ends the handling.
    std::function<bool(CGridView&, int row, int col, int x, int y)> rightButtonDown;
    std::function<bool(CGridView&, int row, int col, int x, int y)> rightButtonUp;
    std::function<void(CGridView&, int col)> columnResized;
    std::function<void(CGridView&)> focusGained;
    // A mouse button went down on the grid: true answers in the grid's place with *result, one
    // of the MA_* codes (the two that eat drop the press); the grid then takes no focus itself.
    std::function<bool(CGridView&, LRESULT* result)> mouseActivate;
    // A cursor of the owner's over a point; none keeps the grid's.
    std::function<std::optional<QCursor>(CGridView&, QPoint point)> queryCursor;
    std::function<CColorScrollBarEx*(CGridView&, int bar)> queryScrollBar;
    // Replaces the grid's own cell geometry everywhere.
    std::function<QRect(CGridView&, int row, int col)> queryCellRect;
    // true ends the key's handling.
    std::function<bool(CGridView&, int key, Qt::KeyboardModifiers)> keyFilter;
    std::function<COLORREF(CGridView&)> queryEmptyColour;
    std::function<void(CGridView&)> scrolledSideways;
    std::function<void(CGridView&)> scrolledVertically;
    std::function<void(CGridView&, QPainter&)> beforePaint;
    std::function<void(CGridView&, QPainter&)> afterPaint;
    // Sees every event before the grid while the grid has an owner; true ends its handling.
    std::function<bool(CGridView&, QEvent& event)> windowProcHook;
    std::function<void(CGridView&, int row, int col)> selectionChanged;
    std::function<void(CGridView&)> pageUpAtTop;
    std::function<void(CGridView&)> pageDownAtBottom;
    // false refuses the change.
    std::function<bool(CGridView&, int oldRow, int newRow)> canChangeFocusRow;
    // Rows that react to clicks as header rows; the fixed rows when absent.
    std::function<int(CGridView&)> queryHeaderRowCount;
};
