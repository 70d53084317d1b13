/*
 * Holds the window-free decisions of the query lists: paging of deliveries, date range checks, row
 * colours and code names. Each function depends on its arguments alone.
 */
#include "Business/Sablet/QueryList/QueryListRules.h"

#include "Common/Interfaces/TradeEventRecord.h"
#include "Common/Request/CTextTable.h"
#include "Platform/GbkCodec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Only the first character is looked up: "3" gives names[3], and "12" reads as 1. Empty or other
// codes give the fallback.
std::string NameOfCode(std::string_view code, const char* const (&names)[5], const char* fallback)
{
    if (!code.empty() && code[0] >= '0' && code[0] <= '4')
        return names[code[0] - '0'];
    return fallback;
}

}  // namespace

bool DeliveryAsksAgain(int rowsBefore, int rowsNow, std::string_view sentCursor, std::string_view lastCursor)
{
    // All of these end the paging: no more than one row in the table, no growth since the last
    // answer, or no cursor to continue from.
    if (rowsNow <= 1 || rowsNow == rowsBefore || lastCursor.empty())
        return false;
    return lastCursor != sentCursor;
}

EDateRange CheckDateRange(std::int64_t startSeconds, std::int64_t endSeconds)
{
    // Exactly 100 days, 8,640,000 seconds, still passes; one second more is too long.
    if (endSeconds - startSeconds > kMaxQuerySpanSeconds)
        return EDateRange::TooLong;
    if (endSeconds < startSeconds)
        return EDateRange::Reversed;
    return EDateRange::Valid;
}

COLORREF FundEffectColour(std::string_view fundeffect)
{
    // Empty or non-numeric text reads as 0 and so comes out black.
    const double value = std::strtod(std::string(fundeffect).c_str(), nullptr);
    if (value > 0)
        return kRed;
    if (value < 0)
        return kBlue;
    return kBlack;
}

std::string DealMatchStatus(std::string_view matchtype)
{
    static const char* const kNames[5] = {"普通成交", "撤单成交", "废单", "内部撤单", "撤单废单"};
    return NameOfCode(matchtype, kNames, kNames[0]);
}

std::string SummaryMatchType(std::string_view matchtype)
{
    static const char* const kNames[5] = {"成交", "撤单", "废单", "内部撤单", "撤单废单"};
    return NameOfCode(matchtype, kNames, kNames[0]);
}

std::string_view TableText(const CTextTable& table, int row, std::string_view column)
{
    const char* value = table.GetValue(row, column);
    // The view copies nothing, so it must not outlive the table's text.
    return value != nullptr ? std::string_view(value) : std::string_view();
}
