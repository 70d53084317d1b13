#pragma once

// The columns of a report list as a value: what each shows (the answer column of its key,
// else its default text), its title, width, alignment, sort kind and whether it is shown, in
// display order. Built from a stored layout's column records and written back to them; the
// list and the model over the window's data both read the shown columns from it.
#include "Common/Records/SListColItem.h"

#include <string>
#include <vector>

// The low four bits of a column's format: how its cells are aligned.
enum ListColumnFormat : int {
    kListFormatLeft = 0,
    kListFormatRight = 1,
    kListFormatCentre = 2,
    kListFormatMultiLine = 4,  // centred lines, "\r\n" between them; any other value is right
};

struct ListColumn {
    std::string key;    // answer column that fills it
    std::string title;  // UTF-8
    int width = 0;      // pixels at 96 dpi
    int format = kListFormatLeft;
    int sortType = 0;         // see ListSort.h
    std::string defaultText;  // shown when the answer has no column of the key
    bool visible = true;
    bool operator==(const ListColumn&) const = default;
};

class ColumnLayout {
public:
    ColumnLayout() = default;
    explicit ColumnLayout(std::vector<ListColumn> columns) : m_columns(std::move(columns)) {}

    // A stored layout holds the shown columns in their order.
    [[nodiscard]] static ColumnLayout FromListColItems(const std::vector<SListColItem>& items);
    [[nodiscard]] std::vector<SListColItem> ToListColItems() const;

    [[nodiscard]] const std::vector<ListColumn>& All() const { return m_columns; }
    // The shown columns in display order: the list's columns.
    [[nodiscard]] std::vector<ListColumn> Shown() const;

    void Append(ListColumn column) { m_columns.push_back(std::move(column)); }
    bool operator==(const ColumnLayout&) const = default;

private:
    std::vector<ListColumn> m_columns;
};
