#pragma once

// Whether a drag may start at a cell of a grid, where it may land and what landing does. The
// grid asks an owner's interface first; its own answers its column moves.
class CGridView;

class IGridViewDragInterface {
public:
    enum Type : int { kDragRow = 0, kDragColumn = 1, kDragCell = 2 };
    static constexpr int kEffectNone = 2;               // no drop here
    static constexpr int kEffectCopyFlag = 0x40000000;  // Ctrl or Shift held, or a selected row

    virtual ~IGridViewDragInterface() = default;
    // May a drag start here; writes its type.
    virtual bool CanDrag(CGridView& grid, int row, int col, int x, int y, int* type) = 0;
    // May the dragged item land here; writes the effect (kEffectNone: no drop).
    virtual bool CanDrop(CGridView& grid, int srcRow, int srcCol, int dstRow, int dstCol, int x, int y, int type,
                         int* effect) = 0;
    virtual void Drop(CGridView& grid, int srcRow, int srcCol, int dstRow, int dstCol, int x, int y, int type,
                      int effect) = 0;
};
