#pragma once

// A model that can hand out a cell's UTF-8 text without making a QString: the report list
// sorts and paints through it when its model offers it (a sort reads every row of a column).
#include <string_view>

class IListCellText {
public:
    virtual ~IListCellText() = default;
    // Valid until the model changes; empty for a cell it does not have.
    [[nodiscard]] virtual std::string_view CellText(int row, int col) const = 0;
};
