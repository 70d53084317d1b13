#pragma once

// An answer's cell as text, for the readers that take a missing column as an empty one.
#include <string>

class CTextTable;

// A cell's value as text: the empty text for a missing column or row, so an answer that lacks a
// column a window reads is read as empty, never as null.
[[nodiscard]] std::string CellValue(const CTextTable& table, int row, const char* column);
