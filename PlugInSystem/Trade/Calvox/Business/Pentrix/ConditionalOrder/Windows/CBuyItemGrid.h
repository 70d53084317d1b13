#pragma once

// The item grid of the buy-group dialog: one header row and one row per order, with the
// texts, colours, drawing and reactions its owner gives. UI thread.
#include "Common/Controls/Grid/CGenericGridWnd.h"

#include <QWidget>

// What the grid asks of the dialog that shows it.
class IBuyItemGridOwner {
public:
    virtual void BuildItemColumns(std::vector<SGridColItem>& columns) = 0;
    virtual bool ItemCellText(int row, int col, QString* text, COLORREF* colour, int* format) = 0;
    virtual bool DrawItemHeader(QPainter& painter, int col, const QRect& cell) = 0;
    // A data cell the owner draws itself; false leaves it to the grid.
    virtual bool DrawItemCell(QPainter&, int, int, const QRect&) { return false; }
    [[nodiscard]] virtual COLORREF ItemRowColour(int row) = 0;
    virtual void OnItemRowActivated(int row) = 0;
    virtual void OnItemSelectionChanged() = 0;
    virtual void OnItemCellClick(int row, int col, const QPoint& point) = 0;
    virtual void OnItemCellHover(int row, int col, int x, int y) = 0;

protected:
    ~IBuyItemGridOwner() = default;
};

class CBuyItemGrid final : public QWidget, public CGenericGridWnd {
public:
    CBuyItemGrid(IBuyItemGridOwner& owner, QWidget* parent);

    void OnHeaderClick(int col, bool clicked) override;
    bool GetCellText(int row, int col, QString* text, COLORREF* colour, int* format) override;
    void BuildColumns(std::vector<SGridColItem>& columns) override;
    void OnRowActivate(int row) override;
    bool DrawCellCustom(QPainter& painter, int row, int col, const QRect& cell, bool highlighted) override;
    void OnCellHoverTip(int row, int col, int x, int y) override;
    [[nodiscard]] bool WantsTooltips() override { return true; }
    void OnCellClick(int row, int col) override;
    void OnSelectionChanged(int row) override;
    [[nodiscard]] bool IsMultiSelect() override { return true; }
    [[nodiscard]] COLORREF GetCellBkColor(int row, int col) override;
    // Columns again after the owner's kind is known.
    void Rebuild();
    // The selected rows among the first rowCount data rows, top down.
    [[nodiscard]] std::vector<int> SelectedRows(int rowCount) const;
    // Cuts the grid from its owner, which calls it as its window goes: the grid lingers with
    // the window's widget until that is deleted, and whatever reaches it meanwhile (a pending
    // resize delivered when an ancestor is grabbed, a late paint) asks no owner any more.
    void ForgetOwner() { m_owner = nullptr; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Remembers where the grid was last pressed: its click reports carry only the cell.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    IBuyItemGridOwner* m_owner;
    QPoint m_lastPress;
};
