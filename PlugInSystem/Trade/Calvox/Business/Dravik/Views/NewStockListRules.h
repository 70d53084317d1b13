#pragma once

// The rules of the new-stock lists that need no window: when a paged query asks again, the
// date window before a system date, and money amounts summed in cents. Plain functions, so
// every case is testable without a screen.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace newstock_list {

// A page asks for this many rows; a full page means the server may hold more.
inline constexpr int kPageRows = 100;
inline constexpr const char* kPageRowsText = "100";

// What follows a page that added `added` rows: the cursor the next page starts after (the last
// row's "poststr", or the cursor sent when the page added nothing) and whether it is asked. Only
// a full page whose cursor moved on asks again: an empty page, a short one, or a server that
// repeats the cursor it was sent (or sends none) ends the query.
struct SPageStep {
    std::string cursor;
    bool askAgain = false;
};
[[nodiscard]] SPageStep NextPage(int added, std::string_view sentCursor, std::string_view lastRowCursor);

// A date window [begin, end] as yyyymmdd numbers.
struct SDateWindow {
    int begin = 0;
    int end = 0;
};
// The window that ends on the date yyyymmdd and begins `days` calendar days before it; nothing
// for a value that is no date.
[[nodiscard]] std::optional<SDateWindow> WindowBefore(int yyyymmdd, int days);
// yyyymmdd of a calendar date.
[[nodiscard]] constexpr int Yyyymmdd(int year, int month, int day)
{
    return year * 10000 + month * 100 + day;
}

// A decimal text in cents, read as the number at its start (0 when it has none).
[[nodiscard]] std::int64_t Cents(std::string_view decimal);
// Cents as "%.2f" writes them: "3500.50", "-12.05".
[[nodiscard]] std::string CentsText(std::int64_t cents);

}  // namespace newstock_list
