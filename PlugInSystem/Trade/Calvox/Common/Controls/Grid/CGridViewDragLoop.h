#pragma once

// One drag of a grid's column, row or cell: a floating copy of what is dragged, a thin marker
// where it would land, scrolling near the edges, and the drop through the drag interface when
// the button is released. The grid keeps the mouse meanwhile and feeds the loop its moves.
#include "Common/Controls/Grid/IGridViewDragInterface.h"
#include "Platform/Win32Types.h"

#include <QPoint>
#include <QRect>
#include <QWidget>

#include <memory>

class CControlTimer;
class CGridView;

// The floating copy: it paints the dragged cells through the grid's own draw callbacks.
class CGridViewDragWnd final : public QWidget {
public:
    CGridViewDragWnd(CGridView& grid, int row, int col, int type);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CGridView& m_grid;
    int m_row;
    int m_col;
    int m_type;
};

// The landing marker: a 2-pixel bar.
class CGridViewDragSplitterWnd final : public QWidget {
public:
    explicit CGridViewDragSplitterWnd(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class CGridViewDragLoop {
public:
    static constexpr int kAutoScrollMargin = 50;  // pixels from an edge where the grid scrolls
    // While the pointer rests near an edge the grid goes on scrolling at this pace.
    static constexpr UINT_PTR kTickTimerId = 9999;
    static constexpr UINT kTickMs = 500;

    CGridViewDragLoop(CGridView& grid, IGridViewDragInterface& target, int type, int row, int col, bool copy);
    ~CGridViewDragLoop();

    void Move(QPoint point);
    // Drops when the last target allowed it; the loop is over either way (the tick stops).
    void Release(QPoint point);

    [[nodiscard]] int Effect() const { return m_effect; }
    [[nodiscard]] int TargetRow() const { return m_targetRow; }
    [[nodiscard]] int TargetColumn() const { return m_targetCol; }
    [[nodiscard]] QRect MarkerRect() const;
    [[nodiscard]] bool MarkerShown() const;

private:
    void Track(QPoint point);
    void AutoScroll(QPoint point);
    void FindColumnTarget(QPoint point);
    void FindRowTarget(QPoint point);

    CGridView& m_grid;
    IGridViewDragInterface& m_target;
    int m_type;
    int m_row;
    int m_col;
    bool m_copy;
    QRect m_source;
    QPoint m_last;  // the pointer as the last move left it (the grid holds the mouse)
    int m_effect = IGridViewDragInterface::kEffectNone;
    int m_targetRow = -1;
    int m_targetCol = -1;
    std::unique_ptr<CGridViewDragWnd> m_copyWnd;
    std::unique_ptr<CGridViewDragSplitterWnd> m_marker;
    std::unique_ptr<CControlTimer> m_tick;
};
