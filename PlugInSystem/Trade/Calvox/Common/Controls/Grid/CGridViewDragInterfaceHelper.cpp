/*
 * Answers the drag questions of the one grid it was built with and turns an accepted drop into
 * that grid's columnMoved callback; for another grid it refuses or does nothing.
 */
#include "Common/Controls/Grid/CGridViewDragInterfaceHelper.h"

#include "Common/Controls/Grid/CGridView.h"

bool CGridViewDragInterfaceHelper::CanDrag(CGridView& grid, int, int, int, int, int*)
{
    return &grid == &m_grid;
}

bool CGridViewDragInterfaceHelper::CanDrop(CGridView& grid, int srcRow, int srcCol, int, int dstCol, int, int, int,
                                           int* effect)
{
    if (&grid != &m_grid)
        return false;
    const auto& canDrop = grid.Callbacks().canDropColumn;
    // Without a canDropColumn callback each place is accepted. An effect of 0 still means allowed,
    // as refusal is kEffectNone.
    const bool allowed = !canDrop || canDrop(grid, srcRow, srcCol, dstCol);
    if (effect != nullptr)
        *effect = allowed ? 0 : kEffectNone;
    return allowed;
}

void CGridViewDragInterfaceHelper::Drop(CGridView& grid, int srcRow, int srcCol, int, int dstCol, int, int, int,
                                        int effect)
{
    if (&grid != &m_grid || effect == kEffectNone)
        return;
    if (const auto& moved = grid.Callbacks().columnMoved)
        moved(grid, srcRow, srcCol, dstCol);
}
