#pragma once

// The rules of the fund request base that need no window: when a paged answer asks for the next
// page, which record of a set has a type, what a signing serial reads as.
#include "Platform/Win32Types.h"

#include <cstdint>
#include <optional>
#include <string_view>

class CTextTable;

// rowsBefore: the table's row count (title row included) before the page was added. TRUE when
// the page added at least pageSize data rows (a first page's title row is not one).
[[nodiscard]] BOOL HasMorePages(int rowsBefore, const CTextTable& table, int pageSize);

// The first of count records whose leading 32-bit value is type; -1 when none (or no records).
[[nodiscard]] int FindRecordByType(const void* const* records, int count, std::int32_t type);

// A signing serial as the counter writes it: decimal digits only (blanks around allowed) that
// fit in 32 unsigned bits; anything else is no serial.
[[nodiscard]] std::optional<std::uint32_t> ParseSigningSerial(std::string_view text);
