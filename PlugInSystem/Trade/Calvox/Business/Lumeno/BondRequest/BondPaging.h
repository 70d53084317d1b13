#pragma once

// When a paged bond query asks for its next page: the counter's pages carry a "poststr" cursor
// in every row, and the client asks again from the last row's cursor while pages come full.
#include <optional>
#include <string>
#include <string_view>

class CTextTable;

// rowsBefore: the table's row count (title row included) before the page was appended; asked:
// the cursor the page was asked with. The cursor of the next page, or none when the sequence
// ends: the page added no data row, the rows gathered are not a whole number of pages, the last
// row has no cursor, or the cursor did not move (the counter would send the same page forever).
[[nodiscard]] std::optional<std::string> NextPageCursor(int rowsBefore, const CTextTable& table, int pageRows,
                                                        std::string_view asked);
