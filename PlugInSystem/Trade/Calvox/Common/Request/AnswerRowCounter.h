#pragma once

// The counting pass of the answer-table parser: rows, columns and bytes of 0x80 and above of a
// table text, and whether every row has as many fields as the first. The parser copies the text
// in one pass and runs this only when the copy stops at a fault, as a row fault anywhere in the
// text is reported before the copy's own. Escapes need no attention here: an escaped value holds
// no raw ',' or ';', and a '#' directly before one is a bad escape that the copy reports.
#include <cstddef>
#include <string_view>

struct SAnswerCounts {
    std::size_t length = 0;  // up to the first NUL
    std::size_t rows = 0;
    std::size_t columns = 0;
    std::size_t highBytes = 0;  // of 0x80 and above
};

// Null when the text can be copied, else the error text: a row with another number of fields
// than the first, or a text (up to its first NUL) that does not end with ';'.
[[nodiscard]] const char* CountAnswerRows(std::string_view text, bool avx2, SAnswerCounts& counts);
