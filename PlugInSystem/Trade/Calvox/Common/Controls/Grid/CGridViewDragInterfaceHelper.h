#pragma once

// The grid's own drag interface: it never starts a drag by itself (it writes no type), lets a
// column land where the grid's canDropColumn agrees, and hands the drop to columnMoved.
#include "Common/Controls/Grid/IGridViewDragInterface.h"

class CGridViewDragInterfaceHelper final : public IGridViewDragInterface {
public:
    explicit CGridViewDragInterfaceHelper(CGridView& grid) : m_grid(grid) {}

    bool CanDrag(CGridView& grid, int row, int col, int x, int y, int* type) override;
    bool CanDrop(CGridView& grid, int srcRow, int srcCol, int dstRow, int dstCol, int x, int y, int type,
                 int* effect) override;
    void Drop(CGridView& grid, int srcRow, int srcCol, int dstRow, int dstCol, int x, int y, int type,
              int effect) override;

private:
    CGridView& m_grid;
};
