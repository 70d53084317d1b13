/*
 * Small decisions on paged answers, typed records and serial texts. Each works from its arguments
 * alone and reports unusable input through its return value.
 */
#include "Business/Mirelle/FundRequest/FundRequestRules.h"

#include "Common/Request/CTextTable.h"

#include <cstring>
#include <limits>

BOOL HasMorePages(int rowsBefore, const CTextTable& table, int pageSize)
{
    if (rowsBefore < 0)
        return FALSE;
    int added = table.GetRowCount() - rowsBefore;
    // With a pageSize of 100, a first page of 101 rows holds 100 data rows and asks for more; one
    // of 100 rows holds 99 and ends the paging.
    if (rowsBefore == 0)
        --added;  // the column-name row
    return added >= pageSize ? TRUE : FALSE;
}

int FindRecordByType(const void* const* records, int count, std::int32_t type)
{
    if (records == nullptr)
        return -1;
    for (int i = 0; i < count; ++i) {
        if (records[i] == nullptr)
            continue;
        std::int32_t leading = 0;
        // The records are untyped and need not be aligned, hence the copy; each must hold at least
        // four bytes.
        std::memcpy(&leading, records[i], sizeof leading);
        if (leading == type)
            return i;
    }
    return -1;
}

std::optional<std::uint32_t> ParseSigningSerial(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Tested after each digit, so the 64-bit value cannot wrap; 4294967296 is refused.
        if (value > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}
