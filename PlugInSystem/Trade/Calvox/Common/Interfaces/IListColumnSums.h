#pragma once

// The columns the investor chose in a report list's sum dialog ("汇总"), kept by the central
// plug-in per list path for the session; the list shows their sums in its sum line. Reached
// through the manager's QueryInterface with InterfaceId::kListColumnSums. UI thread.
#include <vector>

struct SListColItem;

class IListColumnSums {
public:
    virtual ~IListColumnSums() = default;
    // out becomes the chosen columns of the list path, in the list's order; empty: no sum line.
    virtual void GetSumColumns(const char* listPath, std::vector<SListColItem>& out) const = 0;
};
