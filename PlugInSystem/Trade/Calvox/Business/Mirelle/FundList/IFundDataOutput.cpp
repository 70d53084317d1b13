/*
 * Rebuilds the cached column rules only when they no longer fit the table or column count; a null
 * menu path counts as empty.
 */
#include "Business/Mirelle/FundList/IFundDataOutput.h"

const CFundCellIndex& IFundDataOutput::CellIndex() const
{
    const CTextTable* table = GetDataTable();
    const std::vector<SListColItem>& columns = GetColumnItems();
    if (!m_cellIndex.Fits(table, columns.size()))
        m_cellIndex.Build(table, columns, FundListPathOf(GetMenuPath() != nullptr ? GetMenuPath() : ""));
    return m_cellIndex;
}
