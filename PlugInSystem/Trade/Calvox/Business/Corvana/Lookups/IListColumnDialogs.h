#pragma once

// The two column dialogs of the report lists, as the column configuration runs them: the
// column-order dialog (which columns show, in which order) and the column-sum dialog (which
// columns are summed). Without dialogs installed the column configuration answers as for a
// dialog that cannot run. UI thread.
#include "Services/Settings/ListColItemCodec.h"

#include <vector>

class IListColumnDialogs {
public:
    // What Run... answers when the dialog could not be shown at all.
    static constexpr int kCannotRun = -1;

    virtual ~IListColumnDialogs() = default;
    // Runs the order dialog over the shown columns (current) and every column of the list
    // (all); on IDOK result holds the chosen columns. The modal result.
    virtual int RunColumnOrder(const std::vector<SListColItem>& current, const std::vector<SListColItem>& all,
                               std::vector<SListColItem>& result) = 0;
    // Runs the sum dialog over the shown columns; on IDOK checked holds the checked columns.
    // The modal result.
    virtual int RunColumnSum(const std::vector<SListColItem>& current, std::vector<SListColItem>& checked) = 0;
};
