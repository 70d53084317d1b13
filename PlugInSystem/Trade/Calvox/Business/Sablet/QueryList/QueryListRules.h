#pragma once

// The rules of the query lists that need no window: when a query asks for its next page, the
// date range a query may span, the currency filter, the row colours and the cell texts of the
// code fields. Plain functions, so every case is testable without a screen.
#include "Common/Controls/ColorRef.h"
#include "Common/TradeHelpers/QueryRowRules.h"
#include "Platform/Win32Types.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CTextTable;
struct TradeEventRecord;

// A page holds up to this many rows; a full page means the server may hold more.
inline constexpr int kQueryPageRows = 100;
inline constexpr const char* kQueryPageRowsText = "100";

// Whether a query asks again after a page that added `added` rows: only after a full page.
[[nodiscard]] constexpr bool AskForNextPage(int added)
{
    return added >= kQueryPageRows;
}

// The delivery query asks again while each answer adds a row and brings a cursor; it stops
// when the server repeats the cursor it was just sent, which would otherwise be asked forever.
[[nodiscard]] bool DeliveryAsksAgain(int rowsBefore, int rowsNow, std::string_view sentCursor,
                                     std::string_view lastCursor);

// The outcome of reading a date range: a query may span 100 days at most, forwards only.
enum class EDateRange { Valid, TooLong, Reversed };
inline constexpr std::int64_t kMaxQuerySpanSeconds = 100LL * 24 * 60 * 60;
[[nodiscard]] EDateRange CheckDateRange(std::int64_t startSeconds, std::int64_t endSeconds);
inline constexpr const char* kDateRangeTooLongText = "查询间隔不能大于100天！";
inline constexpr const char* kDateRangeInvalidText = "日期输入不合法！";

// Money into the account red, out of it blue, neither black.
[[nodiscard]] COLORREF FundEffectColour(std::string_view fundeffect);

// Today's trades' "orderstatus" from the row's "matchtype".
[[nodiscard]] std::string DealMatchStatus(std::string_view matchtype);
// The trade summary's "matchtype".
[[nodiscard]] std::string SummaryMatchType(std::string_view matchtype);

// A cell of the answer table as text: empty for a missing column or row.
[[nodiscard]] std::string_view TableText(const CTextTable& table, int row, std::string_view column);
