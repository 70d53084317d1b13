#pragma once

// How a report list orders its rows when a column is clicked: the sort kind of the column
// decides how two cell texts compare, every row's key is computed once per sort, and the
// result is a new order of the rows (the data itself never moves). Equal keys keep the order
// the rows had, so sorting by one column and then another keeps the first as a tie-break.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The sort kind of a column (kept with its header item).
enum ListSortType : int {
    kSortInteger = 0,  // leading integer of the text, as atoi reads it
    kSortText = 1,     // the texts' code-page (GBK) bytes, which put common characters in pinyin order
    kSortFloat = 2,    // leading number of the text, as atof reads it
    kSortTime = 3,     // every ':' and '：' removed, then as an integer ("9:30:00" before "10:00:00")
    kSortCustom = 4,   // the column's own comparison; all rows equal without one
};

// A column's own comparison of two cell texts: negative, 0 or positive.
using ListTextCompare = std::function<int(const std::string& a, const std::string& b)>;

struct SListSortRequest {
    int sortType = kSortInteger;
    bool ascending = true;
    // Text order reversed: a column of interest marks (☆/＋) lists the marked rows first.
    bool invertText = false;
    ListTextCompare compare;  // for kSortCustom
    // A primary key per row that comes before the text: the larger key first, whatever the
    // direction. Empty: none.
    std::function<int(int row)> primaryKey;
};

// order: the rows in their current order; text(row) the row's text in the sort column.
[[nodiscard]] std::vector<int> SortListRows(const std::vector<int>& order,
                                            const std::function<std::string_view(int row)>& text,
                                            const SListSortRequest& request);

// One comparison of two texts as the sort makes it (ascending): -1, 0 or 1.
[[nodiscard]] int CompareListTexts(const SListSortRequest& request, std::string_view a, std::string_view b);

// The values the kinds compare.
[[nodiscard]] int ListIntegerValue(std::string_view text);
[[nodiscard]] double ListFloatValue(std::string_view text);
[[nodiscard]] int ListTimeValue(std::string_view text);
