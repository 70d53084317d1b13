#pragma once

// The columns the investor chose in a report list's sum dialog ("汇总"), kept by the central
// plug-in per list path for the session; the list shows their sums in its sum line. Reached
// through the manager's QueryInterface with InterfaceId::kListColumnSums. UI thread.
#include "Common/Records/SListColItem.h"

#include <vector>

class IListColumnSums {
public:
    virtual ~IListColumnSums() = default;
    // The chosen columns of the list path, in the list's order; empty: no sum line.
    [[nodiscard]] virtual std::vector<SListColItem> GetSumColumns(const char* listPath) const = 0;
};
