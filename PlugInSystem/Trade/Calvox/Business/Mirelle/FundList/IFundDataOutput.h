#pragma once

// What a fund list window shows to the cell-text functions: its current answer table, its
// column records, its menu path and the name of a fund company. Beside these four operations
// it keeps the columns' rules for the current table (CFundCellIndex), worked out on the first
// cell after an answer; a window calls ForgetCellIndex whenever an answer changed the table.
#include "Business/Mirelle/FundList/CFundCellIndex.h"
#include "Common/Records/SListColItem.h"

#include <string>
#include <vector>

class CTextTable;

class IFundDataOutput {
public:
    // The answer shown now, or null.
    [[nodiscard]] virtual const CTextTable* GetDataTable() const = 0;
    [[nodiscard]] virtual const std::vector<SListColItem>& GetColumnItems() const = 0;
    [[nodiscard]] virtual const char* GetMenuPath() const = 0;
    // The display name of a fund company, empty when none is known.
    [[nodiscard]] virtual std::string GetFundCompanyName(const char* code) const = 0;

    // The rules of the current table's columns (UI thread).
    [[nodiscard]] const CFundCellIndex& CellIndex() const;
    void ForgetCellIndex() { m_cellIndex.Forget(); }

protected:
    IFundDataOutput() = default;
    ~IFundDataOutput() = default;
    IFundDataOutput(const IFundDataOutput&) = default;
    IFundDataOutput& operator=(const IFundDataOutput&) = default;

private:
    mutable CFundCellIndex m_cellIndex;
};
